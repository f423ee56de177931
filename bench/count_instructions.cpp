// Runs every case and way under callgrind's client requests: instrumentation
// is on only around each measured loop, and each loop's counts are dumped
// under the name "<case>/<way>". Run with valgrind --tool=callgrind
// --instr-atstart=no; bench/run.sh divides the counts by `calls`.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <valgrind/callgrind.h>

#include "cases.hpp"

int main(int argc, char** argv) {
  const long calls = argc > 1 ? std::atol(argv[1]) : 1000;
  static bench::cases all;
  volatile double sink = 0;
  all.each([&](const char* name, bench::way w, auto call) {
    sink = sink + call();  // warm-up: lazy binding, first-touch
    CALLGRIND_START_INSTRUMENTATION;
    for (long i = 0; i < calls; ++i) {
      auto r = call();
      bench::opaque(r);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    const std::string id = std::string(name) + "/" + bench::way_name(w);
    CALLGRIND_DUMP_STATS_AT(id.c_str());
  });
  std::printf("calls %ld\n", calls);
  return 0;
}
