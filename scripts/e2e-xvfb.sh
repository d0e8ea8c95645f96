#!/usr/bin/env bash
# Runs one test binary of the build under a virtual X server on Qt's xcb platform, so the
# wizard's windows are real X windows; the wizard driver keeps one screenshot per page reached
# in build/artifacts/wizard-e2e/<test>/.
#   scripts/e2e-xvfb.sh <test binary name> [arguments of the binary, e.g. --gtest_filter=...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALVORN_BUILD_DIR:-$root/build}"

if [ $# -lt 1 ]; then
  echo "usage: $0 <test binary name> [arguments...]" >&2
  exit 2
fi
name="$1"
shift
case "$name" in
  */* | .* | "") echo "e2e-xvfb.sh: give the binary's name, not a path: $name" >&2; exit 2 ;;
esac

if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
  bash "$root/scripts/install-deps.sh"
fi

binary="$(find "$build" -type f -name "$name" -perm -u+x -not -path '*/CMakeFiles/*' -print -quit)"
if [ -z "$binary" ]; then
  echo "e2e-xvfb.sh: no test binary $name under $build (build it with ninja -C $build $name)" >&2
  exit 2
fi

artifacts="$build/artifacts/wizard-e2e"
mkdir -p "$artifacts"

# The environment the tests get from CTest, on xcb instead of offscreen.
export QT_QPA_PLATFORM=xcb
export HALVORN_SOURCE_DIR="$root" HALVORN_DATA_DIR="$root/data"
export XJ_CMS="${XJ_CMS:-$root/data/cms/}"
export XJ_DATA_DGC="${XJ_DATA_DGC:-$root/data/dgc/}"
export XJ_DATA_SCREENS="${XJ_DATA_SCREENS:-$root/data/screens/}"
export XJ_DATA_MONDAVEL="${XJ_DATA_MONDAVEL:-$root/data/mondavel/}"
export HALVORN_WIZARD_SCREENSHOTS="$artifacts"

# The binary's working folder is its own, as under CTest (failure pictures land beside it).
cd "$(dirname "$binary")"
status=0
xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" "$binary" "$@" || status=$?
echo "e2e-xvfb.sh: screenshots in $artifacts" >&2
exit "$status"
