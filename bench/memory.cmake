set(TM_TEST_PCH qttests)
# The memory handler on the default simulated machine: one refresh tick, and saving the page state.
if(NOT TARGET Hwplat OR NOT TARGET tm_memory OR NOT TARGET tm_hardware_testsupport)
  return()
endif()
tm_add_bench(bench_memory SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_memory.cpp
  LIBS tm_memory tm_hardware_testsupport tm_testhandlers Qt6::Test)
if(TARGET bench_memory)
  # The memory tests' rig builds the page as the program does.
  target_include_directories(bench_memory PRIVATE ${PROJECT_SOURCE_DIR}/tests/memory)
  add_dependencies(bench_memory Hwplat)
endif()
