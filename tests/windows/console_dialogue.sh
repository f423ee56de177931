#!/usr/bin/env bash
# Runs the Windows call dialogue under Wine in a console, typed as a person
# types it, and checks what the console shows.
#
# console_dialogue.sh <case> <program.exe> <output folder> <emulator...>
#   ja-not-found    Wine's console on a pseudo-terminal (tmux) with
#                   LANG=ja_JP.UTF-8, code page 932 as on a Japanese
#                   Windows: the first prompt, then a name not found
#   ja-dry-run      the same console: a Japanese return-type word, so
#                   the whole dialogue and the line on standard error that
#                   quotes the word
#   ja-usage        the same console: a Japanese word on the command line,
#                   quoted as typed on the usage line on standard error
#   chcp-not-found  LANG=C.UTF-8 (code page 437) after "chcp 932" in cmd,
#   chcp-dry-run    as the program's hint says: the same two
#   chcp-long-name-1023, chcp-long-name-127
#                   the same console: a name not found of that many "a"
#                   and then 能 (0x94 0x5c), so that the message's 能 starts
#                   at the last byte of a buffer of 1,024 (or 128) bytes;
#                   the wrapped lines are compared joined
#   ja-stderr-file  LANG=ja_JP.UTF-8, standard error a file: the
#                   dialogue on the console, the line on standard error
#                   in the file, each as the other would not show it
#   caption         LANG=ja_JP.UTF-8, a Japanese caption typed for
#                   MessageBoxA: the title of the box, read from the X
#                   server, is the typed text
#   window          the typical run typed into a Wine console window
#                   (wineconsole) on the X display, kept as a picture,
#                   console_window.png in the output folder
#   ctrl-z-file     no console: answers from a file with a Ctrl-Z byte
#                   (0x1A), which ends the input there, as text-mode
#                   input does on Windows
# The screen is read from the terminal as UTF-8 and compared with the
# expected lines, written here as UTF-8 and passed through code page 932
# and back (what the program's bytes are as characters). The cases that
# need an X display run themselves under xvfb-run when DISPLAY is unset.
set -euo pipefail
# The dialogue's texts, UTF-8.
# shellcheck source=../dialogue/dialogue_texts.sh
. "$(dirname "$0")/../dialogue/dialogue_texts.sh"

case_name=$1 program=$2 out_dir=$3
shift 3
emulator=("$@")

fail() {
  echo "FAIL: $case_name: $*" >&2
  exit 1
}

for tool in tmux xdotool iconv; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing: tools/install-prerequisites.sh windows installs it"
done
locale -a | grep -qix 'ja_JP\.utf-\?8' ||
  fail "no ja_JP.UTF-8 locale: tools/install-prerequisites.sh windows makes it"

case $case_name in
  caption | window)
    if [ -z "${DISPLAY:-}" ]; then
      exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" \
        "$case_name" "$program" "$out_dir" "${emulator[@]}"
    fi
    ;;
esac

work="$out_dir/console-$case_name"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

via_cp932() { iconv -f UTF-8 -t CP932 | iconv -f CP932 -t UTF-8; }

# What the user types, and the screen's first lines afterwards.
found_name() { printf '%s\n' "$1$text_to_call" "$text_types_note"; }
header() { text_header "$1"; }
# The screen's lines end at their last character.
prompt=${text_name_prompt% }
case $case_name in
  ja-* | caption | window) export LANG=ja_JP.UTF-8 ;;
  chcp-*) export LANG=C.UTF-8 ;;
  ctrl-z-file) ;;
  *) fail "unknown case" ;;
esac

if [ "$case_name" = ctrl-z-file ]; then
  # The list ends at the byte: "int 6" and "end" are never read.
  printf 'GetDoubleClickTime\nint\nint 5\032int 6\nend\n' >input.txt
  {
    printf '%s' "$prompt "
    found_name GetDoubleClickTime
    printf '%s\n' "$text_return_type_prompt$(header 1)" \
      "${text_type_value_prompts}I am int type." \
      "$(header 2)" "$text_type_value_prompts$text_list_end"
  } | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >expected.txt
  status=0
  "${emulator[@]}" "$program" <input.txt >stdout.txt 2>stderr.txt || status=$?
  [ "$status" = 0 ] || fail "exit status $status, expected 0"
  cmp -s expected.txt stdout.txt ||
    fail "standard output differs from the dialogue ended at the Ctrl-Z" \
      "byte:"$'\n'"$(iconv -f CP932 -t UTF-8 stdout.txt || od -c stdout.txt)"
  echo "ctrl-z-file: the input ended at the Ctrl-Z byte, exit status 0"
  exit 0
fi
expected_status=0
case $case_name in
  *-not-found)
    typed="MessageBoxX"
    {
      echo "$prompt $typed"
      echo "MessageBoxX$text_not_found"
    } | via_cp932 >expected.txt
    expected_status=1
    ;;
  *-long-name-*)
    typed="$(printf 'a%.0s' $(seq "${case_name##*-}"))能"
    {
      echo "$prompt $typed"
      echo "$typed$text_not_found"
    } | via_cp932 >expected.txt
    expected_status=1
    ;;
  ja-stderr-file)
    typed="MessageBeep void end"
    {
      echo "$prompt $typed"
      found_name MessageBeep
      echo "$text_return_type_prompt$(header 1)"
      echo "$text_type_value_prompts$text_list_end"
    } | via_cp932 >expected.txt
    ;;
  *-dry-run)
    typed="GetDoubleClickTime 整数 end"
    {
      echo "$prompt $typed"
      found_name GetDoubleClickTime
      echo "$text_return_type_prompt$(header 1)"
      echo "$text_type_value_prompts$text_list_end"
      echo 'call-user32: return type "整数" is none of int, float, string; no call made'
    } | via_cp932 >expected.txt
    ;;
  ja-usage)
    word="ア"
    echo "call-user32: unexpected argument '$word'; try 'call-user32 --help'" |
      via_cp932 >expected.txt
    expected_status=2
    ;;
  caption)
    caption="タイトル"
    typed="MessageBoxA int int 0 string abc string $caption int 0 end"
    ;;
esac

# The pane's program: the program itself, or cmd running chcp and then it.
# One word per argument: Wine would quote an argument with blanks for cmd.
run=("${emulator[@]}" "$program")
case $case_name in
  ja-usage) run+=("$word") ;;
  chcp-*)
    run=("${emulator[@]}" cmd /c chcp 932 '>nul' '&' "Z:${program//\//\\}")
    ;;
esac

if [ "$case_name" = window ]; then
  # The typical run, typed key by key into the console window.
  "${emulator[@]}" wineconsole "Z:${program//\//\\}" </dev/null \
    >wineconsole.log 2>&1 &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  trap "exit 1" INT TERM
  console=""
  for _ in $(seq 300); do
    console=$(xdotool search --onlyvisible --name 'call-user32\.exe$' \
      2>/dev/null | head -n 1) || true
    [ -n "$console" ] && break
    kill -0 "$pid" 2>/dev/null || fail "wineconsole ended before its window appeared"
    sleep 0.1
  done
  [ -n "$console" ] || fail "no console window within 30 s"
  xdotool windowfocus --sync "$console"
  for answer in MessageBoxA int "int 0" "string Hello" "string Title" \
    "int 0" end; do
    xdotool type --delay 20 "$answer"
    xdotool key Return
  done
  box=""
  for _ in $(seq 300); do
    box=$(xdotool search --onlyvisible --name '^Title$' 2>/dev/null |
      head -n 1) || true
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message box named Title within 30 s"
  # The console draws on its own time: the picture once it holds still.
  eval "$(xdotool getwindowgeometry --shell "$console")"
  crop="${WIDTH}x${HEIGHT}+${X}+${Y}"
  previous=""
  for _ in $(seq 50); do
    sleep 0.2
    import -window root -crop "$crop" +repage shot.png
    now=$(md5sum <shot.png)
    [ "$now" = "$previous" ] && break
    previous=$now
  done
  mv shot.png "$out_dir/console_window.png"
  xdotool windowfocus --sync "$box" key Return
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  trap - EXIT
  wait "$pid" || fail "wineconsole ended with status $? (files in $work)"
  echo "window: the typical run, picture in $out_dir/console_window.png"
  exit 0
fi

# A tmux server of this folder's own, with a terminal wide enough for the
# longest line; a pane whose program ended stays, to be read.
printf 'set -g remain-on-exit on\n' >tmux.conf
tmux_() { tmux -S "$work/tmux.socket" -f "$work/tmux.conf" "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true' EXIT
trap "exit 1" INT TERM
command=$(printf '%q ' "${run[@]}")
[ "$case_name" = ja-stderr-file ] && command+=" 2>stderr.txt"
tmux_ new-session -d -s dialogue -x 160 -y 40 "$command"

# The screen and what scrolled off it, up to the last line that is not empty,
# without trailing blanks. A dead pane ends with tmux's own line.
screen() {
  tmux_ capture-pane -p -S - -t dialogue | sed 's/ *$//; /^Pane is dead/d' |
    sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}
# A line longer than the terminal is wrapped: those cases join them all.
joined() { tr -d '\n' <"$1"; }
wait_for() { # wait_for <what> <test command...>
  local what=$1
  shift
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.1
  done
  screen >screen.txt
  fail "$what within 60 s; the screen (in $work/screen.txt):"$'\n'"$(cat screen.txt)"
}
# The prompt's ASCII end is on the screen, whatever came before it.
at_prompt() { [[ "$(screen | head -n 1)" == *"(in user32) :" ]]; }
pane_dead() { [ "$(tmux_ display -p -t dialogue '#{pane_dead}')" = 1 ]; }

if [ "$case_name" != ja-usage ]; then
  wait_for "no first prompt" at_prompt
  shown_prompt=$(screen | head -n 1)
  expected_prompt=$(printf '%s\n' "$prompt" | via_cp932)
  tmux_ send-keys -t dialogue -l "$typed"
  tmux_ send-keys -t dialogue Enter
fi

if [ "$case_name" = caption ]; then
  box=""
  for _ in $(seq 600); do
    box=$(xdotool search --onlyvisible --class "$(basename "$program" .exe)" \
      2>/dev/null | head -n 1) || true
    [ -n "$box" ] && break
    pane_dead && fail "the program ended before a box appeared:"$'\n'"$(screen)"
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message box within 60 s"
  title=$(xdotool getwindowname "$box")
  xdotool windowfocus --sync "$box" key Return
  [ "$title" = "$caption" ] ||
    fail "the box's title is \"$title\" ($(printf '%s' "$title" | od -An -tx1 |
      tr -s ' ' | tr -d '\n')), not the typed \"$caption\""
fi

wait_for "the program did not end" pane_dead
# tmux marks the pane dead when its terminal closes, and learns how the
# program ended only when it reaps it, on SIGCHLD. That signal is at times
# lost with Wine's programs: the program stays a zombie of the server for
# minutes, and is reaped at once when the server gets a SIGCHLD. So each
# look at the status first sends the server one, which only makes it reap
# what has ended.
tmux_server=$(tmux_ display -p '#{pid}')
ended() {
  kill -CHLD "$tmux_server" 2>/dev/null || true
  status=$(tmux_ display -p -t dialogue '#{pane_dead_status}')
  signal=$(tmux_ display -p -t dialogue '#{pane_dead_signal}')
  [ -n "$status$signal" ]
}
wait_for "no exit status" ended
[ -z "$signal" ] || fail "the program ended by signal $signal"
screen >screen.txt
if [ "$case_name" != caption ]; then
  # The caption's case looks at the input only; the usage line's case
  # shows no prompt.
  [ "$case_name" = ja-usage ] || [ "$shown_prompt" = "$expected_prompt" ] ||
    fail "the first prompt shows as \"$shown_prompt\", not" \
      "\"$expected_prompt\"; the screen at the end (in $work/screen.txt):" \
      $'\n'"$(cat screen.txt)"
  case $case_name in
    *-long-name-*)
      [ "$(joined expected.txt)" = "$(joined screen.txt)" ] ||
        fail "the screen, lines joined, differs from the expected lines:" \
          $'\n'"$(cat screen.txt)"
      ;;
    *)
      cmp -s expected.txt screen.txt ||
        fail "the screen differs from the expected lines:"$'\n'"$(diff expected.txt screen.txt)"
      ;;
  esac
fi
if [ "$case_name" = ja-stderr-file ]; then
  # Written to a file, standard error keeps the runtime's text mode.
  printf '%s\r\n' 'call-user32: return type "void" is none of int, float, string; no call made' \
    >expected_stderr.txt
  cmp -s expected_stderr.txt stderr.txt ||
    fail "standard error's file differs from the expected line:" \
      $'\n'"$(od -c stderr.txt | head -n 20)"
fi
[ "$status" = "$expected_status" ] ||
  fail "exit status $status, expected $expected_status"
echo "$case_name: exit status $status; $(head -n 1 screen.txt)"
[ "$case_name" != caption ] || echo "caption: the box's title is $title"
