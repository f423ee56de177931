#!/usr/bin/env bash
# Runs the Windows call dialogue under Wine against the crash test library
# (a user32.dll of the tests' own, copied beside a copy of the program,
# where Wine is told to load it before its own) and checks how each way of
# ending the call ends the program: its exit status, its one line on
# standard error, and standard output up to the call unchanged.
#
# crash_rows.sh <case> <program.exe> <crash user32.dll> <output folder>
#   (the Wine environment of cmake/wine.env exported, ZARNIK_WINE the
#   wine64 program)
#   stack-overflow         the call overflows its stack
#   thread-stack-overflow  a thread of the call overflows its stack
#   abort                  the call calls abort()
#   breakpoint             the call hits int3
#   stack-protector        the call fails its stack protector's check
#   heap-trashed           the call overwrites 256 bytes of the heap, then
#                          faults: the line is whole
#   throw                  a C++ exception comes out of the call
#   own-handler            the call's own vectored handler takes its fault:
#                          the call returns 42, no line
#   fault-after-call       a thread of the library faults 300 ms after the
#                          call, while the program is writing the strings
#                          after it (standard output read only after 1.5 s):
#                          Wine's own crash, not the call's line
#   two-threads            two threads of the call fault at once, 20 runs:
#                          each run exactly one whole line
#   overrun                the call writes 1,000 bytes into the 2-byte
#                          buffer of the word "a": the line names it
set -euo pipefail

case_name=$1 program=$2 library=$3 out_dir=$4
wine=${ZARNIK_WINE:-/usr/lib/wine/wine64}

fail() {
  echo "FAIL: $case_name: $*" >&2
  exit 1
}

work="$out_dir/crash-$case_name"
rm -rf "$work"
mkdir -p "$work/program"
# Wine loads its own user32.dll unless told otherwise: told for this copy
# of the program alone, by its name. An override in the environment would
# also reach the services that the first program of a Wine server starts,
# which then fail to load the system's user32.dll and start the debugger.
program_copy=call-user32-crash-rows.exe
cp "$program" "$work/program/$program_copy"
cp "$library" "$work/program/"
program=$work/program/$program_copy
"$wine" reg add "HKCU\\Software\\Wine\\AppDefaults\\$program_copy\\DllOverrides" \
  /v user32 /d native /f </dev/null >"$work/reg.txt" 2>&1 ||
  fail "cannot set the DLL override: $(cat "$work/reg.txt")"

# The expected output, written here as UTF-8 text and converted to cp932.
# Windows text-mode output turns each "\n" the program writes into "\r\n".
eol=$'\r\n'
expected=""
# shellcheck source=../dialogue/dialogue_texts.sh
. "$(dirname "$0")/../dialogue/dialogue_texts.sh"
# A call of <name> with no arguments.
no_arguments() {
  input="$1 int end"$'\n'
  found_name "$1"
  end_of_list 1
}

arguments=()
expected_status=4
# The program's one line on standard error, after its head (an extended
# regular expression); "" for none.
expected_fault=""
runs=1
prefix_only=0
case $case_name in
  stack-overflow)
    no_arguments OverflowStack
    expected_fault='stack overflow \(exception 0xc00000fd\)'
    ;;
  thread-stack-overflow)
    no_arguments OverflowStackInThread
    expected_fault='stack overflow \(exception 0xc00000fd\)'
    ;;
  abort)
    no_arguments Abort
    expected_fault='signal SIGABRT \(aborted\)'
    ;;
  breakpoint)
    no_arguments Trap
    expected_fault='breakpoint \(exception 0x80000003\)'
    ;;
  stack-protector)
    input=$'SmashStack int int 100 end\n'
    found_name SmashStack
    argument 1 int
    end_of_list 2
    # GCC's libssp ends a failed check with a trap (ud2).
    expected_fault='illegal instruction \(exception 0xc000001d\)'
    ;;
  heap-trashed)
    input=$'TrashHeapThenFault int int 256 end\n'
    found_name TrashHeapThenFault
    argument 1 int
    end_of_list 2
    expected_fault='access violation writing 0x0000000000000010 \(exception 0xc0000005\)'
    ;;
  throw)
    no_arguments Throw
    expected_fault='it threw a C\+\+ exception'
    ;;
  own-handler)
    arguments+=(--show-result)
    no_arguments HandleOwnFault
    line "call: int HandleOwnFault()"
    line "result: int 42 (0x0000002a)"
    # Then the last error, in the prefix's language.
    prefix_only=1
    expected_status=0
    ;;
  fault-after-call)
    arguments+=(--show-result)
    word=$(head -c 300000 /dev/zero | tr '\0' a)
    input="FaultAfterReturn int string $word end"$'\n'
    found_name FaultAfterReturn
    argument 1 'char*'
    end_of_list 2
    prefix_only=1
    ;;
  two-threads)
    input=$'FaultInThreads int int 2 end\n'
    found_name FaultInThreads
    argument 1 int
    end_of_list 2
    expected_fault='access violation writing 0x00000000000000(10|11) \(exception 0xc0000005\)'
    runs=20
    ;;
  overrun)
    input=$'WriteBytes int string a int 1000 end\n'
    found_name WriteBytes
    argument 1 'char*'
    argument 2 int
    end_of_list 3
    expected_fault="it wrote past the end of argument 1's 2-byte buffer \\(at 0x[0-9a-f]+\\)"
    ;;
  *) fail "unknown case" ;;
esac

printf '%s' "$input" >"$work/input.txt"
printf '%s' "$expected" | iconv -f UTF-8 -t CP932 >"$work/expected.txt"

# One run: its status, and the files in <folder>.
run_once() {
  local folder=$1 status=0
  mkdir -p "$folder"
  if [ "$case_name" = fault-after-call ]; then
    # The program blocks writing the strings after the call until standard
    # output is read, well after the library's thread faults.
    # Wine's own crash starts its debugger, whose window nobody would
    # close: there is none to start.
    set +o pipefail
    WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winedbg.exe=d" \
      "$wine" "$program" "${arguments[@]}" <"$work/input.txt" \
      2>"$folder/stderr.txt" | { sleep 1.5; cat >"$folder/stdout.txt"; }
    status=${PIPESTATUS[0]}
    set -o pipefail
  else
    "$wine" "$program" "${arguments[@]}" <"$work/input.txt" \
      >"$folder/stdout.txt" 2>"$folder/stderr.txt" || status=$?
  fi
  echo "$status"
}

check_run() {
  local folder=$1 status=$2 own_lines
  own_lines=$(tr -d '\r' <"$folder/stderr.txt" | grep -a '^call-user32: ' || true)
  if [ "$case_name" = fault-after-call ]; then
    # The program's output goes on past the call; the fault is Wine's to
    # report, outside the call.
    cmp -s -n "$(wc -c <"$work/expected.txt")" "$work/expected.txt" \
      "$folder/stdout.txt" ||
      fail "standard output differs up to the call (files in $folder)"
    [ -z "$own_lines" ] || fail "the program reported a fault after the call: $own_lines"
    if [ "$status" = 4 ] || [ "$status" = 0 ]; then
      fail "exit status $status, expected Wine's own crash"
    fi
    grep -aq 'Unhandled page fault on write access to 0000000000000020' \
      "$folder/stderr.txt" || fail "no crash of Wine's own on standard error"
    return
  fi
  local compared=()
  [ "$prefix_only" = 0 ] || compared=(-n "$(wc -c <"$work/expected.txt")")
  if ! cmp -s "${compared[@]}" "$work/expected.txt" "$folder/stdout.txt"; then
    echo "expected (cp932 shown as UTF-8):" >&2
    iconv -f CP932 -t UTF-8 "$work/expected.txt" | sed 's/\r$/<CR>/' >&2
    echo "actual:" >&2
    iconv -f CP932 -t UTF-8 "$folder/stdout.txt" | sed 's/\r$/<CR>/' >&2 ||
      od -c "$folder/stdout.txt" >&2
    cat "$folder/stderr.txt" >&2
    fail "output differs (files in $folder)"
  fi
  [ "$status" = "$expected_status" ] ||
    fail "exit status $status, expected $expected_status (files in $folder)"
  if [ -z "$expected_fault" ]; then
    [ -z "$own_lines" ] || fail "unexpected lines on standard error: $own_lines"
  else
    local pattern="^call-user32: the call of int [A-Za-z]+\\([a-z*, ]*\\) failed: $expected_fault"
    # Exactly one line of the program's, whole, ended by CR LF.
    [ "$(printf '%s\n' "$own_lines" | grep -c .)" = 1 ] ||
      fail "not one line on standard error: ${own_lines:-nothing}"
    grep -aEq "$pattern"$'\r$' "$folder/stderr.txt" ||
      fail "standard error has no line matching $pattern, ended by CR LF:" \
        "$(od -c "$folder/stderr.txt" | tail -n 5)"
  fi
  ! grep -aEq '^wine: |Unhandled|Backtrace|starting debugger' "$folder/stderr.txt" ||
    fail "Wine's crash report on standard error (files in $folder)"
}

for run in $(seq "$runs"); do
  folder=$work/run-$run
  status=$(run_once "$folder")
  check_run "$folder" "$status"
done
echo "$case_name: $runs run(s), exit status $status;" \
  "$(tr -d '\r' <"$folder/stderr.txt" | grep -a '^call-user32: ' || echo 'no line')"
