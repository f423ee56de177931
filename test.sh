#!/usr/bin/env bash
# Builds and runs every test of the project, leg by leg.
# With CI=true a leg whose tools are missing fails the run; otherwise it is
# skipped with a one-line note saying what to install.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
ci=${CI:-false}
preset=dev
[ "$ci" = true ] && preset=ci

skip() {  # skip <leg> <what to install>
  if [ "$ci" = true ]; then
    echo "FAIL: leg '$1' cannot run here; install: $2" >&2
    exit 1
  fi
  echo "SKIP: leg '$1' needs: $2"
}

echo "== native build and tests ($preset)"
cmake --workflow --preset "$preset"

echo "== install and consume the package"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "build/$preset" --prefix "$prefix" >/dev/null
cmake -S tests/consumer -B "$prefix/consumer-build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" --log-level=WARNING
cmake --build "$prefix/consumer-build"
"$prefix/consumer-build/consumer" && echo "consumer: call through the installed package arrived"
"$prefix/consumer-build/consumer_compiled" &&
  echo "consumer_compiled: call through the installed zarnik::compiled arrived"

echo "== a parent project using add_subdirectory installs nothing of zarnik's"
cmake -S tests/subproject -B "$prefix/parent-build" -G Ninja \
  -DZARNIK_SOURCE_DIR="$root" --log-level=WARNING
cmake --build "$prefix/parent-build"
cmake --install "$prefix/parent-build" --prefix "$prefix/parent" >/dev/null
installed=$(cd "$prefix/parent" && find . ! -type d | sort)
if [ "$installed" != "./bin/parent" ]; then
  printf 'FAIL: the parent installed more than its own program:\n%s\n' \
    "$installed" >&2
  exit 1
fi
echo "parent: only bin/parent installed"

# == sanitizers
echo "== sanitizers: the native suite under ASan and UBSan"
cmake --workflow --preset asan

# == windows
windows_missing=""
for tool in x86_64-w64-mingw32-g++-posix /usr/lib/wine/wine64 Xvfb xdotool \
  import identify iconv; do
  command -v "$tool" >/dev/null || windows_missing+=" $tool"
done
if [ -n "$windows_missing" ]; then
  skip windows "g++-mingw-w64-x86-64 wine64 xvfb xdotool imagemagick\
 (not found:$windows_missing)"
else
  echo "== windows: mingw-w64 cross build, every test under Wine"
  windows_e2e=""
  # The native end-to-end harness, run against the Windows program.
  [ -d tests/dialogue ] && windows_e2e="$root/build/$preset/bin/dialogue_e2e_test"
  tests/windows/leg.sh $windows_e2e
fi

# == windows x86
# 32-bit Windows: the dialogue must refuse to configure (user32.dll's
# functions are __stdcall there), and the library and its tests must build.
# They are not run: 32-bit Windows programs need Wine's i386 half.
if ! command -v i686-w64-mingw32-g++-posix >/dev/null; then
  skip "windows x86" "g++-mingw-w64-i686"
else
  echo "== windows x86: the dialogue refuses the target, the library builds"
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
  cmake --preset mingw-i686 --log-level=WARNING
  cmake --build --preset mingw-i686
fi

# == packages
# The release packages, each unpacked on its own away from the build tree.
package_missing=""
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian file \
  pkg-config iconv readelf gzip; do
  command -v "$tool" >/dev/null || package_missing+=" $tool"
done
if [ -n "$package_missing" ]; then
  skip packages "dpkg-dev lintian file pkg-config (not found:$package_missing)"
else
  echo "== packages: the Linux .tar.gz and .deb files, unpacked and used"
  # Fresh folders: a package left from an earlier version is no evidence.
  rm -rf "build/$preset/packages"
  cpack --preset "$preset"
  tests/package/check.sh linux "build/$preset/packages"
  if [ -n "$windows_missing" ] || ! command -v unzip >/dev/null; then
    skip "windows package" "the Windows leg's tools and unzip"
  else
    echo "== packages: the Windows .zip, unpacked, its programs under Wine"
    rm -rf build/mingw/packages
    cpack --preset mingw
    tests/package/check.sh windows build/mingw/packages
  fi
fi

# == cross
# Other calling conventions and byte orders: the whole suite, cross-built,
# under qemu-user (32-bit x86 System V, AArch64, big-endian s390x).
cross_targets="i686-linux-gnu aarch64-linux-gnu s390x-linux-gnu"
cross_missing=""
for tool in qemu-i386 qemu-aarch64 qemu-s390x i686-linux-gnu-g++ \
  aarch64-linux-gnu-g++ s390x-linux-gnu-g++; do
  command -v "$tool" >/dev/null || cross_missing+=" $tool"
done
if [ -n "$cross_missing" ]; then
  skip cross "qemu-user g++-i686-linux-gnu g++-aarch64-linux-gnu\
 g++-s390x-linux-gnu (not found:$cross_missing)"
else
  for target in $cross_targets; do
    echo "== $target: cross build, every test under qemu-user"
    started=$SECONDS
    cmake --workflow --preset "$target"
    echo "-- $target leg: $((SECONDS - started)) s"
  done
fi

# == fuzz
if command -v clang++ >/dev/null &&
  echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
  clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - 2>/dev/null; then
  echo "== fuzz: each target for a bounded time from the committed corpus"
  cmake --workflow --preset fuzz
  # Executions and time per target, as libFuzzer reports them.
  grep -E '^[0-9]+/[0-9]+ Test: |^Done [0-9]+ runs' \
    build/fuzz/Testing/Temporary/LastTest.log || true
else
  skip fuzz "clang and libclang-rt-14-dev (libFuzzer)"
fi

# == static analysis
if command -v clang-tidy >/dev/null && command -v cppcheck >/dev/null &&
  command -v clang-format >/dev/null; then
  echo "== static analysis: clang-tidy and cppcheck"
  tools/static_analysis/run.sh "build/$preset"
  echo "== format: every C++ file as clang-format writes it"
  git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format --dry-run -Werror
else
  skip "static analysis" "clang-tidy, cppcheck and clang-format"
fi

echo "== all legs done"
