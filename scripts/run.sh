#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program on a working copy of the
# demo installation in build/demo/ (the checkout's data/ is only read).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALVORN_BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" -DBUILD_TESTING=OFF
# The working copy: files that are new or newer in data/ are copied over; what the program
# wrote there (store, logs, measurements) stays.
demo="$build/demo"
mkdir -p "$demo"
cp -R -u --preserve=timestamps "$root/data/." "$demo/"
# The demo installation's variables, pointed at the working copy.
export XJ_DATA_CMS="$demo/cms/" XJ_CMS="$demo/cms/" XJ_DATA_DGC="$demo/dgc/" XJ_DATA_SCREENS="$demo/screens/"
export XJ_DATA_MONDAVEL="$demo/mondavel/" xj_data_mondavel="$demo/mondavel/"
source "$root/scripts/demo-env.sh"
export TREVALLE_AUTOMEAS_DUMMYMETER=1
# A new store starts with the demo records.
if [ ! -e "$demo/mondavel/halvic/printingconditions.sqlite" ]; then
  "$build/tools/halvic-store" --mondavel "$demo/mondavel/" import "$demo/mondavel/halvic/demo-records.json"
fi
# Without a display the program runs on Qt's offscreen platform (end it with Ctrl-C).
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display; Halvorn runs offscreen (Ctrl-C ends it)" >&2
  export QT_QPA_PLATFORM=offscreen
fi
exec "$build/bin/Halvorn" "$@"
