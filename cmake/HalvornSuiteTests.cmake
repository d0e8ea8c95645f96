# Writes the CTest tests of one GoogleTest program: one test per suite (or per test with
# EACH_TEST_ALONE), read from the program's --gtest_list_tests after each link.
#
# Loading a test program and its shared libraries costs about a tenth of a CPU second, most of a
# short test's cost, so a suite runs in one process. Tests whose full name holds "Locale" run once
# more under LC_ALL=de_DE.UTF-8 as "<suite>.de_DE" (or "<suite>.<test>.de_DE").
#
# Run as a script (cmake -P) with TEST_PROGRAM, the program's path, and TEST_SETTINGS, a file
# that sets:
#   TEST_ENV         ;-separated VAR=value list given to the program (through env(1))
#   TEST_WORKDIR     the tests' working folder
#   TEST_TIMEOUT     the time limit of one GoogleTest test; a suite gets it times min(tests, 4)
#   TEST_EACH_ALONE  ON: one CTest test per GoogleTest test
#   TEST_OUTPUT      the CTest file to write

include("${TEST_SETTINGS}")
foreach(var TEST_PROGRAM TEST_WORKDIR TEST_TIMEOUT TEST_OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "HalvornSuiteTests.cmake: ${var} not given")
  endif()
endforeach()

execute_process(
  COMMAND env ${TEST_ENV} "${TEST_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKDIR}"
  TIMEOUT 60
  RESULT_VARIABLE status
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  file(REMOVE "${TEST_OUTPUT}")
  message(FATAL_ERROR "Listing the tests of ${TEST_PROGRAM} failed (${status}):\n${listing}\n${errors}")
endif()

# Quotes a value for the written CMake file.
function(halvorn_quoted out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "$" "\\$" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

set(command_prefix "")
foreach(item env ${TEST_ENV} "${TEST_PROGRAM}")
  halvorn_quoted(q "${item}")
  string(APPEND command_prefix " ${q}")
endforeach()
halvorn_quoted(workdir "${TEST_WORKDIR}")

set(content "# Written by HalvornSuiteTests.cmake from ${TEST_PROGRAM} --gtest_list_tests.\n")

# Appends one CTest test running the given GoogleTest filter.
macro(halvorn_emit name filter count extra_env)
  if(${count} LESS 4)
    math(EXPR limit "${TEST_TIMEOUT} * ${count}")
  else()
    math(EXPR limit "${TEST_TIMEOUT} * 4")
  endif()
  halvorn_quoted(qname "${name}")
  halvorn_quoted(qfilter "--gtest_filter=${filter}")
  string(APPEND content "add_test(${qname}${command_prefix} ${qfilter})\n")
  string(APPEND content "set_tests_properties(${qname} PROPERTIES WORKING_DIRECTORY ${workdir} TIMEOUT ${limit}")
  if(NOT "${extra_env}" STREQUAL "")
    string(APPEND content " ENVIRONMENT \"${extra_env}\"")
  endif()
  string(APPEND content ")\n")
endmacro()

# Emits the tests of the suite gathered so far.
macro(halvorn_flush_suite)
  if(NOT "${suite}" STREQUAL "" AND suite_tests)
    if(TEST_EACH_ALONE)
      foreach(test IN LISTS suite_tests)
        halvorn_emit("${suite}.${test}" "${suite}.${test}" 1 "")
        math(EXPR emitted "${emitted} + 1")
        if("${suite}.${test}" MATCHES "Locale")
          halvorn_emit("${suite}.${test}.de_DE" "${suite}.${test}" 1 "LC_ALL=de_DE.UTF-8")
        endif()
      endforeach()
    else()
      list(LENGTH suite_tests n)
      halvorn_emit("${suite}" "${suite}.*" ${n} "")
      math(EXPR emitted "${emitted} + ${n}")
      set(locale_filter "")
      set(locale_count 0)
      foreach(test IN LISTS suite_tests)
        if("${suite}.${test}" MATCHES "Locale")
          if(locale_filter)
            string(APPEND locale_filter ":")
          endif()
          string(APPEND locale_filter "${suite}.${test}")
          math(EXPR locale_count "${locale_count} + 1")
        endif()
      endforeach()
      if(locale_count GREATER 0)
        halvorn_emit("${suite}.de_DE" "${locale_filter}" ${locale_count} "LC_ALL=de_DE.UTF-8")
      endif()
    endif()
  endif()
  set(suite_tests "")
endmacro()

# The listing: "Suite." (maybe "  # TypeParam = ...") then "  Test" lines (maybe "  # GetParam() = ...").
# Parameter values may hold any character, so lines are split by hand and comments dropped.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(suite_tests "")
set(listed 0)
set(emitted 0)
set(registered 0)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "  #.*$" "" line "${line}")
  if(line MATCHES "^  ([^ ]+)")
    set(test "${CMAKE_MATCH_1}")
    # Disabled tests are not run: a suite of disabled tests only is no test.
    if(NOT test MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
      list(APPEND suite_tests "${test}")
      math(EXPR registered "${registered} + 1")
    endif()
    math(EXPR listed "${listed} + 1")
  elseif(line MATCHES "^([^ ]+)\\.$")
    # Taken before the flush, whose own matching resets CMAKE_MATCH_1.
    set(next_suite "${CMAKE_MATCH_1}")
    halvorn_flush_suite()
    set(suite "${next_suite}")
  endif()
endforeach()
halvorn_flush_suite()

# Every listed test that is not disabled runs in exactly one CTest test.
string(REGEX MATCHALL "\n  [^ \n]+" indented "\n${listing}")
list(LENGTH indented indented_count)
if(NOT listed EQUAL indented_count OR NOT emitted EQUAL registered)
  file(REMOVE "${TEST_OUTPUT}")
  message(FATAL_ERROR "${TEST_PROGRAM}: ${indented_count} tests listed, ${listed} read, "
    "${registered} to run, ${emitted} registered")
endif()

file(WRITE "${TEST_OUTPUT}" "${content}")
