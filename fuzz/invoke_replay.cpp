// Runs the differential fuzz target without libFuzzer, on any processor:
// a stream of inputs made from a fixed seed, then every file of the corpus
// folders, each through LLVMFuzzerTestOneInput.
//
//   invoke_replay <inputs> <seed> <corpus folder or file>...
//
// A fault (the target aborts on a wrong call, or the call crashes) prints
// the input in hex on standard error, then ends the run by its signal. With
// no fault, one line gives what ran and how long it took.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size);

namespace {

// The input being run, for the fault handler.
struct current_input {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  bool generated = true;
  std::uint64_t number = 0;  // of a generated input
  const char* path = "";     // of a corpus file
};
current_input current;

// Only what a signal handler may call: write() of bytes formatted here.
void write_out(const char* text, std::size_t size) {
#ifdef _WIN32
  static_cast<void>(_write(2, text, static_cast<unsigned>(size)));
#else
  // Nothing is left to do if standard error fails; glibc's fortified
  // write() must still see its result used.
  if (write(2, text, size) < 0) {
    return;
  }
#endif
}

void write_text(const char* text) {
  std::size_t size = 0;
  while (text[size] != '\0') ++size;
  write_out(text, size);
}

void write_number(std::uint64_t number) {
  char digits[20];
  std::size_t at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  write_out(digits + at, sizeof digits - at);
}

extern "C" void report_fault(int signal_number) {
  write_text("invoke_replay: fault on ");
  if (current.generated) {
    write_text("generated input ");
    write_number(current.number);
  } else {
    write_text(current.path);
  }
  write_text(", ");
  write_number(current.size);
  write_text(" bytes:\n");
  static const char hex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < current.size; ++i) {
    const char pair[2] = {hex[current.data[i] >> 4U],
                          hex[current.data[i] & 15U]};
    write_out(pair, sizeof pair);
  }
  write_text("\n");
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void run(const std::uint8_t* data, std::size_t size) {
  current.data = data;
  current.size = size;
  LLVMFuzzerTestOneInput(data, size);
}

// splitmix64: the same stream from the same seed on every processor.
class generator {
 public:
  explicit generator(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = state_ += 0x9e3779b97f4a7c15U;
    z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9U;
    z = (z ^ (z >> 27U)) * 0x94d049bb133111ebU;
    return z ^ (z >> 31U);
  }

  std::uint8_t byte() { return static_cast<std::uint8_t>(next()); }

  // One time in `n`.
  bool one_in(unsigned n) { return next() % n == 0; }

 private:
  std::uint64_t state_;
};

// Bits where values go wrong: zeros of both signs, denormals, infinities,
// quiet and signalling NaNs, the integer limits.
constexpr std::uint32_t edges[] = {
    0x00000000, 0x80000000, 0x00000001, 0x807fffff, 0x7f800000,
    0xff800000, 0x7fc00000, 0xffc00001, 0x7f800001, 0x7fbfffff,
    0xffa00000, 0x3f800000, 0xffffffff, 0x7fffffff};

void put_word(std::vector<std::uint8_t>& out, std::uint64_t word) {
  for (int shift = 56; shift >= 0; shift -= 8) {
    out.push_back(
        static_cast<std::uint8_t>(word >> static_cast<unsigned>(shift)));
  }
}

std::uint64_t value_word(generator& g) {
  if (!g.one_in(4)) return g.next();
  const std::uint64_t low = edges[g.next() % std::size(edges)];
  const std::uint64_t high = g.one_in(2) ? 0 : g.next() << 32U;
  return high | low;
}

// An input as the target reads it: result type, count, result bits, then
// six slots of a content byte and a value word. Bound types are made more
// often than chance would, so long signatures come up; some counts are a
// whole word, and some inputs end early (the target reads zeros past the
// end).
void make_input(generator& g, std::vector<std::uint8_t>& out) {
  out.clear();
  out.push_back(g.byte());
  std::uint8_t count = g.byte();
  if (!g.one_in(4)) count &= 0x7fU;
  out.push_back(count);
  if ((count & 0x80U) != 0) put_word(out, g.next());
  put_word(out, value_word(g));
  for (int slot = 0; slot < 6; ++slot) {
    out.push_back(g.one_in(2) ? static_cast<std::uint8_t>(g.next() % 3)
                              : g.byte());
    put_word(out, value_word(g));
  }
  if (g.one_in(8)) out.resize(g.next() % out.size());
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "invoke_replay: cannot read %s\n",
                 path.string().c_str());
    std::exit(2);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(
        stderr,
        "usage: invoke_replay <inputs> <seed> <corpus folder or file>...\n");
    return 2;
  }
  const std::uint64_t inputs = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t seed = std::strtoull(argv[2], nullptr, 10);

  for (int s : {SIGABRT, SIGSEGV, SIGILL, SIGFPE}) {
    std::signal(s, report_fault);
  }
#ifdef SIGBUS
  std::signal(SIGBUS, report_fault);
#endif

  // The corpus files, in a fixed order.
  std::vector<std::filesystem::path> paths;
  for (int i = 3; i < argc; ++i) {
    std::error_code error;
    if (std::filesystem::is_regular_file(argv[i], error)) {
      paths.emplace_back(argv[i]);
      continue;
    }
    const std::size_t before = paths.size();
    for (std::filesystem::directory_iterator it(argv[i], error), end;
         !error && it != end; it.increment(error)) {
      if (it->is_regular_file()) paths.push_back(it->path());
    }
    if (error || paths.size() == before) {
      std::fprintf(stderr, "invoke_replay: no corpus files in %s\n", argv[i]);
      return 2;
    }
    std::sort(paths.begin() + static_cast<std::ptrdiff_t>(before), paths.end());
  }

  const auto started = std::chrono::steady_clock::now();

  generator g(seed);
  std::vector<std::uint8_t> input;
  for (std::uint64_t n = 0; n < inputs; ++n) {
    current.number = n;
    make_input(g, input);
    run(input.data(), input.size());
  }

  current.generated = false;
  for (const auto& path : paths) {
    const std::string name = path.string();
    current.path = name.c_str();
    input = read_file(path);
    run(input.data(), input.size());
  }

  const std::chrono::duration<double> took =
      std::chrono::steady_clock::now() - started;
  std::printf(
      "invoke_replay: %llu generated inputs (seed %llu) and %llu corpus files, "
      "no fault, %.2f s\n",
      static_cast<unsigned long long>(inputs),
      static_cast<unsigned long long>(seed),
      static_cast<unsigned long long>(paths.size()), took.count());
  return 0;
}
