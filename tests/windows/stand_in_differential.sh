#!/usr/bin/env bash
# Types the same seeded random answers into the Linux program, which calls
# the stand-in user32.dll, and into the Windows program under Wine, which
# calls Wine's, and compares their answers under the rules and accepted
# differences of stand_in_differential.rules. A difference that no rule
# accepts fails the test, with the input and both outputs.
#
# stand_in_differential.sh <native program> <windows program> <work folder>
#                          <seed> <count> <wine program>
# The Wine environment (WINEPREFIX and the rest) comes from the caller.
set -euo pipefail

native=$1 windows=$2 work=$3 seed=$4 count=$5 wine=$6
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=stand_in_differential.rules
. "$here/stand_in_differential.rules"

# Code page 932 as a Japanese Windows has it. The tools here read bytes
# (LC_ALL=C each), whatever the locale's encoding.
export LANG=ja_JP.UTF-8
unset LC_ALL
mkdir -p "$work"
rm -f "$work"/case-*
# One server for all the runs: each start then takes some 50 ms, not a
# second. It ends by itself 30 s after the last.
"$(dirname "$wine")/wineserver" -p30 </dev/null >/dev/null 2>&1 || true

# The inputs come from a generator of this shell's own, seeded: bash's
# RANDOM is seeded anew in each subshell. Each function below sets a
# variable and runs in this shell, never in a $(...).
state=$seed
roll() { # roll <n>: r = a number below n
  state=$(((state * 1103515245 + 12345) % 2147483648))
  r=$(((state >> 8) % $1))
}
pick() { # pick <word>...: p = one of the words
  roll $#
  shift "$r"
  p=$1
}
byte() { # byte <number>: b = that byte
  local hex
  printf -v hex %02x "$1"
  printf -v b "\\x$hex"
}

# Bytes of a typed string: ASCII, half-width katakana, the bytes Windows
# gives code points of their own, two-byte characters (letters of every
# case, codes Windows writes otherwise, codes of no character) and lead bytes
# with any second byte; never white space, NUL or 0x1A.
two_byte_characters=()
for c in ａ Ｚ α Ω я Я ё Ё ⅰ Ⅹ 能 あ ア ・ ￢ ∵ № ㈱; do
  two_byte_characters+=("$(printf '%s' "$c" | iconv -f UTF-8 -t CP932)")
done
piece() { # appends to t
  roll 9
  case $r in
    0 | 1) pick a b z A M Z 0 9 % '\' '~' '!' && t+=$p ;;
    2) roll 63 && byte $((0xA1 + r)) && t+=$b ;;
    3) pick 128 160 253 254 255 && byte "$p" && t+=$b ;;
    4 | 5) pick "${two_byte_characters[@]}" && t+=$p ;;
    6) pick $'\xed\x40' $'\xee\xef' $'\xfa\x4a' $'\x87\x90' $'\xed\xfc' \
      $'\xec\xfc' $'\xf0\x40' $'\x85\x40' $'\x81\xf0' && t+=$p ;;
    7)
      roll 60
      byte $((r < 31 ? 0x81 + r : 0xE0 + r - 31)) && t+=$b
      roll 220 && byte $((0x21 + r)) && t+=$b
      ;;
    8) pick $'\x81' $'\x9f' $'\xe0' $'\xfc' && t+=$p ;; # a lead byte
  esac
}
text() { # text <most pieces>: t = a typed string
  local n i
  roll "$1"
  n=$((1 + r))
  t=""
  for ((i = 0; i < n; i++)); do piece; done
  # A byte that would end the word or the input stays out.
  t=${t//[$'\t\n\v\f\r \x1a']/}
  [ -n "$t" ] || t=x
}
number() { # n = an int
  roll 32768
  local big=$r
  roll 32768
  pick 0 1 -1 7 42 255 -255 65535 65537 -32768 2147483647 -2147483648 \
    "$r" "-$r" "$((big * 65536 + r))"
  n=$p
}
placeholder() { # placeholder <size>: d = that many dots
  printf -v d "%$1s" ""
  d=${d// /.}
}

# wsprintfA: one conversion with literal text around it, and its argument.
wide_strings=(B0D0 A0 -N $'!\xff' B0 $'\x1f0\x930')
format_input() {
  local flags="" width="" precision="" prefix="" type argument before after
  local size=64 most
  roll 3 && [ "$r" = 0 ] && flags+=-
  roll 4 && [ "$r" = 0 ] && flags+='#'
  roll 3 && [ "$r" = 0 ] && flags+=0
  # Now and then the flags in another order.
  roll 12 && [ "$r" = 0 ] && pick 0- '#-' 0# -0- && flags=$p
  roll 2 && [ "$r" = 0 ] && roll 14 && width=$r
  roll 40 && [ "$r" = 0 ] && roll 20 && width=$((1015 + r)) && size=1100
  roll 3 && [ "$r" = 0 ] && pick "" 0 1 2 3 5 && precision=.$p
  roll 12
  case $r in
    0 | 1 | 2)
      pick "" "" l h I I32 I64 w && prefix=$p
      pick d i u x X && type=$p
      number && argument="int $n"
      ;;
    3)
      pick "" h l w && prefix=$p
      pick c C && type=$p
      pick 0 65 97 193 321 177 12354 65313 65377 19968
      argument="int $p"
      ;;
    4 | 5)
      pick "" h && prefix=$p
      type=s
      roll 6
      if [ "$r" = 0 ]; then
        argument="int 0"
      else
        text 6 && argument="string $t"
      fi
      ;;
    6)
      # A precision that stops within the wide string: each of these
      # characters is two bytes in code page 932.
      pick "" l w && prefix=$p
      [ -n "$prefix" ] && type=s || type=S
      pick "${wide_strings[@]}"
      most=$((${#p} > 2 ? ${#p} : 2))
      roll "$most" && precision=.$((1 + r))
      argument="string $p"
      ;;
    7) type=p && number && argument="int $n" ;;
    8) type=% argument="" ;;
    9) pick q o e n && type=$p argument="" ;;
    10) pick ll hh lI && prefix=$p && pick d x && type=$p &&
      number && argument="int $n" ;;
    11) pick l I && prefix=$p && pick d u && type=$p &&
      number && argument="int $n" ;;
  esac
  text 2
  pick "" "" "[" "ab" "$t" && before=$p
  pick "" "" "]" "." "%%" && after=$p
  placeholder "$size"
  input="wsprintfA int string $d string $before%$flags$width$precision$prefix$type$after $argument end"
}

random_input() { # input = one line of answers
  local n
  roll 10
  case $r in
    0 | 1) text 5 && input="CharUpperA string string $t end" ;;
    2) text 5 && input="CharLowerA string string $t end" ;;
    3)
      roll 256 && local low=$r
      roll 65536 && local any=$r
      pick CharUpperA CharLowerA && local name=$p
      pick 0 65 97 122 "$low" "$any"
      input="$name string int $p end"
      ;;
    4) roll 512 && input="IsCharAlphaA int int $r end" ;;
    5)
      roll 8
      if [ "$r" = 0 ]; then
        input="CharNextA string int 0 end"
      else
        text 3 && input="CharNextA string string $t end"
      fi
      ;;
    6)
      text 5
      # Bytes, not characters, in this locale's encoding.
      local LC_ALL=C
      roll $((${#t} + 2)) && n=$r
      placeholder $((${#t} + 2))
      input="CharToOemBuffA int string $t string $d int $n end"
      ;;
    *) format_input ;;
  esac
}

# run <program> <input file> <output file> [emulator]: the output and the
# program's own lines on standard error, then the exit status.
run() {
  local program=$1 input=$2 output=$3 status=0
  shift 3
  "$@" "$program" --show-result <"$input" >"$output" 2>"$output.err" ||
    status=$?
  LC_ALL=C grep -a '^call-user32: ' "$output.err" | tr -d '\r' >>"$output" ||
    true
  echo "exit status $status" >>"$output"
}

show() { # standard input's bytes, escaped as sed's l command does
  LC_ALL=C sed -n l | sed 's/^/    /'
}

failed=0 accepted_count=0
declare -A by_reason=()
for ((k = 1; k <= count; k++)); do
  random_input
  printf '%s\n' "$input" >"$work/case-$k.input"
  run "$native" "$work/case-$k.input" "$work/case-$k.native"
  run "$windows" "$work/case-$k.input" "$work/case-$k.windows" "$wine"
  normalise_native <"$work/case-$k.native" >"$work/case-$k.native.n"
  normalise_windows <"$work/case-$k.windows" >"$work/case-$k.windows.n"
  cmp -s "$work/case-$k.native.n" "$work/case-$k.windows.n" && continue
  reason=""
  for ((r = 0; r < ${#accepted[@]}; r += 2)); do
    if printf '%s\n' "$input" | LC_ALL=C grep -aEq -- "${accepted[r]}"; then
      reason=${accepted[r + 1]}
      break
    fi
  done
  if [ -n "$reason" ]; then
    accepted_count=$((accepted_count + 1))
    by_reason[$reason]=$((${by_reason[$reason]:-0} + 1))
    continue
  fi
  failed=$((failed + 1))
  echo "DIFFERENCE in case $k ($work/case-$k.*): input"
  printf '%s\n' "$input" | show
  # Both outputs from their first difference on: the dialogue before it
  # is the same.
  first=$(LC_ALL=C cmp "$work/case-$k.native.n" "$work/case-$k.windows.n" 2>/dev/null |
    sed -n 's/.* line \([0-9]*\)$/\1/p' || true)
  echo "  Linux, stand-in:"
  tail -n "+${first:-1}" "$work/case-$k.native.n" | show
  echo "  Windows program, Wine's user32.dll:"
  tail -n "+${first:-1}" "$work/case-$k.windows.n" | show
done
for reason in "${!by_reason[@]}"; do
  echo "accepted ${by_reason[$reason]} times: $reason"
done | sort
echo "$count inputs (seed $seed): $((count - failed - accepted_count)) the" \
  "same, $accepted_count accepted differences, $failed other differences"
[ "$failed" = 0 ]
