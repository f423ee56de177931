#!/usr/bin/env bash
# Builds the benchmarks with -O2, times the calls (Google Benchmark), counts
# their instructions (callgrind), measures the compile cost of a user's file
# in each mode and of the TU that instantiates all 363 signatures, and
# prints one table per compiler: g++ and clang++ in one run.
#   bench/run.sh                # g++, then clang++
#   CXX=clang++ bench/run.sh    # one compiler (or a list: CXX="g++ clang++")
# Needs: cmake, ninja, libbenchmark-dev, libffi-dev, pkg-config, valgrind,
# python3.
set -euo pipefail
cd "$(dirname "$0")/.."
machine="$(nproc) CPUs, $(lscpu | sed -n 's/^Model name: *//p' | head -1)"
calls=1000

for cxx in ${CXX:-g++ clang++}; do
  build=${BUILD_DIR:-build/bench}-$(basename "$cxx")
  out=$build/results
  echo "== $cxx: building in $build..." >&2
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DZARNIK_BUILD_TESTS=OFF -DZARNIK_BUILD_PROGRAMS=OFF \
    -DZARNIK_BUILD_BENCHMARKS=ON >/dev/null
  cmake --build "$build" -j4 --target zarnik_benchmarks >/dev/null

  rm -rf "$out"
  mkdir -p "$out/callgrind"

  echo "timing the calls..." >&2
  "$build/bin/zarnik_time_calls" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/time.json" --benchmark_out_format=json >/dev/null

  echo "counting instructions under callgrind..." >&2
  (cd "$out/callgrind" &&
    valgrind --tool=callgrind --instr-atstart=no \
      --callgrind-out-file=callgrind.out.%p \
      "$PWD/../../bin/zarnik_count_instructions" "$calls" >/dev/null 2>&1)

  echo "measuring the compile cost..." >&2
  python3 bench/report.py --results "$out" --calls "$calls" --cxx "$cxx" \
    --machine "$machine"
  echo
done
