#!/usr/bin/env bash
# Times Ghostscript's own threshold-array generation for accurate round-dot screens at 150 lpi and
# 2400 dpi as whole processes, and the same program without sethalftone for its start-up.
# Usage: ghostscript_screens.sh [runs]   (prints milliseconds per process)
set -euo pipefail
runs="${1:-10}"
command -v gs >/dev/null || { echo "gs not installed (scripts/install-deps.sh)" >&2; exit 1; }

time_ms() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null; done
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 / runs ))
}

gs_run() {
  gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pbmraw -r2400 -g256x256 -sOutputFile=/dev/null -c "$1"
}

startup=$(time_ms gs_run "0.5 setgray 0 0 8 8 rectfill showpage")
echo "start-up: ${startup} ms"
for angle in 15 75 0 45; do
  ps="<< /HalftoneType 1 /Frequency 150 /Angle ${angle} /SpotFunction {dup mul exch dup mul add 1 exch sub}"
  ps+=" /AccurateScreens true >> sethalftone 0.5 setgray 0 0 8 8 rectfill showpage"
  echo "angle ${angle}: $(time_ms gs_run "$ps") ms"
done
