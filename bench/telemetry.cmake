set(TM_TEST_PCH tests)
# The telemetry recorder: adding records to a file of 10,000 records, and flushing it beside an anchor.
tm_add_bench(bench_telemetry SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_telemetry.cpp
  LIBS tm_corvid_api nlohmann_json::nlohmann_json ${CMAKE_DL_LIBS})
if(TARGET bench_telemetry)
  target_include_directories(bench_telemetry PRIVATE ${CMAKE_SOURCE_DIR}/tests/telemetry-recorder)
  add_dependencies(bench_telemetry CorvidSDK)
endif()
