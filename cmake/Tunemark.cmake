# Build-wide settings and the helpers every folder uses.

# The installation folder the build lays out: the program, its tools and libraries, Languages/ and
# (by default) the simulated PC all live here, so everything runs from the build tree.
set(TM_INSTALL_DIR "${CMAKE_BINARY_DIR}/Tunemark" CACHE INTERNAL "")
file(MAKE_DIRECTORY "${TM_INSTALL_DIR}/bin" "${TM_INSTALL_DIR}/tools" "${TM_INSTALL_DIR}/Languages")

set(TM_WARNINGS -Wall -Wextra -Wpedantic -Werror=return-type)
if(TUNEMARK_WERROR)
  list(APPEND TM_WARNINGS -Werror)
endif()

if(TUNEMARK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build instruments every library for coverage, not only the fuzz programs: the code under test
# lives in the libraries, and a fuzzer that sees none of its branches only guesses.
if(TUNEMARK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(tm_fuzzers)
endif()

# tm_target_defaults(target): warnings for our own code.
function(tm_target_defaults target)
  target_compile_options(${target} PRIVATE ${TM_WARNINGS})
endfunction()

# tm_install_layout(target [SUBDIR dir]): place a program or shared library in the installation folder.
function(tm_install_layout target)
  cmake_parse_arguments(ARG "" "SUBDIR" "" ${ARGN})
  set(dir "${TM_INSTALL_DIR}")
  if(ARG_SUBDIR)
    set(dir "${TM_INSTALL_DIR}/${ARG_SUBDIR}")
  endif()
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${dir}"
    LIBRARY_OUTPUT_DIRECTORY "${dir}")
endfunction()

# tm_needs_moc(out sources...): whether any of the files declares something moc must see. Test programs turn
# moc on only then: its scan and its empty output cost a second of compiling for each test program.
function(tm_needs_moc out)
  set(result OFF)
  foreach(source IN LISTS ARGN)
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
    endif()
    if(EXISTS "${source}")
      file(STRINGS "${source}" hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include \".*\\.moc\"")
      if(hits)
        set(result ON)
        break()
      endif()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# tm_test_defaults(target sources...): what every test program shares: warnings, the precompiled headers of
# the tests, moc only where a source needs it. The folder's TM_TEST_PCH says whether its tests link Qt
# ("qttests") or not ("tests").
function(tm_test_defaults target)
  tm_target_defaults(${target})
  tm_needs_moc(moc ${ARGN})
  set_target_properties(${target} PROPERTIES AUTOMOC ${moc})
  if(NOT TM_TEST_PCH)
    message(FATAL_ERROR "tm_test_defaults(${target}): set TM_TEST_PCH in the folder")
  endif()
  tm_use_precompiled_headers(${target} ${TM_TEST_PCH})
endfunction()

# tm_add_test(name SOURCES ... LIBS ... [GUI] [QT] [LABELS ...] [COST n]): one test executable registered in
# CTest. COST, about the seconds the test takes, starts the long tests first in a parallel run: a fresh
# checkout has no record of earlier runs to order them by.
# Tests without GUI carry the label "nogui". scripts/test runs them only in the sanitizer build, so its
# main build (TUNEMARK_NOGUI_TESTS off) leaves them out of its default target: each test is compiled and
# run once.
# Every test runs with a throw-away HOME and the offscreen Qt platform, so nothing touches the real
# home folder or display.
# LAUNCHER names a program the test runs under (found on the PATH; the test runs without it where it is
# missing).
function(tm_add_test name)
  cmake_parse_arguments(ARG "GUI;QT" "TIMEOUT;COST;LAUNCHER" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(NOT ARG_GUI AND NOT TUNEMARK_NOGUI_TESTS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  if(ARG_QT)
    # A Qt Test program links no GoogleTest: the Qt libraries' precompiled headers, made without it.
    set(TM_TEST_PCH qt)
  endif()
  tm_test_defaults(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tm_testsupport ${ARG_LIBS})
  if(NOT ARG_QT)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  else()
    target_link_libraries(${name} PRIVATE tm_qtenvironment Qt6::Core)
  endif()
  if(TUNEMARK_SANITIZE)
    target_link_libraries(${name} PRIVATE tm_settlethreads)
  endif()
  set(launcher)
  if(ARG_LAUNCHER)
    find_program(tm_launcher_${ARG_LAUNCHER} ${ARG_LAUNCHER})
    if(tm_launcher_${ARG_LAUNCHER})
      set(launcher ${tm_launcher_${ARG_LAUNCHER}})
    endif()
  endif()
  add_test(NAME ${name} COMMAND ${launcher} $<TARGET_FILE:${name}>)
  set(labels ${ARG_LABELS})
  if(NOT ARG_GUI)
    list(APPEND labels nogui)
    set_property(GLOBAL APPEND PROPERTY TM_NOGUI_TESTS ${name})
  endif()
  set(timeout 300)
  if(ARG_TIMEOUT)
    set(timeout ${ARG_TIMEOUT})
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${labels}"
    TIMEOUT ${timeout}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${CMAKE_BINARY_DIR}/test-home;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-home/run;TM_BUILD_INSTALL_DIR=${TM_INSTALL_DIR}")
  if(ARG_COST)
    set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
  endif()
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/test-home/run")
endfunction()

# tm_add_xvfb_test(name COMMAND program [args...] [TIMEOUT seconds] [COST n] [LABELS ...] [ENVIRONMENT ...]): a test
# that runs on an X server of its own (scripts/with-xvfb starts one per test, so they run in parallel),
# with the xcb platform unless ENVIRONMENT says otherwise.
function(tm_add_xvfb_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;COST" "COMMAND;LABELS;ENVIRONMENT" ${ARGN})
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb ${ARG_COMMAND})
  set(timeout 120)
  if(ARG_TIMEOUT)
    set(timeout ${ARG_TIMEOUT})
  endif()
  set(environment ${ARG_ENVIRONMENT})
  if(NOT environment)
    set(environment "QT_QPA_PLATFORM=xcb")
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "xvfb;${ARG_LABELS}"
    TIMEOUT ${timeout}
    ENVIRONMENT "${environment};HOME=${CMAKE_BINARY_DIR}/test-home;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-home/run;TM_BUILD_INSTALL_DIR=${TM_INSTALL_DIR}")
  # A test on a display takes seconds, not milliseconds: started early, it does not end the run alone.
  set(cost 20)
  if(ARG_COST)
    set(cost ${ARG_COST})
  endif()
  set_tests_properties(${name} PROPERTIES COST ${cost})
endfunction()

# tm_add_fuzzer(name SOURCES ... LIBS ...): a libFuzzer target, built only with TUNEMARK_FUZZ (clang).
function(tm_add_fuzzer name)
  if(NOT TUNEMARK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  add_dependencies(tm_fuzzers ${name})
endfunction()

# tm_add_bench(name SOURCES ... LIBS ...): a Google Benchmark program, run by scripts/bench.
function(tm_add_bench name)
  if(NOT TUNEMARK_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # A benchmark links no GoogleTest: the Qt libraries' precompiled headers where it links Qt, else none.
  if(TM_TEST_PCH STREQUAL "qttests")
    set(TM_TEST_PCH qt)
  else()
    set(TM_TEST_PCH none)
  endif()
  tm_test_defaults(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark tm_testsupport ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()

# tm_folder_library(target): a static Qt library of every *.cpp and *.h in the current folder (not its
# subfolders), so a new class is a new file there and nothing else. Sets `<target>_BUILT` in the caller's
# scope to false when the folder holds no sources yet.
function(tm_folder_library target)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT sources)
    set(${target}_BUILT FALSE PARENT_SCOPE)
    return()
  endif()
  set(${target}_BUILT TRUE PARENT_SCOPE)
  qt_add_library(${target} STATIC ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  # moc's own step only watches the files it knew at its first run: a header added to the folder later
  # would never be scanned, leaving its class without a meta-object at link time. The file list, written
  # only when it changes, makes a new file re-run moc.
  file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt" CONTENT "${sources}")
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt")
  tm_target_defaults(${target})
  tm_use_precompiled_headers(${target} qt)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# Precompiled headers. Most of a file's compile time here is spent reading the same Qt, GoogleTest and
# standard headers again, so each kind of target reads them once from a header compiled ahead. One host
# target per kind compiles it and every other target of that kind reuses it; that needs the same compile
# options everywhere (position-independent code, sanitizers), which the helpers below keep. Only system
# headers go in: a project header in the precompiled set would rebuild every target when it changes.
# Of Qt, only Qt Core's headers go in, made with Qt Core's definitions alone: every Qt target links Qt Core,
# and what those headers declare does not depend on the definitions of the other modules (QT_GUI_LIB and the
# like), which differ from target to target. A header made with another module's definitions would be
# refused by a compiler that checks them against each file's (GCC), which then reads the header's text
# without that module's include folders.
# The fuzz build leaves them out: it is small, and its programs carry their own instrumentation options.
set(TM_PCH_STD <algorithm> <array> <chrono> <cstdint> <filesystem> <functional> <map> <memory> <optional>
  <set> <string> <string_view> <vector>)
set(TM_PCH_QT <QObject> <QString> <QStringList> <QList> <QVariant> <QMap> <QHash> <QJsonArray> <QJsonDocument>
  <QJsonObject> <QFile> <QDir> <QCoreApplication> <QPointer> <QTimer>)

# tm_setup_precompiled_headers(): the host targets, after the packages are found.
function(tm_setup_precompiled_headers)
  if(TUNEMARK_FUZZ)
    return()
  endif()
  set(stub "${CMAKE_BINARY_DIR}/pch_host.cpp")
  file(CONFIGURE OUTPUT "${stub}" CONTENT "// Compiles the precompiled headers of its kind.\n")
  set(hosts)
  if(TUNEMARK_GUI)
    # The Qt libraries' host.
    add_library(tm_pch_qt STATIC "${stub}")
    target_link_libraries(tm_pch_qt PRIVATE Qt6::Core)
    target_precompile_headers(tm_pch_qt PRIVATE ${TM_PCH_STD} ${TM_PCH_QT})
    list(APPEND hosts tm_pch_qt)
  endif()
  # The tests' hosts: GoogleTest alone, and GoogleTest with Qt Core's headers for the tests that link Qt (Qt's
  # headers make every file that reads them need Qt at link time). Qt Test's own headers stay out: what
  # they declare depends on the Qt modules each test links.
  foreach(kind tests qttests)
    if(kind STREQUAL "qttests" AND NOT TUNEMARK_GUI)
      continue()
    endif()
    add_library(tm_pch_${kind} STATIC "${stub}")
    target_link_libraries(tm_pch_${kind} PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(tm_pch_${kind} PRIVATE -fPIC)
    if(kind STREQUAL "qttests")
      target_link_libraries(tm_pch_${kind} PRIVATE Qt6::Core)
      target_precompile_headers(tm_pch_${kind} PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${TM_PCH_STD} ${TM_PCH_QT})
    else()
      target_precompile_headers(tm_pch_${kind} PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${TM_PCH_STD})
    endif()
    list(APPEND hosts tm_pch_${kind})
  endforeach()
  # The warning options too: -Wpedantic takes some of the compiler's own definitions away, which a compiler
  # that checks them (GCC) would find differ between a header and the files that read it.
  foreach(host IN LISTS hosts)
    tm_target_defaults(${host})
  endforeach()
  # With the project's own compiler cache, the hosts also leave the sum the cache hashes in place of their
  # header (cmake/pch-launcher).
  if(TM_LAUNCHER)
    set_target_properties(${hosts} PROPERTIES
      CXX_COMPILER_LAUNCHER "${PROJECT_SOURCE_DIR}/cmake/pch-launcher;${CMAKE_SOURCE_DIR};${TM_LAUNCHER}")
  endif()
endfunction()

# tm_use_precompiled_headers(target kind): kind "qt" for a Qt library, "tests" for a test program without
# Qt, "qttests" for one with Qt.
function(tm_use_precompiled_headers target kind)
  if(NOT TARGET tm_pch_${kind})
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(kind MATCHES "tests$" OR type STREQUAL "EXECUTABLE")
    # Programs and the hosts are compiled as position-independent code, not as position-independent
    # executables: the precompiled header records the choice, and the programs that link Qt get -fPIC from it.
    target_compile_options(${target} PRIVATE -fPIC)
  endif()
  target_precompile_headers(${target} REUSE_FROM tm_pch_${kind})
endfunction()
