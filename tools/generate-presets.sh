#!/usr/bin/env bash
# Writes the presets that CMakePresets.json includes from the tables of
# targets: cmake/CrossLinuxPresets.json from cmake/cross-linux.txt (for each
# processor a configure, build, test and workflow preset named by its triple,
# inheriting cross-linux for full legs or cross-linux-library for library
# legs) and cmake/WindowsPresets.json from cmake/windows-toolchains.txt (for
# each toolchain the same presets named by its preset, inheriting
# windows-wine or windows-build, and for those run under Wine a package
# preset and step). Each file defines the presets it inherits from: a preset
# can inherit only from presets of its own file or those it includes.
#
#   tools/generate-presets.sh           write the files
#   tools/generate-presets.sh --check   fail, with the difference, when a
#                                       committed file is not what it writes
set -euo pipefail
# Replacement texts are taken as they stand (bash 5.2 would read \\ and &).
shopt -u patsub_replacement 2>/dev/null || true
cd "$(dirname "$0")/.."
cross_table=cmake/cross-linux.txt
cross_out=cmake/CrossLinuxPresets.json
windows_table=cmake/windows-toolchains.txt
windows_out=cmake/WindowsPresets.json
# The native build whose harnesses the full cross legs and the Windows legs
# run against their program: the dev preset's.
# shellcheck disable=SC2016 # a preset macro, expanded by CMake
native_harness='${sourceDir}/build/dev/bin/dialogue_e2e_test'
# Tests side by side under Wine, where a preset cannot say "one per
# processor"; ./test.sh gives its own count.
wine_test_jobs=8

rows() { grep -v -e '^#' -e '^[[:space:]]*$' "$1"; }

# fill <template> <name>=<value>...: the template with each @NAME@ replaced.
fill() {
  local text=$1 pair
  shift
  for pair in "$@"; do
    text=${text//@${pair%%=*}@/${pair#*=}}
  done
  printf '%s' "$text"
}

# One preset kind's array for the cross table: <template> once per line,
# with @TRIPLE@, @QEMU@, @BASE@ (the preset inherited) and @NAME@ (the
# display name) filled in.
entries() { # entries <template>
  local triple qemu leg abi base name first=1
  while read -r triple qemu leg abi; do
    case $leg in
      full) base=cross-linux name="$abi, tests under $qemu" ;;
      library) base=cross-linux-library name="$abi: the library's tests under $qemu" ;;
      *) echo "$cross_table: $triple: leg '$leg' is neither full nor library" >&2; exit 1 ;;
    esac
    [ $first = 1 ] || printf ',\n'
    first=0
    fill "$1" TRIPLE="$triple" QEMU="$qemu" BASE="$base" NAME="$name"
  done < <(rows "$cross_table")
  printf '\n'
}

# One preset kind's array for the Windows table: <wine template> or <build
# template> once per line, by what runs, with @PRESET@, @TOOLCHAIN@,
# @FILTER@ (the tests, as a test preset's filter member, or nothing) and
# @NAME@ filled in; <only> wine limits it to the lines run under Wine.
windows_entries() { # windows_entries <wine template> <build template> [wine]
  local leg preset toolchain runs tests name template
  local filter first=1
  while read -r leg preset toolchain runs tests _ _ name; do
    case $runs in
      wine) template=$1 ;;
      build) template=$2 ;;
      *) echo "$windows_table: $leg: runs '$runs' is neither wine nor build" >&2; exit 1 ;;
    esac
    [ "${3:-}" != wine ] || [ "$runs" = wine ] || continue
    filter=""
    if [ "$tests" != - ]; then
      filter=$(printf ',\n      "filter": {\n        "include": {\n          "name": "%s"\n        }\n      }' \
        "$(sed 's/\\/\\\\/g' <<<"$tests")")
    fi
    [ $first = 1 ] || printf ',\n'
    first=0
    fill "$template" PRESET="$preset" TOOLCHAIN="$toolchain" FILTER="$filter" NAME="$name"
  done < <(rows "$windows_table")
  printf '\n'
}

generate_cross() {
  sed "s|@HARNESS@|$native_harness|" <<'HEAD'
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
        "ZARNIK_BUILD_BENCHMARKS": "OFF",
        "ZARNIK_DIALOGUE_E2E_TEST": "@HARNESS@"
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
        "ZARNIK_BUILD_COMPILED": "OFF",
        "ZARNIK_DIALOGUE_E2E_TEST": ""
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

generate_windows() {
  cat <<HEAD
{
  "version": 6,
  "configurePresets": [
    {
      "name": "windows-wine",
      "hidden": true,
      "description": "Every test under Wine, in a prefix of the build's own; the dialogue's harnesses of the native build run against the Windows program.",
      "generator": "Ninja",
      "binaryDir": "\${sourceDir}/build/\${presetName}",
      "cacheVariables": {
        "CMAKE_BUILD_TYPE": "Release",
        "ZARNIK_WARNINGS_AS_ERRORS": "ON",
        "ZARNIK_DIALOGUE_E2E_TEST": "$native_harness"
      }
    },
    {
      "name": "windows-build",
      "hidden": true,
      "inherits": "windows-wine",
      "description": "The library and its tests built, not run: nothing here runs the target's programs. The call dialogue is not built.",
      "cacheVariables": {
        "ZARNIK_BUILD_PROGRAMS": "OFF",
        "ZARNIK_DIALOGUE_E2E_TEST": ""
      }
    },
HEAD
  # shellcheck disable=SC2016 # a preset macro, expanded by CMake
  local configure='    {
      "name": "@PRESET@",
      "inherits": "@BASE@",
      "displayName": "@NAME@",
      "toolchainFile": "${sourceDir}/cmake/@TOOLCHAIN@"
    }'
  windows_entries "$(fill "$configure" BASE=windows-wine)" \
    "$(fill "$configure" BASE=windows-build)"
  printf '  ],\n  "buildPresets": [\n'
  local build='    {
      "name": "@PRESET@",
      "configurePreset": "@PRESET@"
    }'
  windows_entries "$build" "$build"
  sed "s|@JOBS@|$wine_test_jobs|" <<'HEAD'
  ],
  "testPresets": [
    {
      "name": "windows-build",
      "hidden": true,
      "output": {
        "outputOnFailure": true
      },
      "execution": {
        "noTestsAction": "error"
      },
      "filter": {
        "exclude": {
          "name": "^package\\."
        }
      }
    },
    {
      "name": "windows-wine",
      "hidden": true,
      "inherits": "windows-build",
      "description": "Tests side by side: under Wine they mostly wait. Those that use the X display take it in turn (RESOURCE_LOCK x_display_1, x_display_2).",
      "execution": {
        "jobs": @JOBS@
      }
    },
HEAD
  local test='    {
      "name": "@PRESET@",
      "inherits": "@BASE@",
      "configurePreset": "@PRESET@"@FILTER@
    }'
  windows_entries "$(fill "$test" BASE=windows-wine)" \
    "$(fill "$test" BASE=windows-build)"
  printf '  ],\n  "packagePresets": [\n'
  windows_entries "$build" "" wine
  printf '  ],\n  "workflowPresets": [\n'
  local steps='    {
      "name": "@PRESET@",
      "steps": [
        {
          "type": "configure",
          "name": "@PRESET@"
        },
        {
          "type": "build",
          "name": "@PRESET@"
        },
        {
          "type": "test",
          "name": "@PRESET@"
        }@PACKAGE@
      ]
    }'
  windows_entries "$(fill "$steps" PACKAGE=',
        {
          "type": "package",
          "name": "@PRESET@"
        }')" "$(fill "$steps" PACKAGE=)"
  printf '  ]\n}\n'
}

# check <generator> <file> <table>: fails, with the difference, when the
# committed file is not what the generator writes.
check() {
  if ! "$1" | diff -u "$2" -; then
    echo "$2 is not what tools/generate-presets.sh writes from $3;" \
      "run it and commit the result" >&2
    return 1
  fi
}

case ${1:-} in
  --check)
    status=0
    check generate_cross "$cross_out" "$cross_table" || status=1
    check generate_windows "$windows_out" "$windows_table" || status=1
    exit "$status"
    ;;
  "")
    generate_cross >"$cross_out"
    generate_windows >"$windows_out"
    ;;
  *)
    echo "usage: tools/generate-presets.sh [--check]" >&2
    exit 2
    ;;
esac
