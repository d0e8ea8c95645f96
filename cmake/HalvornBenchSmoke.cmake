# Runs one case of a Google Benchmark program once, so that a benchmark that no longer builds or
# runs is seen in the test run; the timing is not looked at.
#
# The program runs with HALVORN_BENCH_SMOKE=1, so that a case with a long least run (a minimum
# time of its own, a large fixture) can do less (benchSmokeRun(), TestSupport/BenchSmoke.h).
#
# Run as a script (cmake -P) with BENCH_PROGRAM, the program's path, and BENCH_CASE, a regular
# expression naming the case; empty takes the first case the program lists.

if(NOT DEFINED BENCH_PROGRAM)
  message(FATAL_ERROR "HalvornBenchSmoke.cmake: BENCH_PROGRAM not given")
endif()

if("${BENCH_CASE}" STREQUAL "")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env HALVORN_BENCH_SMOKE=1 "${BENCH_PROGRAM}" --benchmark_list_tests=true
    RESULT_VARIABLE status
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${BENCH_PROGRAM} --benchmark_list_tests failed (${status}):\n${errors}")
  endif()
  string(REGEX MATCH "^[^\n]+" first "${listing}")
  if("${first}" STREQUAL "")
    message(FATAL_ERROR "${BENCH_PROGRAM} lists no benchmark")
  endif()
  # The name as a regular expression matching itself only.
  string(REGEX REPLACE "([][.*+?^$(){}|\\\\])" "\\\\\\1" escaped "${first}")
  set(BENCH_CASE "^${escaped}$")
endif()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env HALVORN_BENCH_SMOKE=1
    "${BENCH_PROGRAM}" "--benchmark_filter=${BENCH_CASE}" --benchmark_min_time=0
    --benchmark_repetitions=1
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BENCH_PROGRAM} failed (${status})")
endif()
if(output MATCHES "ERROR OCCURRED")
  message(FATAL_ERROR "${BENCH_PROGRAM}: a case reported an error")
endif()
# Google Benchmark prints times in the process locale (a decimal comma under de_DE).
if(NOT output MATCHES "\n[^ \n]+ +[0-9.,]+ [a-z]+ +[0-9.,]+ [a-z]+ +[0-9]+")
  message(FATAL_ERROR "${BENCH_PROGRAM}: no case matched ${BENCH_CASE}")
endif()
