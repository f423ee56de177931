#!/usr/bin/env bash
# Builds the benchmarks with -O2 in each mode (zarnik::compiled and
# header-only), times the calls (Google Benchmark), counts their instructions
# (callgrind), measures the compile cost of a user's file in each mode and of
# the TU that instantiates all 363 signatures and the code size of
# zarnik::compiled, and prints one table per compiler: g++ and clang++ in one
# run. Then draws the instruction counts of all compilers run as one chart
# and prints the tables of docs/benchmarks.md.
#   bench/run.sh                # g++, then clang++
#   CXX=clang++ bench/run.sh    # one compiler (or a list: CXX="g++ clang++")
#   CHART=out.svg bench/run.sh  # the chart's file (docs/benchmarks.svg)
# Needs: cmake, ninja, libbenchmark-dev, libffi-dev, pkg-config, valgrind,
# python3, binutils (size).
set -euo pipefail
cd "$(dirname "$0")/.."
machine="$(nproc) CPUs, $(lscpu | sed -n 's/^Model name: *//p' | head -1)"
calls=1000
summaries=()

for cxx in ${CXX:-g++ clang++}; do
  build=${BUILD_DIR:-build/bench}-$(basename "$cxx")
  out=$build/results
  echo "== $cxx: building in $build..." >&2
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DZARNIK_BUILD_TESTS=OFF -DZARNIK_BUILD_PROGRAMS=OFF \
    -DZARNIK_BUILD_BENCHMARKS=ON >/dev/null
  cmake --build "$build" -j4 --target zarnik_benchmarks >/dev/null

  bin=$(cd "$build/bin" && pwd)
  rm -rf "$out"
  mkdir -p "$out/callgrind" "$out/header_only/callgrind"

  echo "timing the calls..." >&2
  "$bin/zarnik_time_calls" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/time.json" --benchmark_out_format=json >/dev/null
  # Header-only: only the invoker's own way differs from compiled mode.
  "$bin/zarnik_time_calls_header_only" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_filter='/invoke$' \
    --benchmark_out="$out/header_only/time.json" \
    --benchmark_out_format=json >/dev/null

  echo "counting instructions under callgrind..." >&2
  for mode in "" _header_only; do
    (cd "$out${mode:+/header_only}/callgrind" &&
      valgrind --tool=callgrind --instr-atstart=no \
        --callgrind-out-file=callgrind.out.%p \
        "$bin/zarnik_count_instructions$mode" "$calls" \
        >/dev/null 2>&1)
  done

  echo "measuring the compile cost..." >&2
  python3 bench/report.py --results "$out" --calls "$calls" --cxx "$cxx" \
    --machine "$machine" --library "$build/libzarnik_compiled.a"
  summaries+=("$out/summary.json")
  echo
done

python3 bench/chart.py --out "${CHART:-docs/benchmarks.svg}" "${summaries[@]}"
echo "chart: ${CHART:-docs/benchmarks.svg}" >&2
echo "== the tables of docs/benchmarks.md"
python3 bench/doc_tables.py "${summaries[@]}"
