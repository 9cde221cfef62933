set(TM_TEST_PCH qttests)
# The hardware wrapper: one refresh tick's reads on the default simulated machine.
if(NOT TARGET Hwplat)
  return()
endif()
tm_add_bench(bench_hardware SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_hardware.cpp LIBS tm_hardware)
if(TARGET bench_hardware)
  add_dependencies(bench_hardware Hwplat)
endif()
