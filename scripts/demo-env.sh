# Environment of the demo installation under data/ (sourced by run.sh; tests set their own).
_halvorn_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export XJ_SERVER="${XJ_SERVER:-localhost}"
export XJ_DATA_CMS="${XJ_DATA_CMS:-$_halvorn_root/data/cms/}"
# The program checks XJ_CMS (or XJ_DATA_CMS_V010) before it starts colour management.
export XJ_CMS="${XJ_CMS:-$XJ_DATA_CMS}"
export XJ_DATA_DGC="${XJ_DATA_DGC:-$_halvorn_root/data/dgc/}"
export XJ_DATA_SCREENS="${XJ_DATA_SCREENS:-$_halvorn_root/data/screens/}"
export XJ_DATA_TAMBLOR="${XJ_DATA_TAMBLOR:-$_halvorn_root/data/tamblor/}"
export XJ_DATA_MONDAVEL="${XJ_DATA_MONDAVEL:-$_halvorn_root/data/mondavel/}"
export XJ_TMP="${XJ_TMP:-${TMPDIR:-/tmp}/}"
export TREVALLE_AUTOMEAS_DUMMYMETER="${TREVALLE_AUTOMEAS_DUMMYMETER:-1}"
unset _halvorn_root
