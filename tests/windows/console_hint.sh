#!/usr/bin/env bash
# Runs the Windows call dialogue under Wine with standard output on a
# console or not, and checks the line the program writes to standard error
# when the console cannot show its Shift-JIS texts.
#
# console_hint.sh <case> <program.exe> <output folder> <emulator...>
#   console   standard output on Wine's console, on a pseudo-terminal
#             (code page 437): the one line, before anything else
#   console-show-result  the same with --show-result: the same line
#   chcp-932  the same console after "chcp 932" in Wine's cmd: no line
#   pipe      standard output a pipe: no line, the dialogue's bytes as ever
#   file      standard output a file: the same
set -euo pipefail
# The dialogue's texts, UTF-8.
# shellcheck source=../dialogue/dialogue_texts.sh
. "$(dirname "$0")/../dialogue/dialogue_texts.sh"

case_name=$1 program=$2 out_dir=$3
shift 3
emulator=("$@")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work="$out_dir/console-hint-$case_name"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

printf 'GetDoubleClickTime\nint\nend\n' >input.txt
# The dialogue's bytes, written here as UTF-8 text and converted to cp932;
# Windows text-mode output turns each "\n" into "\r\n".
printf '%s\r\n' \
  "${text_name_prompt}GetDoubleClickTime$text_to_call" \
  "$text_types_note" \
  "$text_return_type_prompt$(text_header 1)" \
  "$text_type_value_prompts$text_list_end" | iconv -f UTF-8 -t CP932 >expected.txt
hint='call-user32: this console uses code page 437; the dialogue is written in code page 932 (Japanese): run "chcp 932" first, with a font that has Japanese characters'

# Runs <command> with a pseudo-terminal as its terminal; what the terminal
# shows goes to terminal.txt.
on_terminal() {
  script -qec "$1" /dev/null </dev/null >terminal.txt
}
quoted() { printf '%q ' "$@"; }

status=0
case $case_name in
  console)
    on_terminal "$(quoted "${emulator[@]}" "$program") <input.txt 2>stderr.txt" ||
      status=$?
    ;;
  console-show-result)
    on_terminal "$(quoted "${emulator[@]}" "$program" --show-result) <input.txt 2>stderr.txt" ||
      status=$?
    ;;
  chcp-932)
    # cmd runs in this folder (Z: is the root of the file system). One word
    # per argument: Wine would quote an argument with blanks for cmd.
    windows_program="Z:${program//\//\\}"
    on_terminal "$(quoted "${emulator[@]}" cmd /c chcp 932 '>nul' '&' \
      "$windows_program" '<input.txt' '2>stderr.txt')" || status=$?
    ;;
  pipe)
    "${emulator[@]}" "$program" <input.txt 2>stderr.txt | cat >stdout.txt ||
      status=$?
    ;;
  file)
    "${emulator[@]}" "$program" <input.txt >stdout.txt 2>stderr.txt ||
      status=$?
    ;;
  *) fail "unknown case $case_name" ;;
esac
[ "$status" = 0 ] || fail "$case_name: exit status $status (files in $work)"

own_lines=$(tr -d '\r' <stderr.txt | grep '^call-user32: ' || true)
if [ "$case_name" = console ]; then
  [ "$own_lines" = "$hint" ] ||
    fail "console: standard error has ${own_lines:-nothing}, not the one line $hint"
  # Standard error on the terminal too: the line comes before the first
  # prompt.
  on_terminal "$(quoted "${emulator[@]}" "$program") <input.txt 2>&1"
  # It draws with escape sequences (a blank may be a cursor move, a long
  # line is wrapped): those and all white space are dropped on both sides.
  shown=$(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' terminal.txt | tr -d ' \r\n')
  [ "${shown#"${hint// /}"}" != "$shown" ] ||
    fail "console: the terminal does not begin with the hint: $shown"
  echo "console: $own_lines"
elif [ "$case_name" = console-show-result ]; then
  [ "$own_lines" = "$hint" ] ||
    fail "console-show-result: standard error has ${own_lines:-nothing}, not the one line $hint"
  echo "console-show-result: $own_lines"
else
  [ -z "$own_lines" ] ||
    fail "$case_name: unexpected lines on standard error: $own_lines"
fi
if [ -f stdout.txt ]; then
  cmp -s expected.txt stdout.txt ||
    fail "$case_name: standard output differs from the dialogue's bytes" \
      "(files in $work)"
fi
echo "$case_name: exit status 0, $(grep -c . stderr.txt || true) lines on" \
  "standard error"
