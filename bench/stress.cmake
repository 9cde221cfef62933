set(TM_TEST_PCH tests)
# The stress library's load: the arithmetic kernel's floating-point rate against the core's peak, and the
# memory pattern test's bandwidth against a plain copy of the same buffer.
tm_add_bench(bench_stress SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_stress.cpp LIBS tm_cst)
if(TARGET bench_stress)
  target_include_directories(bench_stress PRIVATE ${CMAKE_SOURCE_DIR}/platform/cst/src)
  target_compile_options(bench_stress PRIVATE -O3)
endif()
