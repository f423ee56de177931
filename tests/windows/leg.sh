#!/usr/bin/env bash
# A Windows leg: builds a Windows preset and runs all its tests under Wine,
# inside one Xvfb display and one wineserver kept alive for the whole run.
#
# leg.sh [--preset <preset>] [native dialogue_e2e_test]
# The preset is mingw (g++ and GNU ld) unless named, such as clang-mingw
# (clang and lld, identical code folded): a line of
# cmake/windows-toolchains.txt run under Wine. The native harnesses are
# those the preset names (build/dev's) unless the end-to-end harness is
# given, with the others beside it.
set -euo pipefail
cd "$(dirname "$0")/../.."

preset=mingw
if [ "${1:-}" = --preset ]; then
  preset=${2:?leg.sh: --preset needs a preset name}
  shift 2
fi
e2e=${1:-}
build=$PWD/build/$preset
# The leg's name in ./test.sh, from cmake/windows-toolchains.txt.
leg=$(awk -v preset="$preset" '!/^#/ && $2 == preset { print $1 }' \
  cmake/windows-toolchains.txt)
: "${leg:=$preset}"
# The prefix of the preset's build (cmake/mingw-w64-x86_64.cmake); the
# session boots it, so the configure finds it made.
export WINEPREFIX=$build/wine
# shellcheck source=wine_session.sh
. tests/windows/wine_session.sh

t0=$SECONDS
wine_session_start "$build"
t1=$SECONDS

configure=(cmake --preset "$preset")
[ -n "$e2e" ] && configure+=("-DZARNIK_DIALOGUE_E2E_TEST=$e2e")
"${configure[@]}"
cmake --build --preset "$preset"
t2=$SECONDS
shot=$build/tests/windows/message_box.png
rm -f "$shot"
# The preset runs several tests at a time; ./test.sh says how many.
ctest --preset "$preset" ${CTEST_PARALLEL_LEVEL:+-j "$CTEST_PARALLEL_LEVEL"}
t3=$SECONDS

echo "-- $leg leg: Xvfb and Wine start $((t1 - t0)) s," \
  "configure and build $((t2 - t1)) s, tests under Wine $((t3 - t2)) s"
[ -f "$shot" ] && echo "-- message box screenshot: $shot"
exit 0
