#!/usr/bin/env bash
# Runs clang-tidy (checks in /.clang-tidy) and cppcheck over the library, its
# compiled-mode source and the program; fails on any finding.
#   tools/static_analysis/run.sh [build folder with compile_commands.json]
# The program's sources are taken from the build's compile database; the
# header-only library is analysed through instantiate.cpp, which uses all of
# it, and through every program source that includes it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/ci}" && pwd)
database="$build/compile_commands.json"
[ -f "$database" ] || { echo "no $database: build with the ci preset first" >&2; exit 1; }
cd "$root"

# The program's own sources, as the build compiles them.
mapfile -t sources < <(python3 - "$database" "$root" <<'PY'
import json, os, sys
database, root = sys.argv[1], sys.argv[2]
dirs = ("src", "dialogue", "platform", "user32_stand_in")
seen = set()
for entry in json.load(open(database)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.split(os.sep)[0] in dirs and rel not in seen:
        seen.add(rel)
        print(rel)
PY
)
library=tools/static_analysis/instantiate.cpp
echo "static analysis: ${#sources[@]} program sources and $library"

status=0
# clang-tidy counts the warnings it hid in system headers on stderr.
tidy() { clang-tidy --quiet "$@" 2> >(grep -v ' warnings\? generated\.$' >&2); }
export -f tidy

echo "-- clang-tidy"
tidy "$library" -- -std=c++17 -I"$root" || status=1
if [ ${#sources[@]} -gt 0 ]; then
  printf '%s\n' "${sources[@]}" |
    xargs -P 4 -n 1 bash -c 'tidy --extra-arg=-std=c++17 -p "$0" "$1"' "$build" || status=1
fi

echo "-- cppcheck"
common=(--enable=warning,style,performance,portability,information
        --inline-suppr --error-exitcode=1 --quiet --std=c++17 --language=c++)
# Alone, the library's analysis is not given the system's include folders.
cppcheck "${common[@]}" --suppress=missingIncludeSystem -I"$root" "$library" ||
  status=1
if [ ${#sources[@]} -gt 0 ]; then
  cache="$build/cppcheck"
  mkdir -p "$cache"
  filters=()
  for s in "${sources[@]}"; do filters+=("--file-filter=$root/$s"); done
  cppcheck "${common[@]}" --project="$database" "${filters[@]}" \
    -j 4 --cppcheck-build-dir="$cache" || status=1
fi

[ $status -eq 0 ] && echo "static analysis: clean"
exit $status
