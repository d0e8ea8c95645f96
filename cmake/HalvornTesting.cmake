# Test, fuzz and benchmark helpers.
#
#   halvorn_add_test(<name> SOURCES ... [LINKS ...] [QT] [ENVIRONMENT VAR=value ...])
#     A GoogleTest program discovered by CTest. QT uses the Qt test main (a QApplication
#     on the offscreen platform). Every test whose full name contains "Locale" runs a
#     second time under LC_ALL=de_DE.UTF-8 (suffix ".de_DE"): name the suite or test so.
#
#   halvorn_add_fuzzer(<name> SOURCES ... [LINKS ...] CORPUS <dir> [DICT <file>])
#     A fuzz entry point (LLVMFuzzerTestOneInput). With BUILD_TESTING a replay test over its
#     seed corpus; with BUILD_FUZZERS and clang also a libFuzzer binary <name>_fuzzer in
#     <build>/fuzzers/, listed with its corpus and dictionary in <build>/fuzzers/fuzzers.tsv
#     (what scripts/fuzz.sh runs). DICT is a libFuzzer dictionary of the format's keywords.
#
#   halvorn_add_benchmark(<name> SOURCES ... [LINKS ...])
#     A Google Benchmark program, built with optimisation, never part of the test run.

#   Build cost of test code: three quarters of a cold build is test files, most of it parsing
#   GoogleTest, the standard library and Qt, and writing full debug information.
#   - HALVORN_TEST_PCH (OFF): the headers every test program includes are precompiled once per
#     header set (TestSupport's HalvornTestPch and HalvornQtTestPch) and reused by every test
#     program. Off by default: on a loaded machine it saved little CPU and doubled system time
#     (each file maps a header of 88 to 164 MB); to be measured again on a quiet one.
#   - HALVORN_TEST_DEBUG_INFO (-g1): the debug-information level of test and test-support
#     objects in builds with debug information; line tables keep file:line in backtraces and
#     sanitizer reports. Libraries and programs keep the build type's -g. Set it to -g to debug
#     a test's variables.
#
#   - HALVORN_UNITY_BUILD (ON): each test program compiles its sources in batches of
#     HALVORN_UNITY_BATCH_SIZE files (CMake's unity build), so that the headers a batch shares
#     are parsed once. A file that must be compiled alone carries SKIP_UNITY_BUILD_INCLUSION
#     in its program's CMakeLists.txt, with the reason. OFF compiles every file on its own
#     (to check that each file includes what it uses).
#
#   halvorn_test_objects(<target>)
#     Gives a target of test code the test debug-information level.
#
#   halvorn_unity_build(<target>)
#     Compiles a target of two or more sources as a unity build when HALVORN_UNITY_BUILD is on
#     (every test program; the object libraries of internal sources that tests and fuzz entries
#     link, such as KastrelObjects, call it themselves).

option(HALVORN_TEST_PCH "Precompile the headers of the test programs" OFF)
set(HALVORN_TEST_DEBUG_INFO "-g1" CACHE STRING
  "Debug-information option of test objects in Debug and RelWithDebInfo builds (libraries keep -g)")

option(HALVORN_UNITY_BUILD "Compile the test programs in batches of sources (unity build)" ON)
set(HALVORN_UNITY_BATCH_SIZE 8 CACHE STRING "Number of sources compiled together in a unity build")

function(halvorn_unity_build target)
  # A target of one source gains nothing from a batch.
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cxx|cc)$")
  list(LENGTH sources count)
  if(HALVORN_UNITY_BUILD AND count GREATER 1)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${HALVORN_UNITY_BATCH_SIZE})
    # GCC takes an included source for a header and warns that a test class derives from a
    # fixture of the anonymous namespace (harmless: it is the same translation unit).
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

function(halvorn_test_objects target)
  if(HALVORN_TEST_DEBUG_INFO)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:Debug,RelWithDebInfo>:${HALVORN_TEST_DEBUG_INFO}>")
  endif()
endfunction()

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

function(halvorn_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LINKS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE HalvornQtTestMain)
  else()
    target_link_libraries(${name} PRIVATE HalvornTestMain)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} halvorn_warnings)
  halvorn_test_objects(${name})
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
  # The test environment goes through env(1) as the launcher: the discovery script does
  # not keep list-valued test properties intact.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;${HALVORN_DEFAULT_TEST_ENV};${ARG_ENVIRONMENT}")
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    PROPERTIES TIMEOUT ${HALVORN_TEST_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    TEST_FILTER "*Locale*"
    TEST_SUFFIX ".de_DE"
    PROPERTIES ENVIRONMENT "LC_ALL=de_DE.UTF-8" TIMEOUT ${HALVORN_TEST_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()

set(HALVORN_FUZZ_DIR "${CMAKE_BINARY_DIR}/fuzzers")
set(HALVORN_FUZZ_LIST "${HALVORN_FUZZ_DIR}/fuzzers.tsv")
file(MAKE_DIRECTORY "${HALVORN_FUZZ_DIR}")
file(WRITE "${HALVORN_FUZZ_LIST}" "")

# Header-only helpers of fuzz entry points (TestSupport/FuzzInputFile.h), in every configuration.
add_library(HalvornFuzzSupport INTERFACE)
target_include_directories(HalvornFuzzSupport INTERFACE "${CMAKE_SOURCE_DIR}/TestSupport/include")

function(halvorn_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;DICT" "SOURCES;LINKS" ${ARGN})
  if(ARG_DICT AND NOT EXISTS "${ARG_DICT}")
    message(FATAL_ERROR "halvorn_add_fuzzer(${name}): no dictionary ${ARG_DICT}")
  endif()
  if(TARGET HalvornFuzzReplayMain)
    add_executable(${name}_replay ${ARG_SOURCES})
    target_link_libraries(${name}_replay PRIVATE HalvornFuzzReplayMain HalvornFuzzSupport ${ARG_LINKS} halvorn_warnings)
    halvorn_test_objects(${name}_replay)
    add_test(NAME ${name}.replay COMMAND env ${HALVORN_DEFAULT_TEST_ENV} $<TARGET_FILE:${name}_replay> "${ARG_CORPUS}")
    set_tests_properties(${name}.replay PROPERTIES TIMEOUT 300)
  endif()
  if(HALVORN_FUZZ_INSTRUMENTED)
    add_executable(${name}_fuzzer ${ARG_SOURCES})
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzzer PRIVATE HalvornFuzzSupport ${ARG_LINKS} halvorn_warnings)
    set_target_properties(${name}_fuzzer PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${HALVORN_FUZZ_DIR}")
    file(APPEND "${HALVORN_FUZZ_LIST}" "${name}\t${HALVORN_FUZZ_DIR}/${name}_fuzzer\t${ARG_CORPUS}\t${ARG_DICT}\n")
  endif()
endfunction()

function(halvorn_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -O2)
  target_link_libraries(${name} PRIVATE benchmark::benchmark_main ${ARG_LINKS})
endfunction()
