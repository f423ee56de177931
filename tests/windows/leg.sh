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
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX=$build/wine WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"

xvfb_pid="" server_started=0
stop() {
  # Stops only this prefix's server (and the Wine processes it serves) and
  # the display started here.
  if [ "$server_started" = 1 ]; then
    "$wineserver" -k || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap stop EXIT
trap "exit 1" INT TERM

t0=$SECONDS
mkdir -p "$build"
display_file=$build/xvfb.display
rm -f "$display_file"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
  3>"$display_file" >"$build/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$build/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$display_file")

# One server for the whole run. Booting the prefix (making it, the first
# time) starts Wine's background services; they keep the output of the
# program that started them open, so that is this boot, writing to a file,
# and not a test whose output CTest reads to its end.
mkdir -p "$WINEPREFIX"
"$wineserver" --persistent
server_started=1
"$wine" wineboot --init </dev/null >"$build/wineboot.log" 2>&1 ||
  { cat "$build/wineboot.log" >&2; exit 1; }
touch "$WINEPREFIX/.zarnik-prefix-made"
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
