set(TM_TEST_PCH qttests)
# The processor pages' handlers: one refresh tick each on the four-CCD simulated machine (32 cores).
if(NOT TARGET Hwplat OR NOT TARGET tm_cpu)
  return()
endif()
tm_add_bench(bench_cpu SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_cpu.cpp LIBS tm_cpu tm_hardware)
if(TARGET bench_cpu)
  add_dependencies(bench_cpu Hwplat)
endif()
