#!/usr/bin/env bash
# Measures benchmarks of the working tree beside the same benchmarks built on an older revision:
#   bash scripts/bench-compare.sh REV [-r ROUNDS] [-c CORE] [-t TYPE[,TYPE]] TARGET[:FILTER]...
# e.g. bash scripts/bench-compare.sh HEAD~3 -r 7 SarnithDgcBaselineBench:'pairs:50/'
# REV is checked out into build-compare/tree/ with the bench/ folders that make the targets
# copied from this tree, so that both sides run the same measurement (they must compile against
# REV). Both sides build in Release, or in the CMake build type -t names (one type for both sides,
# or the before side's and the after side's: -t Release,RelWithDebInfo with REV HEAD sets the
# default build beside Release on the same tree). The runs alternate, before then after, ROUNDS times (default
# 5), pinned to one core (default the last), because timings on a shared machine drift within
# minutes; the summary gives each counter's median and range per side. Not part of CI.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="${HALVORN_COMPARE_DIR:-$root/build-compare}"
jobs="${HALVORN_JOBS:-$(nproc)}"

usage() {
  sed -n '2,3p' "$0" >&2
  exit 2
}
[ $# -ge 2 ] || usage
rev="$1"
shift
rounds=5
core=$(($(nproc) - 1))
types="Release"
specs=()
while [ $# -gt 0 ]; do
  case "$1" in
    -r) rounds="$2"; shift 2 ;;
    -c) core="$2"; shift 2 ;;
    -t) types="$2"; shift 2 ;;
    -*) usage ;;
    *) specs+=("$1"); shift ;;
  esac
done
[ ${#specs[@]} -gt 0 ] || usage
git -C "$root" rev-parse --verify --quiet "$rev^{commit}" >/dev/null || {
  echo "bench-compare.sh: no revision $rev" >&2
  exit 2
}
bash "$root/scripts/install-deps.sh"

targets=()
for spec in "${specs[@]}"; do
  targets+=("${spec%%:*}")
done

# The bench folder of each library that makes one of the targets (the whole folder, from the
# library's bench/ down).
folders=()
for target in "${targets[@]}"; do
  list=$(cd "$root" && git ls-files -co --exclude-standard -- '*/bench/*CMakeLists.txt' |
    xargs grep -lE "halvorn_add_benchmark\\($target([ )]|\$)" || true)
  [ -n "$list" ] || {
    echo "bench-compare.sh: no bench/CMakeLists.txt makes $target" >&2
    exit 2
  }
  for file in $list; do
    folders+=("${file%%/bench/*}/bench")
  done
done

# The older tree, laid anew at REV, with those folders of this tree.
tree="$work/tree"
git -C "$root" worktree remove --force "$tree" >/dev/null 2>&1 || rm -rf "$tree"
git -C "$root" worktree prune
git -C "$root" worktree add --detach "$tree" "$rev" >/dev/null
(cd "$root" && git ls-files -z -co --exclude-standard -- "${folders[@]}" | xargs -0 cp --parents -t "$tree")

before_type="${types%%,*}"
after_type="${types#*,}"
build_side() { # source folder, build folder, build type
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE="$3" -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=ON \
    >/dev/null
  cmake --build "$2" --parallel "$jobs" --target "${targets[@]}"
}
echo "bench-compare.sh: before $rev in $before_type, after the working tree in $after_type" >&2
build_side "$tree" "$work/before" "$before_type"
build_side "$root" "$work/after" "$after_type"

program() { # build folder, target
  find "$1" -type f -name "$2" -perm -u+x -print -quit
}

results="$work/results"
rm -rf "$results"
mkdir -p "$results"
for spec in "${specs[@]}"; do
  target="${spec%%:*}"
  filter="."
  [ "$spec" != "$target" ] && filter="${spec#*:}"
  for side in before after; do
    [ -n "$(program "$work/$side" "$target")" ] || {
      echo "bench-compare.sh: $target was not built in $work/$side" >&2
      exit 1
    }
  done
  for round in $(seq 1 "$rounds"); do
    for side in before after; do
      echo "bench-compare.sh: $target, round $round of $rounds, $side" >&2
      taskset -c "$core" "$(program "$work/$side" "$target")" --benchmark_filter="$filter" \
        --benchmark_format=json >"$results/$target.$side.$round.json"
    done
  done
done
python3 "$root/scripts/bench-compare.py" "$results"
