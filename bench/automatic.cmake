set(TM_TEST_PCH qttests)
# The automatic curve optimizer: a whole Per Core search on the default machine, with the real Stress program
# for one short pass per run and no wait after backups; how much of the wall time is the optimizer's own.
if(NOT TARGET tm_optimizer_rig)
  return()
endif()
tm_add_bench(bench_automatic SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_automatic.cpp LIBS tm_optimizer_rig)
if(TARGET bench_automatic)
  add_dependencies(bench_automatic Hwplat Stress tq-cst)
endif()
