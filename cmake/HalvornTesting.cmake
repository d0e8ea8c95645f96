# Test, fuzz and benchmark helpers.
#
#   halvorn_add_test(<name> SOURCES ... [LINKS ...] [QT] [EACH_TEST_ALONE] [ENVIRONMENT VAR=value ...])
#     A GoogleTest program. Each of its suites is one CTest test named after the suite, written
#     after each link from the program's test list (HalvornSuiteTests.cmake): run one with
#     `ctest -R '^Suite$'`, one GoogleTest test with `<program> --gtest_filter=Suite.Test`.
#     Suite names are unique over all programs (scripts/test.sh checks). EACH_TEST_ALONE makes
#     one CTest test per GoogleTest test instead, for a program whose tests need a fresh
#     process each. QT uses the Qt test main (a QApplication on the offscreen platform).
#     Every test whose full name contains "Locale" runs a second time under
#     LC_ALL=de_DE.UTF-8 (suffix ".de_DE"): name the suite or test so.
#
#   halvorn_add_fuzzer(<name> SOURCES ... [LINKS ...] CORPUS <dir> [DICT <file>])
#     A fuzz entry point (LLVMFuzzerTestOneInput). With BUILD_TESTING a replay test over its
#     seed corpus; with BUILD_FUZZERS and clang also a libFuzzer binary <name>_fuzzer in
#     <build>/fuzzers/, listed with its corpus and dictionary in <build>/fuzzers/fuzzers.tsv
#     (what scripts/fuzz.sh runs). DICT is a libFuzzer dictionary of the format's keywords.
#
#   halvorn_add_benchmark(<name> SOURCES ... [LINKS ...] [SMOKE <regex>])
#     A Google Benchmark program, built with optimisation. Its timings are never part of the
#     test run; with BUILD_TESTING one case runs once as the CTest test "<name>.smoke" (label
#     "benchmark-smoke", HalvornBenchSmoke.cmake) so that no benchmark rots unseen: the case
#     SMOKE names, else the first the program lists. Name a small case when the first is slow.
#     The smoke run sets HALVORN_BENCH_SMOKE=1: a case whose least run is still long (a minimum
#     time, a large fixture) asks benchSmokeRun() (TestSupport/BenchSmoke.h) and does less.

#   Build cost of test code: most of a test file's compile time is parsing GoogleTest, the
#   standard library and Qt. Test programs are unity builds as libraries are
#   (halvorn_unity_build, HalvornCompiler.cmake).
#   - HALVORN_TEST_PCH (OFF): the headers every test program includes are precompiled once per
#     header set (TestSupport's HalvornTestPch and HalvornQtTestPch) and reused by every test
#     program. Off by default: on a loaded machine it saved little CPU and doubled system time
#     (each file maps a header of 88 to 164 MB); to be measured again on a quiet one.

option(HALVORN_TEST_PCH "Precompile the headers of the test programs" OFF)

set(HALVORN_TEST_DATA_DIR "${CMAKE_SOURCE_DIR}/data")
set(HALVORN_DEFAULT_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "HALVORN_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
  "HALVORN_DATA_DIR=${HALVORN_TEST_DATA_DIR}")

# Options of a target that creates or uses a test precompiled header. With ccache, GCC must
# name the header in its preprocessed output and clang must not stamp the header with its
# build time, so that cached objects and headers are found again.
function(halvorn_pch_user target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-fpch-preprocess>
    "$<$<COMPILE_LANG_AND_ID:CXX,Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endfunction()

# A test's time limit. Under the sanitizers allocation-heavy tests run five to ten times slower
# (full unwinding on every allocation), so the limit grows with them.
if(HALVORN_SANITIZE)
  set(HALVORN_TEST_TIMEOUT 900)
else()
  set(HALVORN_TEST_TIMEOUT 120)
endif()

# Registers the CTest tests of test program <name>: after each link the program lists its tests
# and HalvornSuiteTests.cmake writes them to a file that CTest includes. Until the program is
# built, a placeholder test fails and says so.
function(halvorn_suite_tests name each_alone)
  # The settings go through a file: a list does not survive a custom command's arguments.
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(settings_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_settings.cmake")
  set(settings "")
  foreach(item IN LISTS ARGN)
    string(APPEND settings " [==[${item}]==]")
  endforeach()
  file(WRITE "${settings_file}"
    "set(TEST_ENV${settings})\n"
    "set(TEST_WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "set(TEST_TIMEOUT ${HALVORN_TEST_TIMEOUT})\n"
    "set(TEST_EACH_ALONE ${each_alone})\n"
    "set(TEST_OUTPUT [==[${tests_file}]==])\n")
  # A change of the script lists the tests again.
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/cmake/HalvornSuiteTests.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "TEST_PROGRAM=$<TARGET_FILE:${name}>" -D "TEST_SETTINGS=${settings_file}"
      -P "${CMAKE_SOURCE_DIR}/cmake/HalvornSuiteTests.cmake"
    BYPRODUCTS "${tests_file}"
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS [==[${tests_file}]==])\n"
    "  include([==[${tests_file}]==])\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

function(halvorn_add_test name)
  cmake_parse_arguments(ARG "QT;EACH_TEST_ALONE" "" "SOURCES;LINKS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE HalvornQtTestMain)
  else()
    target_link_libraries(${name} PRIVATE HalvornTestMain)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} halvorn_warnings)
  halvorn_unity_build(${name})
  if(HALVORN_TEST_PCH)
    if(ARG_QT)
      target_precompile_headers(${name} REUSE_FROM HalvornQtTestPch)
    else()
      target_precompile_headers(${name} REUSE_FROM HalvornTestPch)
    endif()
    halvorn_pch_user(${name})
  endif()
  target_compile_definitions(${name} PRIVATE
    HALVORN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    HALVORN_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  halvorn_suite_tests(${name} ${ARG_EACH_TEST_ALONE} ${HALVORN_DEFAULT_TEST_ENV} ${ARG_ENVIRONMENT})
endfunction()

set(HALVORN_FUZZ_DIR "${CMAKE_BINARY_DIR}/fuzzers")
set(HALVORN_FUZZ_LIST "${HALVORN_FUZZ_DIR}/fuzzers.tsv")
file(MAKE_DIRECTORY "${HALVORN_FUZZ_DIR}")
file(WRITE "${HALVORN_FUZZ_LIST}" "")

# Header-only helpers of fuzz entry points and benchmark programs (TestSupport/FuzzInputFile.h,
# TestSupport/BenchSmoke.h), in every configuration.
add_library(HalvornSupportHeaders INTERFACE)
target_include_directories(HalvornSupportHeaders INTERFACE "${CMAKE_SOURCE_DIR}/TestSupport/include")

function(halvorn_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;DICT" "SOURCES;LINKS" ${ARGN})
  if(ARG_DICT AND NOT EXISTS "${ARG_DICT}")
    message(FATAL_ERROR "halvorn_add_fuzzer(${name}): no dictionary ${ARG_DICT}")
  endif()
  if(TARGET HalvornFuzzReplayMain)
    add_executable(${name}_replay ${ARG_SOURCES})
    target_link_libraries(${name}_replay PRIVATE HalvornFuzzReplayMain HalvornSupportHeaders ${ARG_LINKS} halvorn_warnings)
    add_test(NAME ${name}.replay COMMAND env ${HALVORN_DEFAULT_TEST_ENV} $<TARGET_FILE:${name}_replay> "${ARG_CORPUS}")
    set_tests_properties(${name}.replay PROPERTIES TIMEOUT 300)
  endif()
  if(HALVORN_FUZZ_INSTRUMENTED)
    add_executable(${name}_fuzzer ${ARG_SOURCES})
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzzer PRIVATE HalvornSupportHeaders ${ARG_LINKS} halvorn_warnings)
    set_target_properties(${name}_fuzzer PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${HALVORN_FUZZ_DIR}")
    file(APPEND "${HALVORN_FUZZ_LIST}" "${name}\t${HALVORN_FUZZ_DIR}/${name}_fuzzer\t${ARG_CORPUS}\t${ARG_DICT}\n")
  endif()
endfunction()

function(halvorn_add_benchmark name)
  cmake_parse_arguments(ARG "" "SMOKE" "SOURCES;LINKS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -O2)
  target_link_libraries(${name} PRIVATE benchmark::benchmark_main HalvornSupportHeaders ${ARG_LINKS})
  if(BUILD_TESTING)
    add_test(NAME ${name}.smoke
      COMMAND env ${HALVORN_DEFAULT_TEST_ENV} "${CMAKE_COMMAND}" "-DBENCH_PROGRAM=$<TARGET_FILE:${name}>"
        "-DBENCH_CASE=${ARG_SMOKE}" -P "${CMAKE_SOURCE_DIR}/cmake/HalvornBenchSmoke.cmake"
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set_tests_properties(${name}.smoke PROPERTIES LABELS benchmark-smoke TIMEOUT ${HALVORN_TEST_TIMEOUT})
  endif()
endfunction()
