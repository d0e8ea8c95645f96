#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program on the demo installation.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALVORN_BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" -DBUILD_TESTING=OFF
# The demo installation: the same variables an installation sets.
source "$root/scripts/demo-env.sh"
# A new demo store of printing conditions starts with the demo records.
mondavel="${xj_data_mondavel:-$XJ_DATA_MONDAVEL}"
if [ ! -e "$mondavel/halvic/printingconditions.sqlite" ]; then
  "$build/tools/halvic-store" import "$root/data/mondavel/halvic/demo-records.json"
fi
if [ -x "$build/bin/Halvorn" ]; then
  exec "$build/bin/Halvorn" "$@"
fi
# Until the program exists: a short smoke check of the built libraries.
exec "$build/tools/halvorn-smoke"
