// A fuzz target with a known fault, in place of the differential one, so
// that invoke_replay's fault report can be checked: it aborts on the
// three bytes 02 1f 7e, whose nibbles all differ, and takes anything else.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 3 && data[0] == 0x02 && data[1] == 0x1f && data[2] == 0x7e) {
    std::abort();
  }
  return 0;
}
