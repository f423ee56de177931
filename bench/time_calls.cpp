// Times every case and way with Google Benchmark.
#include <string>

#include <benchmark/benchmark.h>

#include "cases.hpp"

int main(int argc, char** argv) {
  // The registered closures refer to these cases and run only in RunSpecifiedBenchmarks, after
  // each() has returned, so the cases must live until then.
  static bench::cases all;
  all.each([](const char* name, bench::way w, auto call) {
    const std::string id = std::string(name) + "/" + bench::way_name(w);
    benchmark::RegisterBenchmark(id.c_str(), [call](benchmark::State& state) {
      for (auto _ : state) {
        benchmark::DoNotOptimize(call());
      }
    });
  });
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows; any argument left is an error.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
