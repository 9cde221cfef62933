set(TM_TEST_PCH qttests)
# The whole program's costs beside a floor: bench/floor is a minimal Qt Quick program built here and kept
# out of bench/'s own folder, so scripts/bench does not run it as a benchmark.
if(NOT TUNEMARK_BENCH OR NOT TARGET tm_e2esupport)
  return()
endif()
qt_add_executable(tm_floor ${CMAKE_CURRENT_SOURCE_DIR}/floor/main.cpp)
qt_add_resources(tm_floor floor_qml PREFIX /floor BASE ${CMAKE_CURRENT_SOURCE_DIR}/floor
  FILES ${CMAKE_CURRENT_SOURCE_DIR}/floor/Floor.qml)
tm_target_defaults(tm_floor)
target_include_directories(tm_floor PRIVATE ${CMAKE_SOURCE_DIR}/app/control)
target_link_libraries(tm_floor PRIVATE Qt6::Gui Qt6::Qml Qt6::Quick)
set_target_properties(tm_floor PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench/floor")

add_executable(bench_program ${CMAKE_CURRENT_SOURCE_DIR}/bench_program.cpp)
tm_target_defaults(bench_program)
target_link_libraries(bench_program PRIVATE tm_e2esupport)
target_compile_definitions(bench_program PRIVATE TM_FLOOR_PROGRAM="$<TARGET_FILE:tm_floor>")
set_target_properties(bench_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
add_dependencies(bench_program tm_floor)
