set(TM_TEST_PCH qttests)
tm_add_bench(bench_persistence SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_persistence.cpp LIBS tm_persistence)
