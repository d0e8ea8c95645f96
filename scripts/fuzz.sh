#!/usr/bin/env bash
# Builds the fuzz configuration (clang, instrumented libraries, ASan and UBSan) into build-fuzz/
# and runs every fuzzer, or the named ones (building only those), for SECONDS each (default 60),
# four at a time.
#
#   bash scripts/fuzz.sh [SECONDS] [NAME...]
#
# Corpora grow under build-fuzz/corpus/<name>/ (seeded from the fuzzer's committed corpus),
# crashing inputs land in build-fuzz/crashes/<name>/, logs in build-fuzz/logs/<name>.log.
# Prints per fuzzer its executions, coverage (edges) and any crash with its saved input.
#
# Time limit per input (libFuzzer's -timeout, whole seconds; an input over it is saved as a
# timeout finding): 5 s for the curve file fuzzers, 25 s for the others. A curve file of up to
# 4 KiB is read, optimised and written back within 50 ms in the default build; the fuzz build runs
# these readers 18 to 29 times slower (measured on Curves/bench/data), so a file within that
# bound takes at most about 1.5 s here (3 s on a loaded machine) and one taking ten times the
# bound 9 s or more. The leak check replay afterwards (full unwinding, slower) keeps 25 s.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALVORN_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds=60
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  seconds="$1"
  shift
fi
jobs_at_once="${HALVORN_FUZZ_JOBS:-4}"

bash "$root/scripts/install-deps.sh" --fuzz
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DBUILD_TESTING=OFF -DBUILD_FUZZERS=ON >/dev/null

list="$build/fuzzers/fuzzers.tsv"
declare -a names=() binaries=() seeds=() dicts=()
while IFS=$'\t' read -r name binary seed dict; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ]; then
    wanted=0
    for n in "$@"; do [ "$n" = "$name" ] && wanted=1; done
    [ "$wanted" -eq 1 ] || continue
  fi
  names+=("$name"); binaries+=("$binary"); seeds+=("$seed"); dicts+=("$dict")
done <"$list"
if [ ${#names[@]} -eq 0 ]; then
  echo "fuzz.sh: no fuzzer matches: $*; known: $(cut -f1 "$list" | tr '\n' ' ')" >&2
  exit 2
fi
# Only the fuzzers to run are built (with the libraries they need): all of them when none is named.
if [ $# -gt 0 ]; then
  cmake --build "$build" --parallel "$jobs_at_once" --target $(printf '%s_fuzzer ' "${names[@]}")
else
  cmake --build "$build" --parallel "$jobs_at_once"
fi

# Findings stop the run at once. Fuzzing runs with the fast unwinder and without leak checks;
# afterwards the whole corpus is replayed once with leak checking and full unwinding, so that the
# suppressions (leaks inside the system's Xerces-C, built without frame pointers) see Xerces-C's
# frames. Full unwinding on every allocation would slow fuzzing down tenfold.
asan_common="halt_on_error=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

# What libFuzzer saves of a finding (it also saves slow inputs, which are no finding).
findings='written to [^ ]*/(crash|leak|timeout|oom)-[0-9a-f]+'

run_one() {
  local name="$1" binary="$2" seed="$3" dict="$4"
  local corpus="$build/corpus/$name" crashes="$build/crashes/$name" log="$build/logs/$name.log"
  mkdir -p "$corpus" "$crashes" "$build/logs"
  local timeout=25
  case "$name" in SarnithDgc*Fuzz | SarnithFactoryFuzz | SarnithReferenceCurveFuzz) timeout=5 ;; esac
  local args=(-timeout="$timeout" -rss_limit_mb=2048 -artifact_prefix="$crashes/")
  [ -n "$dict" ] && args+=(-dict="$dict")
  # Each fuzzer works in a temporary folder of its own, so files it leaves do not mix.
  local work
  work="$(mktemp -d "${TMPDIR:-/tmp}/halvorn-fuzz-$name-XXXXXX")"
  (cd "$work" && TMPDIR="$work" ASAN_OPTIONS="$asan_common:detect_leaks=0" \
     "$binary" "${args[@]}" -detect_leaks=0 -max_total_time="$seconds" -print_final_stats=1 \
     "$corpus" "$seed") >"$log" 2>&1 || true
  if ! grep -qE "$findings" "$log"; then
    (cd "$work" && TMPDIR="$work" ASAN_OPTIONS="$asan_common:detect_leaks=1:fast_unwind_on_malloc=0" \
       "$binary" "${args[@]}" -timeout=25 -detect_leaks=1 -runs=0 "$corpus") >"$build/logs/$name.leaks.log" 2>&1 || true
    grep -E "$findings|ERROR: LeakSanitizer" "$build/logs/$name.leaks.log" >>"$log" || true
  fi
  rm -rf "$work"
}

echo "Fuzzing ${#names[@]} fuzzer(s) for ${seconds} s each, ${jobs_at_once} at a time"
for i in "${!names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n || true; done
  run_one "${names[$i]}" "${binaries[$i]}" "${seeds[$i]}" "${dicts[$i]}" &
done
wait

# The report: executions and coverage from libFuzzer's final statistics and last status line.
failed=0
printf '%-28s %12s %8s %8s  %s\n' "fuzzer" "executions" "edges" "corpus" "result"
for name in "${names[@]}"; do
  log="$build/logs/$name.log"
  execs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -n 1 | awk '{print $2}' || true)"
  cov="$(grep -oE '^#[0-9]+.*cov: [0-9]+' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+' | awk '{print $2}' || true)"
  units="$(find "$build/corpus/$name" -type f | wc -l)"
  artifact="$(grep -oE "$findings" "$log" | tail -n 1 | awk '{print $NF}' || true)"
  result="ok"
  if [ -n "$artifact" ]; then
    reason="$(grep -m1 -oE 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer): [a-zA-Z-]+|runtime error: .*' "$log" | head -c 100 || true)"
    result="CRASH ${reason:-see log}: $artifact (logs $build/logs/$name*.log)"
    failed=1
  elif [ -z "$execs" ]; then
    result="did not run (log $log)"
    failed=1
  fi
  printf '%-28s %12s %8s %8s  %s\n' "$name" "${execs:--}" "${cov:--}" "$units" "$result"
done
exit "$failed"
