#!/usr/bin/env bash
# Installs what is missing, builds everything (the benchmark programs too) and runs every test
# twice: once as the environment gives, once under a German locale with the temporary folder
# eight levels deep; then the wizard's end-to-end test (screenshots in
# build/artifacts/wizard-e2e/) and the progress dialog's Escape tests once more as real windows
# under Xvfb. Ends with one summary line of the three; fails when any fails. The first run holds
# one small case of each benchmark program (the tests labelled "benchmark-smoke"), so that no
# benchmark rots unseen; the second leaves them out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALVORN_BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" -DBUILD_TESTING=ON -DBUILD_BENCHMARKS=ON
cd "$build"

# Each suite is one CTest test named after it: a suite name that two programs use would run
# only once.
duplicates="$(ctest -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort | uniq -d)"
if [ -n "$duplicates" ]; then
  echo "test.sh: test names used by more than one program (rename the suites): $duplicates" >&2
  exit 1
fi

# The deep folder lives under the caller's temporary folder and is removed at the end.
base="$(mktemp -d "${TMPDIR:-/tmp}/halvorn-deep-XXXXXX")"
trap 'rm -rf "$base"' EXIT
deep="$base/level1/level2/level3/level4/level5/level6/level7/level8"
mkdir -p "$deep"

# Runs the suite once with the given environment; prints CTest's result line into $result.
# Arguments after "--" go to CTest.
run_suite() {
  local log="$base/ctest-$1.log"
  shift
  local vars=() options=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do vars+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  options=("$@")
  local status=0
  env "${vars[@]}" ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "${options[@]}" 2>&1 | tee "$log" || status=$?
  result="$(grep -E 'tests passed|No tests were found' "$log" | tail -n 1)"
  [ -n "$result" ] || result="no result (ctest status $status)"
  return "$status"
}

echo "== Run 1: the environment's locale and temporary folder"
status1=0
run_suite first || status1=$?
result1="$result"

echo "== Run 2: LC_ALL=de_DE.UTF-8, TMPDIR=$deep"
status2=0
run_suite second LC_ALL=de_DE.UTF-8 TMPDIR="$deep" -- --label-exclude benchmark-smoke || status2=$?
result2="$result"

echo "== End to end under Xvfb: HalvornWizardEndToEndTests as a real window"
status3=0
HALVORN_BUILD_DIR="$build" bash "$root/scripts/e2e-xvfb.sh" HalvornWizardEndToEndTests || status3=$?
# Keys on an active window where a real window manager's focus decides: Escape on the progress
# dialog.
HALVORN_BUILD_DIR="$build" bash "$root/scripts/e2e-xvfb.sh" ForvaniTests \
  --gtest_filter='ForvaniProgressDialog.EscapeCancelsOnceWithCancelButton:ForvaniRunner.EscapeOnTheActiveDialogReachesTheTask' \
  || status3=$?
result3="passed"
if [ "$status3" -ne 0 ]; then result3="FAILED"; fi

verdict="passed"
if [ "$status1" -ne 0 ] || [ "$status2" -ne 0 ] || [ "$status3" -ne 0 ]; then verdict="FAILED"; fi
echo "Test summary: ${verdict}. Run 1 (environment): ${result1}. Run 2 (de_DE.UTF-8, 8-level TMPDIR): ${result2}. End to end under Xvfb: ${result3}."
[ "$verdict" = "passed" ]
