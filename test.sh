#!/usr/bin/env bash
# Builds and runs the project's tests, leg by leg; ./test.sh --help says how.
#
# Each leg runs in a subshell of its own: its first failing command ends
# that leg, and the run goes on with the next. The run ends with a table of
# the legs (passed, failed or skipped, and the time each took) and the line
# "legs: N passed, N failed, N skipped"; its exit status is 1 when a leg
# failed.
#
# The cross-library leg runs the library legs (one per target in
# library_legs) side by side; each of them also runs alone by its name.
#
# A leg whose tools are missing is skipped with one line naming the Debian
# packages to install and the command that installs them
# (tools/install-prerequisites.sh LEG); with CI=true it fails instead.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
ci=${CI:-false}
preset=dev
[ "$ci" = true ] && preset=ci

all_legs=(native docs sanitizers makefiles windows windows-clang windows-x86
  packages windows-package
  i686-linux-gnu aarch64-linux-gnu s390x-linux-gnu
  arm-linux-gnueabihf m68k-linux-gnu mips64el-linux-gnuabi64 cross-library
  fuzz static-analysis format)
# Run side by side by the cross-library leg; each also runs alone.
library_legs=(arm-linux-gnueabi riscv64-linux-gnu powerpc64le-linux-gnu
  powerpc64-linux-gnu powerpc-linux-gnu mipsel-linux-gnu mips-linux-gnu
  mips64-linux-gnuabi64 sparc64-linux-gnu hppa-linux-gnu alpha-linux-gnu)

# needs <leg> <packages> <tool>...: true when every tool is found; otherwise
# skips the leg (fails it under CI=true) with the packages to install.
needs() {
  local leg=$1 packages=$2 missing="" tool
  shift 2
  for tool in "$@"; do
    command -v "$tool" >/dev/null || missing+=" $tool"
  done
  [ -z "$missing" ] && return 0
  unavailable "$leg" "$packages" "not found:$missing"
}

# unavailable <leg> <packages> <why>: skips the leg, or fails under CI=true.
# The leg's name goes to the run's list of skipped legs.
unavailable() {
  local install="tools/install-prerequisites.sh $1"
  if [ "$ci" = true ]; then
    echo "FAIL: leg '$1' cannot run here; install: $2 ($3): $install" >&2
    exit 1
  fi
  echo "SKIP: leg '$1' needs: $2 ($3); to install them: $install"
  [ -z "${skipped_file:-}" ] || echo "$1" >>"$skipped_file"
  return 1
}

# Builds a preset without running its tests, for legs that use its output.
build_preset() {
  cmake --preset "$1" --log-level=WARNING >/dev/null
  cmake --build --preset "$1"
}

# What the legs that build with a preset need besides their own tools.
preset_tools=(cmake ninja)
preset_packages="cmake ninja-build"

windows_tools=("${preset_tools[@]}" x86_64-w64-mingw32-g++-posix /usr/lib/wine/wine64 Xvfb xdotool
  import identify iconv)
windows_packages="$preset_packages g++-mingw-w64-x86-64 wine64 xvfb xdotool imagemagick"

leg_native() {
  needs native "cmake ninja-build g++ googletest make pkg-config" cmake ninja \
    g++ make pkg-config || return 0
  echo "== native build and tests ($preset)"
  cmake --workflow --preset "$preset"

  echo "== install and consume the package"
  local prefix
  prefix=$(mktemp -d)
  cmake --install "build/$preset" --prefix "$prefix" >/dev/null
  cmake -S tests/consumer -B "$prefix/consumer-build" -G Ninja \
    -DCMAKE_PREFIX_PATH="$prefix" --log-level=WARNING
  cmake --build "$prefix/consumer-build"
  "$prefix/consumer-build/consumer" &&
    echo "consumer: call through the installed package arrived"
  "$prefix/consumer-build/consumer_compiled" &&
    echo "consumer_compiled: call through the installed zarnik::compiled arrived"

  echo "== find_package names a component it lacks"
  component_refused "$prefix" compild \
    "zarnik has no component 'compild'; its components: compiled"
  cmake -S . -B "$prefix/header-only-build" -G Ninja \
    -DZARNIK_BUILD_COMPILED=OFF -DZARNIK_BUILD_PROGRAMS=OFF \
    -DZARNIK_BUILD_TESTS=OFF -DZARNIK_BUILD_BENCHMARKS=OFF --log-level=WARNING
  cmake --install "$prefix/header-only-build" --prefix "$prefix/header-only" \
    >/dev/null
  component_refused "$prefix/header-only" compiled \
    "this zarnik has no component 'compiled': it was built with ZARNIK_BUILD_COMPILED=OFF"

  echo "== a parent project using add_subdirectory installs nothing of zarnik's"
  cmake -S tests/subproject -B "$prefix/parent-build" -G Ninja \
    -DZARNIK_SOURCE_DIR="$root" --log-level=WARNING
  cmake --build "$prefix/parent-build"
  cmake --install "$prefix/parent-build" --prefix "$prefix/parent" >/dev/null
  local installed
  installed=$(cd "$prefix/parent" && find . ! -type d | sort)
  if [ "$installed" != "./bin/parent" ]; then
    printf 'FAIL: the parent installed more than its own program:\n%s\n' \
      "$installed" >&2
    exit 1
  fi
  echo "parent: only bin/parent installed"

  echo "== the examples, each copied out and built against the installed package"
  build_examples "$prefix"
  rm -rf "$prefix"
}

# The consumer asking the package in <prefix> for <component> must fail to
# configure, saying <message>.
component_refused() { # component_refused <prefix> <component> <message>
  local log=$1/consumer-$2.log
  if cmake -S tests/consumer -B "$1/consumer-$2" -G Ninja \
    -DCMAKE_PREFIX_PATH="$1" -DZARNIK_CONSUMER_COMPONENTS="$2" >"$log" 2>&1; then
    echo "FAIL: find_package(zarnik COMPONENTS $2) succeeded in $1" >&2
    exit 1
  fi
  tr -s ' \n' '  ' <"$log" | grep -qF "$3" || {
    cat "$log" >&2
    echo "FAIL: find_package(zarnik COMPONENTS $2) failed without saying: $3" >&2
    exit 1
  }
  echo "consumer asking for $2: refused, \"$3\""
}

# Builds and runs each project of examples/ from a copy, as a user would,
# against the package installed in <prefix>; warnings are errors.
build_examples() {  # build_examples <prefix>
  local prefix=$1 dir name work flags="-Wall -Wextra -Wpedantic -Werror"
  for dir in examples/*/; do
    name=$(basename "$dir")
    work=$prefix/examples/$name
    mkdir -p "$prefix/examples"
    rm -rf "$work"
    cp -r "$dir" "$work"
    if [ -f "$work/CMakeLists.txt" ]; then
      local options=(-DCMAKE_PREFIX_PATH="$prefix")
      # The subproject example builds zarnik from its source tree.
      grep -q ZARNIK_SOURCE_DIR "$work/CMakeLists.txt" &&
        options=(-DZARNIK_SOURCE_DIR="$root")
      cmake -S "$work" -B "$work/build" -G Ninja -DCMAKE_CXX_FLAGS="$flags" \
        "${options[@]}" --log-level=WARNING
      cmake --build "$work/build"
      mv "$work/build/example" "$work/example"
    else
      PKG_CONFIG_PATH=$prefix/share/pkgconfig make -s -C "$work" \
        CXXFLAGS="$flags"
    fi
    "$work/example" || {
      echo "FAIL: example $name exits with status $?" >&2
      exit 1
    }
    echo "example $name: built and ran"
  done
}

# The documents against the tree: every relative link and anchor resolves,
# every C++ block that is a whole program compiles and runs, and every
# block shown as a copy of a file is that file.
leg_docs() {
  needs docs "python3 g++" python3 g++ || return 0
  echo "== docs: links, anchors and the programs in README.md and docs/"
  python3 tools/check_docs.py
}

leg_sanitizers() {
  needs sanitizers "$preset_packages clang libclang-rt-14-dev" \
    "${preset_tools[@]}" clang++ || return 0
  echo "== sanitizers: the native suite under ASan and UBSan"
  cmake --workflow --preset asan
}

# CMake's default generator, as `cmake -S . -B build` without -G gets it,
# natively (built and tested) and for mingw-w64 (built; the compiled-mode
# DLL's exports checked): the Makefiles generator hands the linker a
# target's own objects in an archive where Ninja passes them as files.
leg_makefiles() {
  needs makefiles "cmake make g++ googletest g++-mingw-w64-x86-64" cmake \
    make g++ x86_64-w64-mingw32-g++-posix || return 0
  echo "== makefiles: the Unix Makefiles generator, natively and for mingw-w64"
  local started=$SECONDS
  cmake -S . -B build/makefiles -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release -DZARNIK_WARNINGS_AS_ERRORS=ON \
    --log-level=WARNING
  cmake --build build/makefiles --parallel 4
  (cd build/makefiles && ctest --parallel 2 --output-on-failure)
  cmake -S . -B build/makefiles-mingw -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZARNIK_WARNINGS_AS_ERRORS=ON \
    --log-level=WARNING
  # Only the DLL whose exports are checked: the windows legs build the rest.
  cmake --build build/makefiles-mingw --parallel 4 --target compiled_mode_shared
  (cd build/makefiles-mingw &&
    ctest -R '^compiled_mode\.dll_exports' --output-on-failure --no-tests=error)
  echo "-- makefiles leg: $((SECONDS - started)) s"
}

leg_windows() {
  needs windows "$windows_packages" "${windows_tools[@]}" || return 0
  echo "== windows: mingw-w64 cross build, every test under Wine"
  # The native end-to-end harness also runs against the Windows program.
  local e2e="$root/build/$preset/bin/dialogue_e2e_test"
  [ -x "$e2e" ] || build_preset "$preset"
  tests/windows/leg.sh "$e2e"
}

# The same Windows suite built as LLVM's MinGW environments build it: clang
# and lld, every program linked with identical code folded (--icf=all).
leg_windows_clang() {
  needs windows-clang "cmake ninja-build clang lld g++-mingw-w64-x86-64 wine64 xvfb xdotool imagemagick" \
    cmake ninja clang++ ld.lld lld-link x86_64-w64-mingw32-g++-posix \
    /usr/lib/wine/wine64 Xvfb xdotool import identify iconv script || return 0
  echo "== windows-clang: clang and lld with --icf=all, every test under Wine"
  local e2e="$root/build/$preset/bin/dialogue_e2e_test"
  [ -x "$e2e" ] || build_preset "$preset"
  tests/windows/leg.sh --preset clang-mingw "$e2e"
}

# 32-bit Windows: the dialogue must refuse to configure (user32.dll's
# functions are __stdcall there), and the library and its tests must build.
# They are not run: 32-bit Windows programs need Wine's i386 half.
leg_windows_x86() {
  needs windows-x86 "$preset_packages g++-mingw-w64-i686" \
    "${preset_tools[@]}" i686-w64-mingw32-g++-posix || return 0
  echo "== windows x86: the dialogue refuses the target, the library builds"
  local refused
  refused=$(mktemp -d)
  if cmake --preset mingw-i686 -B "$refused" -DZARNIK_BUILD_PROGRAMS=ON \
    >"$refused/configure.log" 2>&1; then
    echo "FAIL: the dialogue configured for 32-bit x86 Windows" >&2
    exit 1
  fi
  grep -q "cannot be built for 32-bit x86 Windows" "$refused/configure.log" || {
    cat "$refused/configure.log" >&2
    exit 1
  }
  rm -rf "$refused"
  echo "dialogue: refused for 32-bit x86 Windows, with its reason"
  build_preset mingw-i686
}

# The release packages, each unpacked on its own away from the build tree.
leg_packages() {
  needs packages \
    "$preset_packages dpkg-dev lintian file pkg-config groff python3" \
    "${preset_tools[@]}" cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog \
    lintian file pkg-config iconv readelf gzip groff python3 || return 0
  echo "== packages: the Linux .tar.gz and .deb files, unpacked and used"
  # Built as shipped: dev's debug information would stay in the static
  # library, which the checks refuse.
  local shipped=release
  [ "$ci" = true ] && shipped=ci
  build_preset "$shipped"
  # The manual page as built, with every groff warning turned on.
  local warnings
  warnings=$(groff -ww -z -man -Tutf8 "build/$shipped/dialogue/call-user32.1" 2>&1)
  if [ -n "$warnings" ]; then
    printf 'FAIL: groff warns about the manual page:\n%s\n' "$warnings" >&2
    exit 1
  fi
  echo "manual page: no groff warnings"
  # Fresh folders: a package left from an earlier version is no evidence.
  rm -rf "build/$shipped/packages"
  cpack --preset "$shipped"
  tests/package/check.sh linux "build/$shipped/packages"
}

leg_windows_package() {
  needs windows-package "$windows_packages unzip python3" \
    "${windows_tools[@]}" unzip python3 cpack || return 0
  echo "== packages: the Windows .zip, unpacked, its programs under Wine"
  build_preset mingw
  rm -rf build/mingw/packages
  cpack --preset mingw
  tests/package/check.sh windows build/mingw/packages
}

# Other calling conventions and byte orders: the whole suite, cross-built,
# under qemu-user.
cross_leg() {  # cross_leg <triple> <qemu> [<what runs>]
  needs "$1" "$preset_packages qemu-user g++-$1" "${preset_tools[@]}" "$2" \
    "$1-g++" || return 0
  echo "== $1: cross build, ${3:-every test} under qemu-user"
  local started=$SECONDS
  cmake --workflow --preset "$1"
  echo "-- $1 leg: $((SECONDS - started)) s"
}
leg_i686_linux_gnu() { cross_leg i686-linux-gnu qemu-i386; }
leg_aarch64_linux_gnu() { cross_leg aarch64-linux-gnu qemu-aarch64; }
leg_s390x_linux_gnu() { cross_leg s390x-linux-gnu qemu-s390x; }
leg_arm_linux_gnueabihf() { cross_leg arm-linux-gnueabihf qemu-arm; }
leg_m68k_linux_gnu() { cross_leg m68k-linux-gnu qemu-m68k; }
leg_mips64el_linux_gnuabi64() { cross_leg mips64el-linux-gnuabi64 qemu-mips64el; }

# The library's own tests, header-only, cross-built, under qemu-user: every
# signature, the variant, the walk rules, no allocation, the compile-fail
# cases, tag folding where a linker there folds, tags across shared
# libraries, the headers under strict warnings. The presets of these
# targets build neither the programs nor compiled mode.
library_leg() { cross_leg "$1" "$2" "the library's tests"; }
leg_arm_linux_gnueabi() { library_leg arm-linux-gnueabi qemu-arm; }
leg_riscv64_linux_gnu() { library_leg riscv64-linux-gnu qemu-riscv64; }
leg_powerpc64le_linux_gnu() { library_leg powerpc64le-linux-gnu qemu-ppc64le; }
leg_powerpc64_linux_gnu() { library_leg powerpc64-linux-gnu qemu-ppc64; }
leg_powerpc_linux_gnu() { library_leg powerpc-linux-gnu qemu-ppc; }
leg_mipsel_linux_gnu() { library_leg mipsel-linux-gnu qemu-mipsel; }
leg_mips_linux_gnu() { library_leg mips-linux-gnu qemu-mips; }
leg_mips64_linux_gnuabi64() { library_leg mips64-linux-gnuabi64 qemu-mips64; }
leg_sparc64_linux_gnu() { library_leg sparc64-linux-gnu qemu-sparc64; }
leg_hppa_linux_gnu() { library_leg hppa-linux-gnu qemu-hppa; }
leg_alpha_linux_gnu() { library_leg alpha-linux-gnu qemu-alpha; }

# The library legs, a few at a time (ZARNIK_CROSS_LIBRARY_JOBS, 3 by
# default), each with its output in build/cross-library/<triple>.log: a
# failed leg's log is printed whole, a passed one's time or SKIP line. Side
# by side, one leg's configure and its runs under qemu overlap another's
# build.
leg_cross_library() {
  local jobs=${ZARNIK_CROSS_LIBRARY_JOBS:-3} logs=build/cross-library
  local started=$SECONDS triple failed=""
  echo "== cross-library: ${#library_legs[@]} library legs, $jobs at a time"
  rm -rf "$logs"
  mkdir -p "$logs"
  for triple in "${library_legs[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
      wait -n || true
    done
    # A subshell of its own, so that the first failing command ends the leg
    # as it would alone; its exit status goes to <triple>.status.
    (
      trap 'echo $? >"$logs/$triple.status"' EXIT
      "leg_${triple//-/_}"
    ) >"$logs/$triple.log" 2>&1 &
  done
  wait
  for triple in "${library_legs[@]}"; do
    if [ "$(cat "$logs/$triple.status" 2>/dev/null)" = 0 ]; then
      grep -E "^(SKIP: |-- $triple leg: )" "$logs/$triple.log" || true
    else
      echo "FAIL: library leg $triple; its output ($logs/$triple.log):" >&2
      cat "$logs/$triple.log" >&2
      failed+=" $triple"
    fi
  done
  echo "-- cross-library leg: $((SECONDS - started)) s"
  if [ -n "$failed" ]; then
    echo "FAIL: library legs:$failed" >&2
    exit 1
  fi
}

leg_fuzz() {
  needs fuzz "$preset_packages clang libclang-rt-14-dev" \
    "${preset_tools[@]}" clang++ || return 0
  if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - 2>/dev/null; then
    unavailable fuzz libclang-rt-14-dev "clang++ cannot link libFuzzer" ||
      return 0
  fi
  echo "== fuzz: each target for a bounded time from the committed corpus"
  cmake --workflow --preset fuzz
  # Executions and time per target, as libFuzzer reports them.
  grep -E '^[0-9]+/[0-9]+ Test: |^Done [0-9]+ runs' \
    build/fuzz/Testing/Temporary/LastTest.log || true
}

leg_static_analysis() {
  needs static-analysis "$preset_packages clang-tidy cppcheck" \
    "${preset_tools[@]}" clang-tidy cppcheck || return 0
  echo "== static analysis: clang-tidy and cppcheck"
  [ -f "build/$preset/compile_commands.json" ] || build_preset "$preset"
  tools/static_analysis/run.sh "build/$preset"
}

# Every C++ file of the tree as clang-format writes it; the tree need not be
# a git checkout.
leg_format() {
  needs format clang-format clang-format || return 0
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

A leg whose tools are missing is skipped, with a line naming the packages
and the command that installs them (tools/install-prerequisites.sh LEG);
under CI=true it fails instead.

  --list   the legs' names, in the order they run
  --help   this text

The cross-library leg runs these library legs side by side; each also
runs alone by its name:
$(echo "${library_legs[*]}" | fold -s -w 70 | sed 's/ *$//; s/^/  /')

Environment: CI=true (the ci preset; missing tools fail the leg),
ZARNIK_CROSS_LIBRARY_JOBS (library legs side by side, 3 by default).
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
for leg in "${run[@]}"; do
  if ! declare -F "leg_${leg//-/_}" >/dev/null; then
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
  set +e
  (
    set -e
    "leg_${leg//-/_}"
  )
  status=$?
  set -e
  times+=("$((SECONDS - started)) s")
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
