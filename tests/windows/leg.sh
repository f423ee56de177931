#!/usr/bin/env bash
# The Windows leg: builds the mingw preset and runs all its tests under Wine,
# inside one Xvfb display and one wineserver kept alive for the whole run.
#
# leg.sh [native dialogue_e2e_test]
# With the native end-to-end harness given, its dialogue table also runs
# against the Windows program.
set -euo pipefail
cd "$(dirname "$0")/../.."

e2e=${1:-}
build=$PWD/build/mingw
export WINEPREFIX=$build/wine WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# shellcheck source=wine_session.sh
. tests/windows/wine_session.sh

t0=$SECONDS
wine_session_start "$build"
t1=$SECONDS

configure=(cmake --preset mingw)
[ -n "$e2e" ] && configure+=("-DZARNIK_DIALOGUE_E2E_TEST=$e2e")
"${configure[@]}"
cmake --build --preset mingw
t2=$SECONDS
shot=$build/tests/windows/message_box.png
rm -f "$shot"
ctest --preset mingw
t3=$SECONDS

echo "-- windows leg: Xvfb and Wine start $((t1 - t0)) s," \
  "configure and build $((t2 - t1)) s, tests under Wine $((t3 - t2)) s"
[ -f "$shot" ] && echo "-- message box screenshot: $shot"
exit 0
