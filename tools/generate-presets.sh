#!/usr/bin/env bash
# Writes cmake/CrossLinuxPresets.json, which CMakePresets.json includes: for
# each processor of cmake/cross-linux.txt a configure, build, test and
# workflow preset named by its triple, inheriting cross-linux (full legs)
# or cross-linux-library (library legs), which this file defines too: a
# preset can inherit only from presets of its own file or those it includes.
#
#   tools/generate-presets.sh           write the file
#   tools/generate-presets.sh --check   fail, with the difference, when the
#                                       committed file is not what it writes
set -euo pipefail
cd "$(dirname "$0")/.."
table=cmake/cross-linux.txt
out=cmake/CrossLinuxPresets.json

# One preset kind's array: <template> once per line of the table, with
# @TRIPLE@, @QEMU@, @BASE@ (the preset inherited) and @NAME@ (the display
# name) filled in.
entries() { # entries <template>
  local triple qemu leg abi base name entry first=1
  while read -r triple qemu leg abi; do
    case $leg in
      full) base=cross-linux name="$abi, tests under $qemu" ;;
      library) base=cross-linux-library name="$abi: the library's tests under $qemu" ;;
      *) echo "$table: $triple: leg '$leg' is neither full nor library" >&2; exit 1 ;;
    esac
    [ $first = 1 ] || printf ',\n'
    first=0
    entry=${1//@TRIPLE@/$triple}
    entry=${entry//@QEMU@/$qemu}
    entry=${entry//@BASE@/$base}
    printf '%s' "${entry//@NAME@/$name}"
  done < <(grep -v -e '^#' -e '^[[:space:]]*$' "$table")
  printf '\n'
}

generate() {
  cat <<'HEAD'
{
  "version": 6,
  "configurePresets": [
    {
      "name": "cross-linux",
      "hidden": true,
      "displayName": "Linux cross build, tests under qemu-user",
      "description": "-O2 as the native build, without debug information: optimised code is where the calling conventions show, and debug information is most of the cost of the translation units that instantiate every signature.",
      "generator": "Ninja",
      "binaryDir": "${sourceDir}/build/${presetName}",
      "toolchainFile": "${sourceDir}/cmake/linux-gnu-cross.cmake",
      "cacheVariables": {
        "CMAKE_BUILD_TYPE": "Release",
        "CMAKE_CXX_FLAGS_RELEASE": "-O2 -DNDEBUG",
        "ZARNIK_WARNINGS_AS_ERRORS": "ON",
        "ZARNIK_BUILD_BENCHMARKS": "OFF"
      }
    },
    {
      "name": "cross-linux-library",
      "hidden": true,
      "inherits": "cross-linux",
      "displayName": "Linux cross build of the library and its tests, tests under qemu-user",
      "description": "The library's own tests only, header-only (every signature, the variant, the walk rules, no allocation, the compile-fail cases, tag folding, tags across shared libraries, strict warnings): no call dialogue, loader or stand-in, and no compiled mode, which the full cross builds test.",
      "cacheVariables": {
        "ZARNIK_BUILD_PROGRAMS": "OFF",
        "ZARNIK_BUILD_COMPILED": "OFF"
      }
    },
HEAD
  entries '    {
      "name": "@TRIPLE@",
      "inherits": "@BASE@",
      "displayName": "@NAME@",
      "cacheVariables": {
        "ZARNIK_CROSS_TRIPLE": "@TRIPLE@",
        "ZARNIK_QEMU": "@QEMU@"
      }
    }'
  printf '  ],\n  "buildPresets": [\n'
  entries '    {
      "name": "@TRIPLE@",
      "configurePreset": "@TRIPLE@"
    }'
  cat <<'HEAD'
  ],
  "testPresets": [
    {
      "name": "cross-linux",
      "hidden": true,
      "output": {
        "outputOnFailure": true
      },
      "execution": {
        "noTestsAction": "error"
      }
    },
HEAD
  entries '    {
      "name": "@TRIPLE@",
      "inherits": "cross-linux",
      "configurePreset": "@TRIPLE@"
    }'
  printf '  ],\n  "workflowPresets": [\n'
  entries '    {
      "name": "@TRIPLE@",
      "steps": [
        {
          "type": "configure",
          "name": "@TRIPLE@"
        },
        {
          "type": "build",
          "name": "@TRIPLE@"
        },
        {
          "type": "test",
          "name": "@TRIPLE@"
        }
      ]
    }'
  printf '  ]\n}\n'
}

case ${1:-} in
  --check)
    if ! generate | diff -u "$out" -; then
      echo "$out is not what tools/generate-presets.sh writes from $table;" \
        "run it and commit the result" >&2
      exit 1
    fi
    ;;
  "") generate >"$out" ;;
  *)
    echo "usage: tools/generate-presets.sh [--check]" >&2
    exit 2
    ;;
esac
