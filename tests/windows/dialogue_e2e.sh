#!/usr/bin/env bash
# Runs the native end-to-end dialogue table (its program and arguments) with
# the Windows program under Wine. Rows that call MessageBoxA show a real box
# and wait for it: meanwhile every visible window of the program gets Enter
# pressed, as a user would. Without DISPLAY it runs itself under xvfb-run.
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
fi

# Wine names a program's X windows by the program's file name.
class=$(basename "${ZARNIK_DIALOGUE_PROGRAM:?}" .exe)

press_enter_on_boxes() {
  while :; do
    for window in $(xdotool search --onlyvisible --class "$class" \
      2>/dev/null); do
      xdotool windowfocus "$window" key Return 2>/dev/null || true
    done
    sleep 0.2
  done
}

press_enter_on_boxes &
closer=$!
trap 'kill "$closer" 2>/dev/null || true; wait "$closer" 2>/dev/null || true' \
  EXIT
trap "exit 1" INT TERM
"$@"
