#!/usr/bin/env bash
# Runs the Windows call dialogue under Wine for one call into the real
# user32.dll and checks its exit status and its exact output bytes.
#
# user32_call.sh <case> <program.exe> <output folder> [emulator...]
#   folder             fails if a user32.dll stands beside the program
#   message-box        MessageBoxA(0, "Hello", "Title", 0): waits for the box,
#                      screenshots it into the output folder, presses Enter
#   char-upper         CharUpperA("hello") with a string result
#   double-click-time  GetDoubleClickTime(), no arguments
#   not-found          a name user32.dll does not export: the not-found line
#   bad-library        a copy of the program with a file named user32.dll
#                      beside it that is no Windows library: Wine loads it
#                      first, the load fails and the name is not found;
#                      standard error has the loader's reason on one line
#   crash-read         MessageBoxA with an int for its text: the read at that
#                      address crashes the call; one line on standard error,
#                      status 4, the dialogue's bytes up to the call
#   crash-write        wsprintfA into address 12, with --show-result: the
#                      same, for a write
#   crash-null         CharNextA with NULL: the read at 0 crashes the call
#   overrun            wsprintfA writing 1,000 bytes into the 2-byte buffer
#                      of the word "a": the write faults in the guard page
#                      after it, inside the call, and the line names it
#   overrun-show-result  the same with --show-result
# The program's line on standard error ends in CR LF, as the bytes show.
# The message box needs an X display, and the crash cases watch one: no
# window of the program or of Wine's debugger may appear while nobody is at
# the screen. Without DISPLAY these cases run themselves under xvfb-run.
set -euo pipefail

case_name=$1 program=$2 out_dir=$3
shift 3
emulator=("$@")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [ "$case_name" = folder ]; then
  # Wine matches DLL names without regard to case.
  found=$(find "$(dirname "$program")" -maxdepth 1 -iname user32.dll)
  [ -z "$found" ] ||
    fail "$found stands beside $program and would be loaded instead of" \
      "the system's user32.dll; keep the Windows outputs apart"
  exit 0
fi

watched=0
case $case_name in message-box | crash-* | overrun*) watched=1 ;; esac
if [ "$watched" = 1 ] && [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" \
    "$case_name" "$program" "$out_dir" "${emulator[@]}"
fi

mkdir -p "$out_dir"
work="$out_dir/$case_name"
rm -rf "$work"
mkdir -p "$work"

# The expected output, written here as UTF-8 text and converted to cp932.
# Windows text-mode output turns each "\n" the program writes into "\r\n".
eol=$'\r\n'
expected=""
expected_status=0
# The program's own line on standard error (an extended regular
# expression), "" for none.
expected_err=""
arguments=()
# shellcheck source=../dialogue/dialogue_texts.sh
. "$(dirname "$0")/../dialogue/dialogue_texts.sh"

case $case_name in
  message-box)
    input=$'MessageBoxA\nint\nint 0\nstring Hello\nstring Title\nint 0\nend\n'
    found_name MessageBoxA
    argument 1 int
    argument 2 'char*'
    argument 3 'char*'
    argument 4 int
    end_of_list 5
    ;;
  char-upper)
    input=$'CharUpperA\nstring\nstring hello\nend\n'
    found_name CharUpperA
    argument 1 'char*'
    end_of_list 2
    ;;
  double-click-time)
    input=$'GetDoubleClickTime\nint\nend\n'
    found_name GetDoubleClickTime
    end_of_list 1
    ;;
  not-found)
    input=$'MessageBoxX\nint\nint 0\nend\n'
    say "$text_name_prompt"
    line "MessageBoxX$text_not_found"
    expected_status=1
    ;;
  bad-library)
    mkdir "$work/program"
    cp "$program" "$work/program/"
    printf 'not a library\n' >"$work/program/user32.dll"
    program=$work/program/$(basename "$program")
    input=$'MessageBoxA\nint\nint 0\nend\n'
    say "$text_name_prompt"
    line "MessageBoxA$text_not_found"
    expected_status=1
    expected_err='^call-user32: cannot load user32\.dll: error 193: .+$'
    ;;
  crash-read)
    input=$'MessageBoxA int int 0 int 123456789 string T int 0 end\n'
    found_name MessageBoxA
    argument 1 int
    argument 2 int
    argument 3 'char*'
    argument 4 int
    end_of_list 5
    expected_status=4
    expected_err='^call-user32: the call of int MessageBoxA\(int, int, char\*, int\) failed: access violation reading 0x00000000075bcd15 \(exception 0xc0000005\)$'
    ;;
  crash-write)
    arguments+=(--show-result)
    input=$'wsprintfA int int 12 string x end\n'
    found_name wsprintfA
    argument 1 int
    argument 2 'char*'
    end_of_list 3
    expected_status=4
    expected_err='^call-user32: the call of int wsprintfA\(int, char\*\) failed: access violation writing 0x000000000000000c \(exception 0xc0000005\)$'
    ;;
  overrun | overrun-show-result)
    [ "$case_name" = overrun ] || arguments+=(--show-result)
    input=$'wsprintfA int string a string %1000d int 7 end\n'
    found_name wsprintfA
    argument 1 'char*'
    argument 2 'char*'
    argument 3 int
    end_of_list 4
    expected_status=4
    expected_err="^call-user32: the call of int wsprintfA\\(char\\*, char\\*, int\\) failed: it wrote past the end of argument 1's 2-byte buffer \\(at 0x[0-9a-f]+\\)\$"
    ;;
  crash-null)
    input=$'CharNextA string int 0 end\n'
    found_name CharNextA
    argument 1 int
    end_of_list 2
    expected_status=4
    expected_err='^call-user32: the call of char\* CharNextA\(int\) failed: access violation reading 0x0000000000000000 \(exception 0xc0000005\)$'
    ;;
  *) fail "unknown case $case_name" ;;
esac

printf '%s' "$input" >"$work/input.txt"
printf '%s' "$expected" | iconv -f UTF-8 -t CP932 >"$work/expected.txt"

"${emulator[@]}" "$program" "${arguments[@]}" <"$work/input.txt" \
  >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
trap "exit 1" INT TERM

if [ "$case_name" = message-box ]; then
  window=""
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Title$' 2>/dev/null |
      head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null ||
      fail "the program ended before a window named Title appeared"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window named Title appeared within 60 s"
  # Mapped is not yet painted: wait until the window shows more than one
  # colour before keeping the picture.
  shot="$out_dir/message_box.png"
  painted=0
  for _ in $(seq 100); do
    import -window "$window" "$shot"
    spread=$(identify -format '%[fx:standard_deviation]' "$shot")
    if [ "$spread" != 0 ]; then
      painted=1
      break
    fi
    sleep 0.1
  done
  [ "$painted" = 1 ] || fail "the message box stayed blank"
  import -window root "$out_dir/message_box_screen.png"
  xdotool windowfocus --sync "$window" key Return
fi

for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || break
  # Wine names a program's windows by its file name; its debugger's are
  # winedbg's.
  if [ "$watched" = 1 ] && [ "$case_name" != message-box ] &&
    xdotool search --onlyvisible --class 'call-user32|winedbg' >/dev/null \
      2>&1; then
    fail "$case_name: a window appeared; nobody is at the screen to close it"
  fi
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "$case_name: the program did not end"

status=0
wait "$pid" || status=$?
trap - EXIT

if ! cmp -s "$work/expected.txt" "$work/stdout.txt"; then
  show() { iconv -f CP932 -t UTF-8 "$1" | sed 's/\r$/<CR>/' >&2 || od -c "$1" >&2; }
  echo "expected (cp932 shown as UTF-8):" >&2
  show "$work/expected.txt"
  echo "actual:" >&2
  show "$work/stdout.txt"
  cat "$work/stderr.txt" >&2
  fail "$case_name: output differs (files in $work)"
fi
[ "$status" = "$expected_status" ] ||
  fail "$case_name: exit status $status, expected $expected_status"
own_lines=$(tr -d '\r' <"$work/stderr.txt" | grep '^call-user32: ' || true)
if [ -z "$expected_err" ]; then
  [ -z "$own_lines" ] ||
    fail "$case_name: unexpected lines on standard error: $own_lines"
else
  [ "$(printf '%s\n' "$own_lines" | grep -c .)" = 1 ] &&
    printf '%s\n' "$own_lines" | grep -Eq "$expected_err" ||
    fail "$case_name: standard error has not one line matching" \
      "$expected_err: ${own_lines:-nothing}"
  # One line: the system's message loses its own line break.
  ! tr -d '\r' <"$work/stderr.txt" | grep -q '^$' ||
    fail "$case_name: an empty line on standard error"
  # Ended by CR LF, as a Windows console or file ends a line.
  grep -aEq "${expected_err%\$}"$'\r$' "$work/stderr.txt" ||
    fail "$case_name: the line does not end in CR LF:" \
      "$(od -c "$work/stderr.txt" | tail -n 3)"
  echo "$case_name: $own_lines"
fi
# Neither Wine's report of an unhandled exception nor its debugger's dump.
! grep -Eq '^wine: |Unhandled|Backtrace' "$work/stderr.txt" ||
  fail "$case_name: Wine's crash report on standard error (files in $work)"

echo "$case_name: exit status $status and $(wc -c <"$work/stdout.txt")" \
  "bytes as expected"
