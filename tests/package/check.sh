#!/usr/bin/env bash
# Tests the release packages as their users meet them: each is unpacked
# into a scratch folder away from the build tree and used from there.
#
# check.sh linux <folder>    the .tar.gz and the two .deb files in <folder>
# check.sh windows <folder>  the .zip in <folder>, its programs under Wine
#
# For each package: what it holds (documents, layout, no debug information),
# its documents checked by tools/check_docs.py as on the tree (every link
# and picture resolves inside the package, the programs shown compile
# against its headers and run),
# the typical MessageBoxA run and the not-found run of its program, and a
# consumer built against its headers with find_package(zarnik 0.1 CONFIG)
# and with pkg-config; asking for version 2 must fail. The Debian packages
# also get their metadata and lintian checked. Expected dialogue bytes are
# UTF-8 text here, converted to cp932 by iconv.
set -euo pipefail

kind=$1
packages=$(cd "$2" && pwd -P)
source_dir=$(cd "$(dirname "$0")/../.." && pwd -P)
consumer_source=$source_dir/tests/consumer

# The version, from the one place it is written: zarnik/version.hpp.
version=$(for part in MAJOR MINOR PATCH; do
  sed -n "s/^#define ZARNIK_VERSION_$part \\([0-9]*\\)$/\\1/p" \
    "$source_dir/zarnik/version.hpp"
done | paste -sd.)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  { echo "FAIL: no version in zarnik/version.hpp ('$version')" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarnik-packages.XXXXXX")
scratch=$(cd "$scratch" && pwd -P)
cleanup() { rm -rf "$scratch"; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
ok() { echo "  ok: $*"; }

# Fails unless every named path exists below <root>.
expect_files() { # expect_files <root> <relative path>...
  local root=$1
  shift
  for path in "$@"; do
    [ -e "$root/$path" ] || fail "$path is missing from $root"
  done
}

# Every document of the tree's docs/ and examples/ is in <docs>, the same;
# with README.md, LICENSE and CHANGELOG.md beside them.
expect_documents() { # expect_documents <docs>
  local docs=$1 file count=0
  expect_files "$docs" README.md LICENSE CHANGELOG.md
  cmp -s "$docs/README.md" "$source_dir/README.md" ||
    fail "$docs/README.md is not the project's README.md"
  while IFS= read -r file; do
    cmp -s "$source_dir/$file" "$docs/$file" ||
      fail "$file is missing from $docs or differs from the tree's"
    count=$((count + 1))
  done < <(cd "$source_dir" && find docs examples -name build -prune -o \
    -type f \( -name '*.md' -o -name '*.png' -o -name '*.svg' \
    -o -name '*.cpp' -o -name CMakeLists.txt -o -name Makefile \) -print |
    sort)
  ok "documents: README.md, LICENSE, CHANGELOG.md and $count files of" \
    "docs/ and examples/ in $(realpath --relative-to="$scratch" "$docs")"
}

# The documents checked as on the tree: links and pictures resolve inside
# <docs>, the whole programs shown compile against <include> and run.
check_documents() { # check_documents <docs> <label> [<include>]
  local report
  report=$(python3 "$source_dir/tools/check_docs.py" --root "$1" \
    ${3:+--include "$3"} 2>&1) || {
    echo "$report" >&2
    fail "$2: the documents in $1 do not check"
  }
  ok "$2: $(tail -n 1 <<<"$report")"
}

# ---- the dialogue's expected output, UTF-8 text converted to cp932 ----

# shellcheck source=../dialogue/dialogue_texts.sh
. "$source_dir/tests/dialogue/dialogue_texts.sh"

expected=""
eol=$'\n'

typical_input=$'MessageBoxA\nint\nint 0\nstring Hello\nstring Title\nint 0\nend\n'
typical_expected() {
  expected=""
  # What the stand-in user32.dll writes to standard error for the call.
  trace='user32: MessageBoxA(int 0, char* "Hello", char* "Title", int 0) -> int 1'
  found_name MessageBoxA
  local n=1
  for type in int 'char*' 'char*' int; do
    argument $n "$type"
    n=$((n + 1))
  done
  end_of_list 5
}
not_found_input=$'MessageBoxX\nint\nint 0\nend\n'
not_found_expected() {
  expected=""
  trace=""
  say "$text_name_prompt"
  line "MessageBoxX$text_not_found"
}

# Runs the unpacked Linux program in an empty environment from a scratch
# working directory and compares its output byte for byte. The dynamic
# loader's log must show the user32.dll it loaded coming from <root>.
run_linux() { # run_linux <root> <label> <case> <input> <expected status>
  local root=$1 label=$2 name=$3 input=$4 want_status=$5
  local work=$scratch/runs/$label-$name
  mkdir -p "$work/cwd"
  printf '%s' "$input" >"$work/input.txt"
  printf '%s' "$expected" | iconv -f UTF-8 -t CP932 >"$work/expected.txt"
  local status=0
  (cd "$work/cwd" &&
    env -i PATH=/usr/bin:/bin LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld" \
      timeout 60 "$root/bin/call-user32" <"$work/input.txt" \
      >"$work/stdout.txt" 2>"$work/stderr.txt") || status=$?
  if ! cmp -s "$work/expected.txt" "$work/stdout.txt"; then
    echo "expected (cp932 shown as UTF-8):" >&2
    iconv -f CP932 -t UTF-8 "$work/expected.txt" >&2
    echo "actual:" >&2
    iconv -f CP932 -t UTF-8 "$work/stdout.txt" >&2 || od -c "$work/stdout.txt" >&2
    cat "$work/stderr.txt" >&2
    fail "$name: output of $root/bin/call-user32 differs"
  fi
  [ "$status" = "$want_status" ] ||
    fail "$name: exit status $status, expected $want_status"
  ! grep '^call-user32: ' "$work/stderr.txt" ||
    fail "$name: the program reported a failure"
  local calls
  calls=$(grep '^user32: ' "$work/stderr.txt" || true)
  [ "$calls" = "$trace" ] ||
    fail "$name: user32.dll reported the calls '$calls', expected '$trace'"
  local loaded
  loaded=$(sed -n 's/.*calling init: \(.*user32\.dll\)$/\1/p' "$work"/ld.*)
  case $loaded in
    "$root"/*) ;;
    *) fail "$name: the program loaded user32.dll from '$loaded', not from $root" ;;
  esac
  ok "$label: $name run: status $status, $(wc -c <"$work/stdout.txt") bytes as" \
    "expected, $(realpath --relative-to="$root" "$loaded") loaded"
}

# Builds and runs the consumer against <root> through find_package, and
# checks that asking for version 2 fails. With a toolchain file the
# consumer is cross-built; <runner> then runs it.
consume_cmake() { # consume_cmake <root> <label> <runner> [cmake options]...
  local root=$1 label=$2 runner=$3
  shift 3
  local work=$scratch/consumers/$label-cmake
  mkdir -p "$work"
  cp -r "$consumer_source" "$work/src"
  local configure=(cmake -S "$work/src" -G Ninja
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "$@")
  "${configure[@]}" -B "$work/build" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; fail "$label: the consumer does not configure"; }
  grep -q "Found zarnik $version in $root/" "$work/configure.log" ||
    { cat "$work/configure.log" >&2; fail "$label: not zarnik $version from $root"; }
  cmake --build "$work/build" >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; fail "$label: the consumer does not build"; }
  for name in consumer consumer_compiled; do
    local program=$work/build/$name
    [ -f "$program" ] || program=$program.exe
    $runner "$program" ||
      fail "$label: $name, built with find_package, failed"
  done
  ok "$label: find_package(zarnik 0.1 CONFIG) found $version; its" \
    "consumers (zarnik::zarnik, zarnik::compiled) ran"

  if "${configure[@]}" -B "$work/build-2" -DZARNIK_CONSUMER_WANTS=2 \
    >"$work/configure-2.log" 2>&1; then
    fail "$label: find_package(zarnik 2 CONFIG) succeeded"
  fi
  grep -q 'requested version "2"' "$work/configure-2.log" ||
    { cat "$work/configure-2.log" >&2; fail "$label: version 2 failed otherwise"; }
  ok "$label: find_package(zarnik 2 CONFIG) refused"

  # A misspelt component is named, with the package's components.
  local want="zarnik has no component 'compild'; its components: compiled"
  if "${configure[@]}" -B "$work/build-compild" \
    -DZARNIK_CONSUMER_COMPONENTS=compild >"$work/configure-compild.log" 2>&1; then
    fail "$label: find_package(zarnik COMPONENTS compild) succeeded"
  fi
  tr -s ' \n' '  ' <"$work/configure-compild.log" | grep -qF "$want" || {
    cat "$work/configure-compild.log" >&2
    fail "$label: COMPONENTS compild failed without saying: $want"
  }
  ok "$label: find_package(zarnik COMPONENTS compild) refused: $want"
}

# Compiles the consumer with `pkg-config --cflags zarnik` alone, the
# package's own .pc file being the only one pkg-config sees. <prefix> is
# the prefix the files name: "/usr" for a Debian package, whose files
# name it as installed (seen here under PKG_CONFIG_SYSROOT_DIR, the folder
# it is unpacked in), or "" for an archive, whose files find the prefix
# from where they lie; with --define-prefix pkg-config then names the
# unpacked folder itself. Either way the flags must be plain paths, no
# "/share/pkgconfig/../..".
consume_pkg_config() { # consume_pkg_config <root> <label> <runner> <prefix> <c++>...
  local root=$1 label=$2 runner=$3 prefix=$4
  shift 4
  local work=$scratch/consumers/$label-pkg-config
  mkdir -p "$work"
  export PKG_CONFIG_LIBDIR=$root/share/pkgconfig
  unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
  # Shown as the package's users see it: -I/usr/include is a system folder,
  # which pkg-config leaves out unless asked.
  export PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 PKG_CONFIG_ALLOW_SYSTEM_LIBS=1
  local got
  got=$(pkg-config --modversion zarnik)
  [ "$got" = "$version" ] || fail "$label: pkg-config reports $got, not $version"
  local shown want=-I$prefix/include
  if [ -n "$prefix" ]; then
    shown=$(pkg-config --cflags zarnik | sed 's/ *$//')
  else
    want=-I$root/include
    shown=$(pkg-config --define-prefix --cflags zarnik | sed 's/ *$//')
  fi
  [ "$shown" = "$want" ] ||
    fail "$label: pkg-config --cflags zarnik gives '$shown', not '$want'"
  # The flags the consumer is built with: under the sysroot for a Debian
  # package; as pkg-config gives them, relative to the file, for an archive.
  [ -z "$prefix" ] || export PKG_CONFIG_SYSROOT_DIR=${root%"$prefix"}
  local cflags
  cflags=$(pkg-config --cflags zarnik | sed 's/ *$//')
  local include=${cflags#-I}
  [ "$(cd "$include" && pwd -P)" = "$root/include" ] ||
    fail "$label: pkg-config --cflags gives '$cflags', not $root/include"
  # shellcheck disable=SC2086 # the flags are words
  local program=$work/consumer
  [ "$runner" = run_native ] || program=$program.exe
  "$@" -std=c++17 $cflags "$consumer_source/consumer.cpp" -o "$program" ||
    fail "$label: the consumer does not compile with pkg-config's flags"
  $runner "$program" || fail "$label: the pkg-config consumer failed"
  if pkg-config --exists 'zarnik >= 2'; then
    fail "$label: pkg-config accepts zarnik >= 2"
  fi
  pkg-config --exists "zarnik >= 0.1" || fail "$label: pkg-config refuses 0.1"
  ok "$label: pkg-config reports $version ($shown); its consumer ran; >= 2 refused"

  # Compiled mode: zarnik-compiled lies beside the static library and
  # brings zarnik's flags with its own. The consumer instantiates none of
  # the invoker, so it links only with the library that --libs names.
  export PKG_CONFIG_LIBDIR=$root/lib/pkgconfig:$root/share/pkgconfig
  got=$(pkg-config --modversion zarnik-compiled) ||
    fail "$label: no pkg-config module zarnik-compiled"
  [ "$got" = "$version" ] ||
    fail "$label: zarnik-compiled reports $got, not $version"
  local shown_libs
  if [ -n "$prefix" ]; then
    shown_libs=$(PKG_CONFIG_SYSROOT_DIR='' pkg-config --libs zarnik-compiled)
    want=-L$prefix/lib
  else
    shown_libs=$(pkg-config --define-prefix --libs zarnik-compiled)
    want=-L$root/lib
  fi
  [ "$(sed 's/ *$//' <<<"$shown_libs")" = "$want -lzarnik_compiled" ] ||
    fail "$label: pkg-config --libs zarnik-compiled gives '$shown_libs'," \
      "not '$want -lzarnik_compiled'"
  local compiled_cflags libs
  compiled_cflags=$(pkg-config --cflags zarnik-compiled)
  libs=$(pkg-config --libs zarnik-compiled)
  local flag
  for flag in -DZARNIK_COMPILED "$cflags"; do
    # shellcheck disable=SC2086 # the flags are words
    printf '%s\n' $compiled_cflags | grep -qxF -- "$flag" ||
      fail "$label: zarnik-compiled's cflags '$compiled_cflags' lack $flag"
  done
  program=$work/consumer_compiled
  [ "$runner" = run_native ] || program=$program.exe
  # shellcheck disable=SC2086 # the flags are words
  "$@" -std=c++17 $compiled_cflags -DZARNIK_CONSUMER_COMPILED \
    "$consumer_source/consumer.cpp" $libs -o "$program" ||
    fail "$label: the compiled-mode consumer does not build with" \
      "zarnik-compiled's flags"
  $runner "$program" || fail "$label: the zarnik-compiled consumer failed"
  if pkg-config --exists 'zarnik-compiled >= 2'; then
    fail "$label: pkg-config accepts zarnik-compiled >= 2"
  fi
  unset PKG_CONFIG_LIBDIR PKG_CONFIG_SYSROOT_DIR PKG_CONFIG_ALLOW_SYSTEM_CFLAGS \
    PKG_CONFIG_ALLOW_SYSTEM_LIBS
  ok "$label: zarnik-compiled reports $version ($shown_libs);" \
    "its consumer ran; >= 2 refused"
}

run_native() { "$@"; }

# The packages' sizes, printed at the end: docs/packaging.md gives none.
sizes=()
kib() { echo $((($1 + 1023) / 1024)); }
size_of() { # size_of <package> <installed bytes>
  sizes+=("$(printf '%-36s %6s KB, %6s KB installed' "$(basename "$1")" \
    "$(kib "$(stat -c %s "$1")")" "$(kib "$2")")")
}
unpacked_bytes() { du -sb "$1" | cut -f1; }

# No ELF file in <root> carries symbols or debug information.
expect_stripped_elf() { # expect_stripped_elf <root>
  local count=0
  while IFS= read -r -d '' f; do
    head -c 4 "$f" | grep -q $'^\x7fELF' || continue
    count=$((count + 1))
    if readelf -S --wide "$f" | grep -qE ' \.(symtab|debug_[a-z]+) '; then
      fail "$f has symbols or debug information"
    fi
  done < <(find "$1" -type f -print0)
  [ "$count" -gt 0 ] || fail "no binaries in $1"
  ok "$count binaries, stripped, no debug information"
}

# Static libraries keep their symbols, but carry no debug information.
expect_no_debug_archives() { # expect_no_debug_archives <root> <objdump>
  local sections
  while IFS= read -r -d '' f; do
    sections=$("$2" -h "$f") || fail "$2 cannot read $f"
    if grep -qE ' \.debug_[a-z]+ ' <<<"$sections"; then
      fail "$f has debug information"
    fi
  done < <(find "$1" -type f -name '*.a' -print0)
}

# The program's own library is in its private folder and nowhere else; the
# program finds it relative to itself.
expect_program_layout() { # expect_program_layout <root>
  local root=$1
  expect_files "$root" bin/call-user32 lib/call-user32/user32.dll \
    share/man/man1/call-user32.1.gz
  [ -z "$(find "$root/lib" -maxdepth 1 -iname 'user32*')" ] ||
    fail "a user32.dll in the shared library folder $root/lib"
  local runpath
  runpath=$(readelf -d "$root/bin/call-user32" |
    sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')
  [ "$runpath" = '$ORIGIN/../lib/call-user32' ] ||
    fail "RUNPATH of call-user32 is '$runpath'"
  gzip -t "$root/share/man/man1/call-user32.1.gz"
  expect_stripped_elf "$root"
  ok "program: bin/call-user32 (RUNPATH $runpath)," \
    "lib/call-user32/user32.dll, manual page"
}

# The CMake package is in share/ when header-only, beside the static
# library of zarnik::compiled (lib/) when that is in.
expect_development_layout() { # expect_development_layout <root> <objdump>
  local root=$1
  expect_files "$root" include/zarnik/zarnik.hpp include/zarnik/mutant.hpp \
    include/zarnik/invoke.hpp share/pkgconfig/zarnik.pc
  cmake_dir=$(dirname "$(find "$root" -path '*/cmake/zarnik/zarnikConfig.cmake')")
  expect_files "$cmake_dir" zarnikConfigVersion.cmake zarnikTargets.cmake
  expect_no_debug_archives "$root" "$2"
  # Every package with zarnik::compiled's library has its pkg-config module.
  [ -z "$(find "$root" -name 'libzarnik_compiled.a')" ] ||
    expect_files "$root" lib/pkgconfig/zarnik-compiled.pc
  ok "development: headers, CMake package in" \
    "$(realpath --relative-to="$root" "$cmake_dir")," \
    "$(cd "$root" && find . -name '*.pc' | sed 's|^\./||' | sort | tr '\n' ' ')" \
    "$(cd "$root" && find . -name '*.a' | sed 's|^\./||' | tr '\n' ' ')"
}

# The program's runs and the consumers, from an unpacked tree.
use_program() { # use_program <root> <label>
  typical_expected
  run_linux "$1" "$2" typical "$typical_input" 0
  not_found_expected
  run_linux "$1" "$2" not-found "$not_found_input" 1
}
use_development() { # use_development <root> <label> <pkg-config prefix>
  consume_cmake "$1" "$2" run_native -DCMAKE_PREFIX_PATH="$1"
  consume_pkg_config "$1" "$2" run_native "$3" c++
}

check_linux() {
  local tgz=$packages/zarnik-$version-Linux-$(uname -m).tar.gz
  local arch
  arch=$(dpkg --print-architecture)
  local program_deb=$packages/call-user32_${version}_$arch.deb
  # Architecture all, or the build's with zarnik::compiled's library in.
  local dev_deb
  dev_deb=$(ls "$packages/libzarnik-dev_${version}_"{all,"$arch"}.deb 2>/dev/null |
    head -n 1 || true)
  for f in "$tgz" "$program_deb" "$dev_deb"; do
    [ -f "$f" ] || fail "no package ${f:-libzarnik-dev_$version} in $packages"
  done

  echo "-- $(basename "$tgz") ($(stat -c %s "$tgz") bytes)"
  mkdir -p "$scratch/tgz"
  tar -xzf "$tgz" -C "$scratch/tgz"
  local root=$scratch/tgz/zarnik-$version-Linux-$(uname -m)
  size_of "$tgz" "$(unpacked_bytes "$root")"
  expect_documents "$root"
  check_documents "$root" tgz "$root/include"
  cmp -s "$root/LICENSE" "$source_dir/LICENSE" || fail "the archive's LICENSE differs"
  grep -q "^## $version " "$root/CHANGELOG.md" || fail "CHANGELOG.md lacks $version"
  expect_program_layout "$root"
  expect_development_layout "$root" objdump
  use_program "$root" tgz
  use_development "$root" tgz ""

  # Each Debian package on its own, as one audience installs it.
  for deb in "$program_deb" "$dev_deb"; do
    echo "-- $(basename "$deb") ($(stat -c %s "$deb") bytes)"
    local name
    name=$(dpkg-deb -f "$deb" Package)
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
      fail "$name: version $(dpkg-deb -f "$deb" Version)"
    dpkg-deb -f "$deb" Maintainer | grep -q 'zarnik' ||
      fail "$name: the maintainer does not name the project"
    [ -n "$(dpkg-deb -f "$deb" Description | sed -n 2p)" ] ||
      fail "$name: no long description"
    root=$scratch/deb-$name
    dpkg-deb -x "$deb" "$root"
    size_of "$deb" $(($(dpkg-deb -f "$deb" Installed-Size) * 1024))
    local doc=$root/usr/share/doc/$name
    expect_files "$doc" copyright changelog.gz README.md
    grep -qF "$(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" \
      "$doc/copyright" || fail "$name: copyright lacks the holder"
    [ "$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = \
      "$version" ] || fail "$name: the changelog's newest entry is not $version"
    ok "$name $version: $(dpkg-deb -f "$deb" Architecture)," \
      "depends on '$(dpkg-deb -f "$deb" Depends)'; copyright, changelog, README"
    case $name in
      call-user32)
        # The program's users read the dialogue's document, not the
        # developers' front page.
        cmp -s "$doc/README.md" "$source_dir/docs/dialogue.md" ||
          fail "$name: its README.md is not docs/dialogue.md"
        for picture in message_box.png console_window.png; do
          cmp -s "$doc/$picture" "$source_dir/docs/$picture" ||
            fail "$name: the dialogue's picture $picture is missing"
        done
        check_documents "$doc" "$name"
        dpkg-deb -f "$deb" Depends | grep -q 'libc6' ||
          fail "$name: no dependencies computed from its binaries"
        # luit shows the Shift-JIS dialogue on a UTF-8 terminal: installed
        # by default, and the description says why.
        dpkg-deb -f "$deb" Recommends | grep -qw luit ||
          fail "$name: does not recommend luit" \
            "(Recommends: '$(dpkg-deb -f "$deb" Recommends)')"
        ! dpkg-deb -f "$deb" Suggests | grep -qw luit ||
          fail "$name: suggests luit as well"
        dpkg-deb -f "$deb" Description | grep -q 'luit -encoding SJIS' ||
          fail "$name: the description does not say how luit is used"
        # What the program does in this release, its options included.
        dpkg-deb -f "$deb" Description | grep -qF -- '--show-result' ||
          fail "$name: the description does not name --show-result"
        ! dpkg-deb -f "$deb" Description | grep -qi 'discarded' ||
          fail "$name: the description says the result is discarded"
        ok "$name recommends '$(dpkg-deb -f "$deb" Recommends)'"
        [ ! -e "$root/usr/include" ] || fail "$name holds headers"
        expect_program_layout "$root/usr"
        use_program "$root/usr" "deb-$name"
        ;;
      libzarnik-dev)
        expect_documents "$doc"
        check_documents "$doc" "$name" "$root/usr/include"
        dpkg-deb -f "$deb" Depends |
          grep -qxE '(libstdc\+\+-[0-9]+-dev \| )?libstdc\+\+-dev' ||
          fail "$name: depends on '$(dpkg-deb -f "$deb" Depends)'," \
            "not on the C++ standard library's headers alone"
        # Architecture all unless it holds a static library.
        local want_arch=all
        [ -z "$(dpkg-deb -c "$deb" | grep '\.a$')" ] || want_arch=$arch
        [ "$(dpkg-deb -f "$deb" Architecture)" = "$want_arch" ] ||
          fail "$name is not architecture $want_arch"
        [ ! -e "$root/usr/bin" ] || fail "$name holds programs"
        expect_development_layout "$root/usr" objdump
        use_development "$root/usr" "deb-$name" /usr
        ;;
      *) fail "unexpected package $name" ;;
    esac
  done

  echo "-- lintian"
  local status=0
  lintian --fail-on error "$program_deb" "$dev_deb" >"$scratch/lintian.txt" 2>&1 ||
    status=$?
  grep -v '^running with root privileges' "$scratch/lintian.txt" || true
  [ "$status" = 0 ] || fail "lintian reports errors (status $status)"
  # Each warning's tag is explained where the packages are described.
  local tag
  for tag in $(sed -n 's/^W: [^:]*: \([^ ]*\).*/\1/p' "$scratch/lintian.txt" |
    sort -u); do
    grep -q -- "\`$tag\`" "$source_dir/docs/packaging.md" ||
      fail "lintian warns $tag, which docs/packaging.md does not explain"
  done
  ok "lintian: no errors; its warnings' tags are explained in docs/packaging.md"
}

check_windows() {
  local zip=$packages/zarnik-$version-win64.zip
  [ -f "$zip" ] || fail "no package $zip"
  echo "-- $(basename "$zip") ($(stat -c %s "$zip") bytes)"
  unzip -q "$zip" -d "$scratch/zip"
  local root=$scratch/zip/zarnik-$version-win64
  size_of "$zip" "$(unpacked_bytes "$root")"
  local program=$root/bin/call-user32.exe
  expect_files "$root" LICENSE THIRD-PARTY-NOTICES.txt bin/call-user32.exe
  # Windows users look for the documents in doc, beside bin.
  expect_documents "$root/doc"
  check_documents "$root/doc" zip "$root/include"
  expect_development_layout "$root" x86_64-w64-mingw32-objdump
  # Wine, like Windows, would load a user32.dll beside the program first.
  [ -z "$(find "$root" -iname user32.dll)" ] || fail "a user32.dll in $zip"

  local objdump=x86_64-w64-mingw32-objdump
  local dlls
  dlls=$("$objdump" -p "$program" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z')
  for dll in $dlls; do
    case $dll in
      kernel32.dll | msvcrt.dll | ntdll.dll | advapi32.dll | user32.dll) ;;
      *) fail "call-user32.exe imports $dll, which is no system DLL" ;;
    esac
  done
  if "$objdump" -h "$program" | grep -qE ' \.debug_'; then
    fail "call-user32.exe has debug information"
  fi
  [ -z "$(x86_64-w64-mingw32-nm "$program" 2>/dev/null)" ] ||
    fail "call-user32.exe has symbols"
  ok "call-user32.exe ($(stat -c %s "$program") bytes) imports" \
    "$(echo $dlls) only; no symbols or debug information"

  # One display and one wineserver for every run below, on a prefix of
  # their own: a fresh Windows. The session exports the rest of the Wine
  # environment (cmake/wine.env).
  export WINEPREFIX=$scratch/wine
  # shellcheck source=../windows/wine_session.sh
  . "$source_dir/tests/windows/wine_session.sh"
  wine_session_start "$scratch/wine-session"
  trap 'wine_session_stop; cleanup' EXIT

  local runs=$scratch/runs
  for case_name in message-box not-found; do
    "$source_dir/tests/windows/user32_call.sh" "$case_name" "$program" \
      "$runs" "$wine" | sed 's/^/  ok: /'
  done

  # People who build against the library with mingw-w64.
  local cross=(-DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake"
    -Dzarnik_DIR="$cmake_dir")
  consume_cmake "$root" zip "$wine" "${cross[@]}"
  consume_pkg_config "$root" zip "$wine" "" x86_64-w64-mingw32-g++-posix -static
}

case $kind in
  linux) check_linux ;;
  windows) check_windows ;;
  *) fail "unknown package kind $kind" ;;
esac
echo "-- sizes (KB of 1024; installed: unpacked, or the package's Installed-Size)"
printf '  %s\n' "${sizes[@]}"
echo "-- $kind packages: all checks passed in $SECONDS s"
