#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# the whole suite with leak checking on. Not part of CI (it takes a separate full build).
# Extra arguments go to CTest (e.g. -R Sarnith).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALVORN_SANITIZE_BUILD_DIR:-$root/build-asan}"
jobs="${HALVORN_JOBS:-$(nproc)}"
bash "$root/scripts/install-deps.sh"

# Every finding fails its test, and the build too (each test program lists its tests after it is
# linked), so the options hold for both. Leaks inside the installation's libraries are suppressed,
# none of ours; full unwinding on malloc lets the suppressions see their frames.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=ON -DHALVORN_SANITIZE=ON >/dev/null
cmake --build "$build" --parallel "$jobs"

cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 600 "$@"
