# Sourced by scripts that run Windows programs under Wine: one Xvfb display
# and one wineserver for the caller's whole run, both stopped when the
# caller exits or is interrupted.
#
# wine_session_start <folder>
#   Starts Xvfb and exports DISPLAY, then starts a persistent wineserver for
#   $WINEPREFIX and boots the prefix (making it the first time). Logs go
#   to <folder>. The caller exports WINEPREFIX first; the rest of the Wine
#   environment is cmake/wine.env's, exported here.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
wine_session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
set -a
# shellcheck source=../../cmake/wine.env
. "$wine_session_dir/../../cmake/wine.env"
set +a

wine_session_xvfb_pid="" wine_session_server_started=0

wine_session_stop() {
  # Stops only this prefix's server (and the Wine processes it serves) and
  # the display started here.
  if [ "$wine_session_server_started" = 1 ]; then
    "$wineserver" -k || true
  fi
  if [ -n "$wine_session_xvfb_pid" ]; then
    kill "$wine_session_xvfb_pid" 2>/dev/null || true
    wait "$wine_session_xvfb_pid" 2>/dev/null || true
  fi
}

wine_session_start() {
  local folder=$1
  : "${WINEPREFIX:?export WINEPREFIX before starting a Wine session}"
  trap wine_session_stop EXIT
  trap "exit 1" INT TERM

  mkdir -p "$folder"
  local display_file=$folder/xvfb.display
  rm -f "$display_file"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
    3>"$display_file" >"$folder/xvfb.log" 2>&1 &
  wine_session_xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$wine_session_xvfb_pid" 2>/dev/null ||
      { cat "$folder/xvfb.log" >&2; exit 1; }
    sleep 0.1
  done
  [ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(cat "$display_file")

  # One server for the whole run. Booting the prefix starts Wine's
  # background services; they keep the output of the program that started
  # them open, so that is this boot, writing to a file, and not a test whose
  # output CTest reads to its end.
  mkdir -p "$WINEPREFIX"
  "$wineserver" --persistent
  wine_session_server_started=1
  ZARNIK_WINE=$wine "$wine_session_dir/wine_boot.sh" "$folder/wineboot.log"
}
