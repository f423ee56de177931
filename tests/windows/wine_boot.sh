#!/usr/bin/env bash
# Boots the Wine prefix $WINEPREFIX, making it the first time, in the
# environment of cmake/wine.env; the boot's output goes to <log>, and is
# shown when it fails. The marker file it leaves says the prefix was made
# in full (a running server writes the registry files only later).
#
# wine_boot.sh <log>    (ZARNIK_WINE: the wine64 program, if not Debian's)
set -euo pipefail
set -a
# shellcheck source=../../cmake/wine.env
. "$(dirname "$0")/../../cmake/wine.env"
set +a
: "${WINEPREFIX:?export WINEPREFIX before booting a Wine prefix}"
mkdir -p "$WINEPREFIX"
# Output to a file, not a pipe: Wine's background services, which the boot
# starts, keep it open.
"${ZARNIK_WINE:-/usr/lib/wine/wine64}" wineboot --init </dev/null >"$1" 2>&1 ||
  { cat "$1" >&2; exit 1; }
touch "$WINEPREFIX/.zarnik-prefix-made"
