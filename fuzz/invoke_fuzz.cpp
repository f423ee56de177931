// Differential fuzz target for the dynamic invoker.
//
// The input decides the result type, `count` and the contents of six slots
// (empty, int, float, char*, or a type the invoker does not bind). A plain
// reference walk written here picks the signature the slots should select;
// the call goes to the recording function of exactly that signature, which
// stores what it received. The invoker must reach it once, with the same
// values, and hand back its result unchanged. Were a different thunk chosen,
// the recorded values would differ, and clang's -fsanitize=function reports
// the call through a pointer of the wrong type.
//
// A pointer keeps as many bits of its input word as the platform's pointer
// has; a float is compared under the platform's rules (float_rules.hpp),
// which change only what an FPU that quiets signalling NaNs does to it.
// The same entry point runs under libFuzzer and under invoke_replay.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

// Slots of types the invoker does not bind end the walk before `count` on
// purpose here: that is the unchecked contract this target compares, so a
// build with checked mode on does not check it.
#undef ZARNIK_ASSERTIONS
#include <zarnik/zarnik.hpp>

#include "float_rules.hpp"

namespace {

// Argument type codes, in the invoker's test order.
enum code : unsigned { int_code = 0, float_code = 1, pointer_code = 2 };

template <unsigned C>
using type_of =
    std::conditional_t<C == int_code, int,
                       std::conditional_t<C == float_code, float, char*>>;

constexpr std::size_t max_arity = 4;

// Signatures are numbered by arity, then as base-3 numbers over the codes:
// () is 0, (int) 1, (float) 2, (char*) 3, (int, int) 4, ...
constexpr std::array<std::size_t, max_arity + 2> first_index{0,  1,  4,
                                                             13, 40, 121};
constexpr std::size_t signatures = first_index[max_arity + 1];

constexpr std::size_t arity_of(std::size_t index) {
  std::size_t k = 0;
  while (first_index[k + 1] <= index) ++k;
  return k;
}

constexpr unsigned code_of(std::size_t index, std::size_t position) {
  const std::size_t k = arity_of(index);
  std::size_t rest = index - first_index[k];
  for (std::size_t i = position + 1; i < k; ++i) rest /= 3;
  return static_cast<unsigned>(rest % 3);
}

template <class T>
std::uint64_t bits_of(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<std::uintptr_t>(value);
  } else {
    std::uint32_t out = 0;
    static_assert(sizeof(T) == sizeof out);
    std::memcpy(&out, &value, sizeof out);
    return out;
  }
}

template <class T>
T from_bits(std::uint64_t bits) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(static_cast<std::uintptr_t>(bits));
  } else {
    T out{};
    const auto low = static_cast<std::uint32_t>(bits);
    std::memcpy(&out, &low, sizeof out);
    return out;
  }
}

// What the last recording function received.
struct record {
  unsigned calls = 0;
  std::size_t signature = 0;
  std::array<std::uint64_t, max_arity> values{};
};

record last;
std::uint64_t result_bits = 0;  // what the recording functions return

template <class R, std::size_t Index,
          class Positions = std::make_index_sequence<arity_of(Index)>>
struct recorder;

template <class R, std::size_t Index, std::size_t... I>
struct recorder<R, Index, std::index_sequence<I...>> {
  static R function(type_of<code_of(Index, I)>... arguments) {
    ++last.calls;
    last.signature = Index;
    last.values = {};
    std::size_t at = 0;
    ((last.values[at++] = bits_of(arguments)), ...);
    return from_bits<R>(result_bits);
  }
};

template <class R, std::size_t... Index>
std::array<zarnik::function_address, signatures> make_table(
    std::index_sequence<Index...>) {
  return {reinterpret_cast<zarnik::function_address>(
      &recorder<R, Index>::function)...};
}

// The recording function of every signature, for result type R.
template <class R>
const std::array<zarnik::function_address, signatures>& table() {
  static const auto functions =
      make_table<R>(std::make_index_sequence<signatures>{});
  return functions;
}

// Reads the input front to back; past its end every byte is zero.
class reader {
 public:
  reader(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size) {}

  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

  std::uint64_t word() {
    std::uint64_t out = 0;
    for (int i = 0; i < 8; ++i) out = out << 8U | byte();
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Slot contents: the three bound types, then types that end the walk.
enum content : unsigned {
  holds_int,
  holds_float,
  holds_pointer,
  holds_nothing,
  holds_unsigned,
  holds_double,
  holds_const_pointer,
  holds_long,
  contents
};

constexpr std::size_t slot_count = 6;

void fail(const char* what) {
  std::fprintf(stderr, "invoke_fuzz: %s\n", what);
  std::abort();
}

template <class R>
void check(zarnik::slot* slots, std::size_t count,
           const std::array<content, slot_count>& contents_of,
           const std::array<std::uint64_t, slot_count>& values) {
  // The reference walk: leading slots holding int, float or char*, at most
  // `count` of them and at most four.
  std::size_t k = 0;
  std::size_t offset = 0;
  while (k < max_arity && k < count && contents_of[k] <= holds_pointer) {
    offset = offset * 3 + contents_of[k];
    ++k;
  }
  const std::size_t signature = first_index[k] + offset;

  std::array<std::uint64_t, max_arity> expected{};
  for (std::size_t i = 0; i < k; ++i) {
    expected[i] = contents_of[i] == holds_pointer
                      ? static_cast<std::uintptr_t>(values[i])
                      : static_cast<std::uint32_t>(values[i]);
  }
  // Whether the recorded arguments are the expected ones: exactly, each
  // float as a copy may have delivered it.
  const auto received = [&] {
    for (std::size_t i = 0; i < max_arity; ++i) {
      const bool same = i < k && contents_of[i] == holds_float
                            ? platform_rules::copied_float(
                                  static_cast<std::uint32_t>(expected[i]),
                                  static_cast<std::uint32_t>(last.values[i]))
                            : last.values[i] == expected[i];
      if (!same) return false;
    }
    return true;
  };

  const auto target = table<R>()[signature];

  last = record{};
  const R result = zarnik::invoke<R>(slots, target, count);
  if (last.calls != 1) fail("invoke<R> did not call the target once");
  if (last.signature != signature) fail("wrong signature called");
  if (!received()) fail("wrong argument values");
  std::uint64_t returned = std::is_pointer_v<R>
                               ? static_cast<std::uintptr_t>(result_bits)
                               : static_cast<std::uint32_t>(result_bits);
  if constexpr (std::is_same_v<R, float>) {
    returned =
        platform_rules::returned_float(static_cast<std::uint32_t>(returned));
  }
  if (bits_of(result) != returned) fail("result changed on its way back");

  // The record's own view: one bound slot per cursor step.
  last = record{};
  zarnik::caller<R> c(target, count);
  static_cast<void>(c.call(slots));
  if (last.calls != 1 || !received()) fail("caller::call");
  using parts = zarnik::detail::caller_access;
  if (parts::cursor(c) != k) fail("cursor is not the number of bound slots");
  if (parts::count(c) != count || parts::function(c) != target) {
    fail("record changed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  reader in(data, size);
  const unsigned result_type = in.byte() % 3;
  const std::uint8_t count_byte = in.byte();
  const std::size_t count = (count_byte & 0x80U) != 0
                                ? static_cast<std::size_t>(in.word())
                                : count_byte & 0x07U;
  result_bits = in.word();

  std::array<zarnik::slot, slot_count> slots;
  std::array<content, slot_count> contents_of{};
  std::array<std::uint64_t, slot_count> values{};
  for (std::size_t i = 0; i < slot_count; ++i) {
    contents_of[i] = static_cast<content>(in.byte() % contents);
    values[i] = in.word();
    zarnik::slot& s = slots[i];
    const std::uint64_t v = values[i];
    switch (contents_of[i]) {
      case holds_int:
        s = from_bits<int>(v);
        break;
      case holds_float:
        s = from_bits<float>(v);
        break;
      case holds_pointer:
        s = from_bits<char*>(v);
        break;
      case holds_nothing:
        break;
      case holds_unsigned:
        s = static_cast<unsigned>(v);
        break;
      case holds_double:
        s = static_cast<double>(v);
        break;
      case holds_const_pointer:
        s = from_bits<const char*>(v);
        break;
      case holds_long:
        s = static_cast<long>(v);
        break;
      case contents:
        break;
    }
  }

  switch (result_type) {
    case 0:
      check<int>(slots.data(), count, contents_of, values);
      break;
    case 1:
      check<float>(slots.data(), count, contents_of, values);
      break;
    default:
      check<char*>(slots.data(), count, contents_of, values);
      break;
  }
  return 0;
}
