#!/usr/bin/env bash
# Builds and runs the project's tests, leg by leg; ./test.sh --help says how.
#
# Each leg runs in a subshell of its own: its first failing command ends
# that leg, and the run goes on with the next. The run ends with a table of
# the legs (passed, failed or skipped, and the time each took) and the line
# "legs: N passed, N failed, N skipped"; its exit status is 1 when a leg
# failed.
#
# Each leg but docs and format is a CMake preset or workflow that runs the
# same tests by hand (docs/testing.md#the-legs). The cross legs are the
# lines of cmake/cross-linux.txt, the Windows legs those of
# cmake/windows-toolchains.txt: the full legs and the cross-library leg's
# library legs run side by side, a few at a time, each with its output in
# build/cross-legs/<triple>.log, and so do the Windows legs and the package
# legs (build/windows-legs, build/packages-legs); each also runs alone by
# its name.
#
# A leg whose tools are missing is skipped with one line naming its Debian
# packages that are not installed and the command that installs them
# (tools/install-prerequisites.sh LEG); with CI=true it fails instead.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
ci=${CI:-false}
native_preset=dev
[ "$ci" = true ] && native_preset=ci
# Test presets name no job count, but for those run under Wine, whose
# tests mostly wait: CTest runs as many tests side by side as there are
# processors, or as the Wine preset says, unless the caller says otherwise.
ctest_jobs_given=${CTEST_PARALLEL_LEVEL:-}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# The Linux cross legs, one per line of cmake/cross-linux.txt: a full leg
# is a leg of its own, the library legs together make cross-library.
full_legs=() library_legs=()
declare -A qemu_of
while read -r triple qemu leg _; do
  qemu_of[$triple]=$qemu
  case $leg in
    full) full_legs+=("$triple") ;;
    library) library_legs+=("$triple") ;;
  esac
done < <(grep -v -e '^#' -e '^[[:space:]]*$' cmake/cross-linux.txt)

# The Windows legs, one per line of cmake/windows-toolchains.txt: its
# preset, whether its tests run under Wine, and the programs it needs.
windows_legs=()
declare -A windows_preset_of windows_runs_of windows_programs_of
while read -r table_leg table_preset _ runs _ _ programs _; do
  windows_legs+=("$table_leg")
  windows_preset_of[$table_leg]=$table_preset
  windows_runs_of[$table_leg]=$runs
  windows_programs_of[$table_leg]=${programs//,/ }
done < <(grep -v -e '^#' -e '^[[:space:]]*$' cmake/windows-toolchains.txt)

all_legs=(native docs sanitizers makefiles "${windows_legs[@]}"
  packages windows-package "${full_legs[@]}" cross-library
  fuzz static-analysis format)

# needs <leg> <tool>...: true when every tool is found; otherwise skips the
# leg (fails it under CI=true), naming those of the packages that
# tools/install-prerequisites.sh <leg> installs that are missing.
needs() {
  local leg=$1 missing="" tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || missing+=" $tool"
  done
  [ -z "$missing" ] && return 0
  unavailable "$leg" "not found:$missing"
}

# unavailable <leg> <why>: skips the leg, or fails under CI=true, naming the
# leg's packages that are not installed. The leg's name goes to the run's
# list of skipped legs.
unavailable() {
  local install="tools/install-prerequisites.sh $1" missing why
  missing=$(tools/install-prerequisites.sh --list --missing "$1" | tr '\n' ' ')
  why="needs: ${missing% } ($2); to install them: $install"
  [ -n "$missing" ] ||
    why="cannot run here ($2), though $install finds its packages installed"
  if [ "$ci" = true ]; then
    echo "FAIL: leg '$1' $why" >&2
    exit 1
  fi
  echo "SKIP: leg '$1' $why"
  [ -z "${skipped_file:-}" ] || echo "$1" >>"$skipped_file"
  return 1
}

# The presets whose tests run the native build's harnesses against their
# program: the full cross legs' and the Windows legs' run under Wine.
takes_harness() {
  [[ " ${full_legs[*]} " == *" $1 "* ]] && return 0
  local leg
  for leg in "${windows_legs[@]}"; do
    [ "${windows_preset_of[$leg]}-${windows_runs_of[$leg]}" != "$1-wine" ] ||
      return 0
  done
  return 1
}

# configure_preset <preset> [cmake option]...: configures a preset; one that
# runs the native harnesses is handed this run's (the preset names dev's,
# and CI=true builds ci's).
configure_preset() {
  local preset=$1
  shift
  if takes_harness "$preset"; then
    set -- "$@" "-DZARNIK_DIALOGUE_E2E_TEST=$(native_e2e)"
  fi
  cmake --preset "$preset" "$@"
}

# Configures and builds a preset without running its tests, for legs that
# use its output.
build_preset() {
  configure_preset "$1" --log-level=WARNING >/dev/null
  cmake --build --preset "$1"
}

# run_preset <preset>: its configure, build and test, as its workflow.
run_preset() {
  if takes_harness "$1"; then
    configure_preset "$1"
    cmake --build --preset "$1"
    ctest --preset "$1"
  else
    cmake --workflow --preset "$1"
  fi
}

# What the legs that build with a preset need besides their own tools.
preset_tools=(cmake ninja)
# Without wine64-preloader about one Wine start in 8,000 fails (docs/testing.md).
windows_tools=("${preset_tools[@]}" x86_64-w64-mingw32-g++-posix
  /usr/lib/wine/wine64 /usr/lib/wine/wine64-preloader Xvfb xdotool import
  identify iconv)

# The native build and its whole suite, which also installs the build into
# a prefix of its own and builds against it: the find_package consumer
# each way, the refused components, a parent project that adds the source
# tree with add_subdirectory, every example (ctest -N names them).
leg_native() {
  needs native "${preset_tools[@]}" g++ make pkg-config || return 0
  echo "== native build and tests ($native_preset)"
  cmake --workflow --preset "$native_preset"
}

# The documents against the tree: every relative link and anchor resolves,
# every C++ block that is a whole program compiles and runs, and every
# block shown as a copy of a file is that file.
leg_docs() {
  needs docs python3 g++ || return 0
  echo "== docs: links, anchors and the programs in README.md and docs/"
  python3 tools/check_docs.py
}

leg_sanitizers() {
  needs sanitizers "${preset_tools[@]}" clang++ || return 0
  echo "== sanitizers: the native suite under ASan and UBSan"
  cmake --workflow --preset asan
}

# CMake's default generator, as `cmake -S . -B build` without -G gets it,
# natively and for mingw-w64 (workflows makefiles and makefiles-mingw):
# what it links differently from Ninja, built and tested.
leg_makefiles() {
  needs makefiles cmake make g++ x86_64-w64-mingw32-g++-posix || return 0
  echo "== makefiles: the Unix Makefiles generator, natively and for mingw-w64"
  local started=$SECONDS log=build/makefiles-mingw.log mingw native=0 windows=0
  # make runs one job unless told.
  export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
  # The mingw-w64 tree's configure boots its Wine prefix, mostly a wait: it
  # runs in the background, while the native tree builds.
  mkdir -p build
  cmake --workflow --preset makefiles-mingw >"$log" 2>&1 &
  mingw=$!
  cmake --workflow --preset makefiles || native=$?
  wait "$mingw" || windows=$?
  echo "-- the mingw-w64 tree ($log):"
  cat "$log"
  [ "$native" = 0 ] || { echo "FAIL: the native tree" >&2; exit 1; }
  [ "$windows" = 0 ] || { echo "FAIL: the mingw-w64 tree" >&2; exit 1; }
  echo "-- makefiles leg: $((SECONDS - started)) s"
}

# The native build's harnesses, which the Windows legs and the full cross
# legs also run against their program: built alone when the native leg
# has not built them. Prints the end-to-end harness's path; the others
# are beside it.
native_harnesses=(dialogue_e2e_test dialogue_interactive_test long_input_test)
native_e2e() {
  local bin="$root/build/$native_preset/bin" harness
  for harness in "${native_harnesses[@]}"; do
    if [ ! -x "$bin/$harness" ]; then
      cmake --preset "$native_preset" --log-level=WARNING >/dev/null
      cmake --build --preset "$native_preset" --target "${native_harnesses[@]}" >&2
      break
    fi
  done
  echo "$bin/dialogue_e2e_test"
}

# A Windows leg, a line of cmake/windows-toolchains.txt: under Wine, every
# test in one Xvfb display and one wineserver (tests/windows/leg.sh);
# otherwise its preset's workflow.
windows_leg() { # windows_leg <leg>
  local leg=$1 preset=${windows_preset_of[$1]} programs
  read -ra programs <<<"${windows_programs_of[$1]}"
  if [ "${windows_runs_of[$leg]}" = wine ]; then
    needs "$leg" "${windows_tools[@]}" "${programs[@]}" || return 0
    echo "== $leg: preset $preset, every test under Wine"
    # Under Wine the tests mostly wait, on the display and on Wine's
    # starts: as many run at a time as the preset says, not the leg's
    # share of the processors, unless the caller gave a count.
    CTEST_PARALLEL_LEVEL=$ctest_jobs_given \
      tests/windows/leg.sh --preset "$preset" "$(native_e2e)"
  else
    needs "$leg" "${preset_tools[@]}" "${programs[@]}" || return 0
    echo "== $leg: preset $preset, the library and its tests built"
    cmake --workflow --preset "$preset"
  fi
}

# The release packages, each unpacked on its own away from the build tree.
leg_packages() {
  needs packages "${preset_tools[@]}" cpack dpkg-deb dpkg-shlibdeps \
    dpkg-parsechangelog lintian file pkg-config iconv readelf gzip python3 ||
    return 0
  echo "== packages: the Linux .tar.gz and .deb files, unpacked and used"
  # Built as shipped: dev's debug information would stay in the static
  # library, which the checks refuse. Under CI=true the native leg has
  # built that tree already.
  local shipped=release tests=packages
  [ "$ci" = true ] && shipped=ci tests=packages-ci
  build_preset "$shipped"
  ctest --preset "$tests"
}

# The windows leg has built build/mingw; this leg packages that tree.
leg_windows_package() {
  needs windows-package "${windows_tools[@]}" unzip python3 cpack || return 0
  echo "== packages: the Windows .zip, unpacked, its programs under Wine"
  # Configured only when new: each configure makes CTest list every test
  # program's cases again, under Wine.
  [ -f build/mingw/CMakeCache.txt ] ||
    configure_preset mingw --log-level=WARNING >/dev/null
  cmake --build --preset mingw
  ctest --preset windows-package
}

# Other calling conventions and byte orders, cross-built, run under
# qemu-user: full legs run the whole suite; the presets of library legs
# build neither the programs nor compiled mode and run the library's own
# tests (every signature, the variant, the walk rules, no allocation, the
# compile-fail cases, tag folding where a linker there folds, tags across
# shared libraries, the headers under strict warnings).
# A full leg runs the native harnesses against its program.
cross_leg() {  # cross_leg <triple>
  local triple=$1 started=$SECONDS
  needs "$triple" "${preset_tools[@]}" "${qemu_of[$triple]}" "$triple-g++" ||
    return 0
  if [[ " ${library_legs[*]} " == *" $triple "* ]]; then
    echo "== $triple: cross build, the library's tests under qemu-user"
    cmake --workflow --preset "$triple"
  else
    echo "== $triple: cross build, every test under qemu-user"
    run_preset "$triple"
  fi
  echo "-- $triple leg: $((SECONDS - started)) s"
}

# Legs that run side by side, a few at a time (ZARNIK_LEG_JOBS; 3 by
# default, and no more than the processors): the cross legs a run names
# (the full legs first, then cross-library's library legs, then fuzz and
# static-analysis, the run's last legs of work), the Windows
# legs, whose tests under Wine mostly wait on a display, and the two
# package legs, each mostly one process at a time. One leg's configure,
# its single long compile and its waits then overlap another's work, where
# alone a leg leaves processors idle. A group runs whole at its first row;
# each leg's row then shows what the leg left in build/<group>-legs: its
# output (<leg>.log), the legs it skipped (<leg>.skipped), its start and
# end (<leg>.time) and its exit status (<leg>.status).
declare -A group_legs group_of group_ran
group_dir() { echo "build/$1-legs"; }
# The legs at a time: ZARNIK_LEG_JOBS, or 3 and no more than the processors.
leg_jobs() {
  local processors
  processors=$(nproc)
  echo "${ZARNIK_LEG_JOBS:-$((processors < 3 ? processors : 3))}"
}

# build_jobs <group> <share>: the build jobs of each leg of a group whose
# tests take <share> processors: as many, and one more (as Ninja runs two
# more than the processors) when the share is more than two processors.
# With fewer, a leg's second compiler only takes turns with the others, and
# costs more than it gains; but for the Windows legs, which leave
# processors idle while their tests wait on Wine. Three legs' default
# builds side by side would run three times the processors' count of
# compilers, each of the signature tests' taking most of a gigabyte.
build_jobs() {
  if [ "$2" -le 2 ] && [ "$1" != windows ]; then
    echo "$2"
  else
    echo $(($2 + 1))
  fi
}

# group_member <dir> <leg>: a leg of a group, in the subshell of its own
# that it is given, so that its first failing command ends it as it would
# alone. Its list of skipped legs, its start and end and its exit status
# go to <dir>, and its end, as it comes, to file descriptor 3.
group_member() {
  member_dir=$1 member=$2
  # The leg's own list, which its row adds to the run's.
  # shellcheck disable=SC2030
  skipped_file=$member_dir/$member.skipped
  : >"$skipped_file"
  begun=$(date +%s)
  trap 'status=$?; echo "$begun $(date +%s)" >"$member_dir/$member.time"
    echo "$status" >"$member_dir/$member.status"
    echo "-- $member ended: exit status $status, $(($(date +%s) - begun)) s" >&3' EXIT
  run_alone "$member"
}

run_group() { # run_group <group>: its legs, side by side, until all end
  local dir legs leg jobs share
  dir=$(group_dir "$1")
  read -ra legs <<<"${group_legs[$1]}"
  rm -rf "$dir"
  mkdir -p "$dir"
  jobs=$(leg_jobs)
  echo "== $1 legs: ${#legs[@]} side by side, $jobs at a time, each with" \
    "its output in $dir/<leg>.log"
  # The native harness that the Windows legs and the full cross legs run is
  # built before they start, not by two of them at once.
  for leg in "${legs[@]}"; do
    if takes_harness "${windows_preset_of[$leg]:-$leg}"; then
      native_e2e >"$dir/native_e2e.log" 2>&1 || true
      break
    fi
  done
  # The processors shared out between the legs side by side, unless the
  # caller sets the build's and CTest's job counts.
  share=$((($(nproc) + jobs - 1) / jobs))
  (
    CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(build_jobs "$1" "$share")}
    export CMAKE_BUILD_PARALLEL_LEVEL
    export CTEST_PARALLEL_LEVEL=${ctest_jobs_given:-$share}
    for leg in "${legs[@]}"; do
      while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
      done
      (group_member "$dir" "$leg") 3>&1 >"$dir/$leg.log" 2>&1 &
    done
    wait
  )
}

# leg_status <group> <leg>: the leg's exit status; fails when it left none,
# as when it was killed.
leg_status() {
  local file
  file=$(group_dir "$1")/$2.status
  [ -s "$file" ] || { echo "FAIL: leg $2 ended with no exit status" >&2; return 1; }
  cat "$file"
}

# grouped_leg <group> <leg>: a leg of a group, shown whole, and ending as it
# ended.
grouped_leg() {
  local dir status
  dir=$(group_dir "$1")
  status=$(leg_status "$1" "$2")
  cat "$dir/$2.log"
  # shellcheck disable=SC2031
  cat "$dir/$2.skipped" >>"$skipped_file"
  return "$status"
}

# The library legs, from the cross group: a failed leg's log is printed
# whole, a passed one's time or SKIP line. Their time is from the first
# one's start to the last one's end.
leg_cross_library() {
  local triple failed="" first="" last="" begun ended dir
  dir=$(group_dir cross)
  echo "== cross-library: ${#library_legs[@]} library legs, side by side"
  for triple in "${library_legs[@]}"; do
    # shellcheck disable=SC2031
    cat "$dir/$triple.skipped" >>"$skipped_file"
    read -r begun ended <"$dir/$triple.time"
    [ -n "$first" ] && [ "$first" -le "$begun" ] || first=$begun
    [ -n "$last" ] && [ "$last" -ge "$ended" ] || last=$ended
    if [ "$(leg_status cross "$triple")" = 0 ]; then
      grep -E "^(SKIP: |-- $triple leg: )" "$dir/$triple.log" || true
    else
      echo "FAIL: library leg $triple; its output ($dir/$triple.log):" >&2
      cat "$dir/$triple.log" >&2
      failed+=" $triple"
    fi
  done
  echo "$first $last" >"$dir/cross-library.time"
  echo "-- cross-library leg: $((last - first)) s"
  if [ -n "$failed" ]; then
    echo "FAIL: library legs:$failed" >&2
    exit 1
  fi
}

leg_fuzz() {
  needs fuzz "${preset_tools[@]}" clang++ || return 0
  if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - 2>/dev/null; then
    unavailable fuzz "clang++ cannot link libFuzzer" ||
      return 0
  fi
  echo "== fuzz: each target for a bounded time from the committed corpus"
  cmake --workflow --preset fuzz
  # Executions and time per target, as libFuzzer reports them.
  grep -E '^[0-9]+/[0-9]+ Test: |^Done [0-9]+ runs' \
    build/fuzz/Testing/Temporary/LastTest.log || true
}

leg_static_analysis() {
  needs static-analysis "${preset_tools[@]}" clang-tidy cppcheck || return 0
  echo "== static analysis: clang-tidy and cppcheck"
  [ -f "build/$native_preset/compile_commands.json" ] || build_preset "$native_preset"
  tools/static_analysis/run.sh "build/$native_preset"
}

# Every C++ file of the tree as clang-format writes it; the tree need not be
# a git checkout.
leg_format() {
  needs format clang-format || return 0
  echo "== format: every C++ file as clang-format writes it"
  find . \( -path ./build -o -path ./out -o -path ./.git \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0 |
    xargs -0 clang-format --dry-run -Werror
}

usage() {
  cat <<EOF
Usage: ./test.sh [LEG...]
       ./test.sh --list
       ./test.sh --help

Builds and runs the tests, leg by leg: every leg in order, or only the
named ones. Each leg runs on its own: one that fails ends at its first
failing command and the run goes on with the next. The run ends with a
table of the legs, passed, failed or skipped, with their times, and the
line "legs: N passed, N failed, N skipped"; its exit status is 1 when a
leg failed, 2 for an unknown leg.

A leg whose tools are missing is skipped, with a line naming the missing
packages and the command that installs them (tools/install-prerequisites.sh LEG);
under CI=true it fails instead.

  --list   the legs' names, in the order they run
  --help   this text

The cross legs run side by side, a few at a time, and so do the Windows
legs and the package legs. The cross-library leg is these library legs;
each also runs alone by its name:
$(echo "${library_legs[*]}" | fold -s -w 70 | sed 's/ *$//; s/^/  /')

Environment: CI=true (the ci preset; missing tools fail the leg),
ZARNIK_LEG_JOBS (legs side by side; 3 by default, at most one per
processor),
CTEST_PARALLEL_LEVEL (tests side by side in a leg, one per processor by
default). The cross legs: cmake/cross-linux.txt.
The legs: docs/testing.md.
EOF
}

case ${1:-} in
  --list)
    printf '%s\n' "${all_legs[@]}"
    exit 0
    ;;
  --help | -h)
    usage
    exit 0
    ;;
  -*)
    echo "unknown option '$1'; ./test.sh --help says how to run it" >&2
    exit 2
    ;;
esac
run=("$@")
[ ${#run[@]} -eq 0 ] && run=("${all_legs[@]}")
# The groups of this run: the full legs it names and, with cross-library,
# the library legs, then fuzz and static-analysis; the Windows legs it
# names; the package legs it names.
# A group of one leg is none
# (that leg runs as any other, its output shown as it comes), except for
# cross-library, which always reads its legs from the cross group.
for leg in "${run[@]}"; do
  case $leg in
    packages | windows-package) group_legs[packages]+=" $leg" ;;
    *)
      [ -z "${windows_preset_of[$leg]:-}" ] || group_legs[windows]+=" $leg"
      [[ " ${full_legs[*]} " != *" $leg "* ]] || group_legs[cross]+=" $leg"
      ;;
  esac
done
[[ " ${run[*]} " != *" cross-library "* ]] ||
  group_legs[cross]+=" ${library_legs[*]}"
# fuzz and static-analysis close the cross group: they take the processors
# that its last legs leave, where after it they would wait for its end.
for leg in fuzz static-analysis; do
  [[ " ${run[*]} " != *" $leg "* ]] || group_legs[cross]+=" $leg"
done
for group in "${!group_legs[@]}"; do
  read -ra legs <<<"${group_legs[$group]}"
  if [ ${#legs[@]} -gt 1 ] || [[ $group == cross && " ${run[*]} " == *" cross-library "* ]]; then
    for leg in "${legs[@]}"; do
      group_of[$leg]=$group
    done
  fi
done
# row_group <leg>: the group whose legs the leg's row shows, if any.
row_group() {
  if [[ $1 == cross-library ]]; then
    echo cross
  else
    echo "${group_of[$1]:-}"
  fi
}

# run_alone <leg>: the leg's function, or for a triple of
# cmake/cross-linux.txt its cross leg, for a line of
# cmake/windows-toolchains.txt its Windows leg.
run_alone() {
  if [ -n "${qemu_of[$1]:-}" ]; then
    cross_leg "$1"
  elif [ -n "${windows_preset_of[$1]:-}" ]; then
    windows_leg "$1"
  else
    "leg_${1//-/_}"
  fi
}
# run_leg <leg>: the leg, alone or from its group.
run_leg() {
  if [ "$1" != cross-library ] && [ -n "${group_of[$1]:-}" ]; then
    grouped_leg "${group_of[$1]}" "$1"
  else
    run_alone "$1"
  fi
}
for leg in "${run[@]}"; do
  if [ -z "${qemu_of[$leg]:-}${windows_preset_of[$leg]:-}" ] &&
    ! declare -F "leg_${leg//-/_}" >/dev/null; then
    echo "unknown leg '$leg'; ./test.sh --list names them" >&2
    exit 2
  fi
done

# Each leg in a subshell with errexit on (outside any || list, where bash
# would ignore it); its status and the legs it skipped are recorded.
skipped_file=$(mktemp "${TMPDIR:-/tmp}/zarnik-skipped.XXXXXX")
trap 'rm -f "$skipped_file"' EXIT
statuses=() times=() notes=()
passed=0 failed=0 skipped=0
for leg in "${run[@]}"; do
  : >"$skipped_file"
  started=$SECONDS
  group=$(row_group "$leg")
  if [ -n "$group" ] && [ -z "${group_ran[$group]:-}" ]; then
    group_ran[$group]=1
    run_group "$group"
  fi
  set +e
  (
    set -e
    run_leg "$leg"
  )
  status=$?
  set -e
  seconds=$((SECONDS - started))
  # A leg of a group took its own time, from its start to its end.
  if [ -n "$group" ] && [ -s "$(group_dir "$group")/$leg.time" ]; then
    read -r begun ended <"$(group_dir "$group")/$leg.time"
    seconds=$((ended - begun))
  fi
  times+=("$seconds s")
  skips=$(wc -l <"$skipped_file")
  if [ "$status" != 0 ]; then
    statuses+=(failed) notes+=("exit status $status")
    failed=$((failed + 1))
  elif [ "$skips" -gt 0 ]; then
    statuses+=(skipped)
    note="install: tools/install-prerequisites.sh $leg"
    [ "$leg" != cross-library ] ||
      note="$skips of ${#library_legs[@]} library legs skipped; $note"
    notes+=("$note")
    skipped=$((skipped + 1))
  else
    statuses+=(passed) notes+=("")
    passed=$((passed + 1))
  fi
done

echo "== legs"
for i in "${!run[@]}"; do
  printf '%-24s %-8s %7s  %s\n' "${run[$i]}" "${statuses[$i]}" \
    "${times[$i]}" "${notes[$i]}" | sed 's/ *$//'
done
echo "legs: $passed passed, $failed failed, $skipped skipped"
[ "$failed" = 0 ]
