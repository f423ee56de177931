// Test support: every type sequence over a candidate list, generated at
// compile time, and recording call targets of exactly those signatures.
#ifndef ZARNIK_TESTS_SIGNATURE_TABLE_HPP
#define ZARNIK_TESTS_SIGNATURE_TABLE_HPP

#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <zarnik/invoke.hpp>

namespace signature_table {

using zarnik::slot;
using zarnik::type_list;

// An unsigned integer type of exactly sizeof(T) bytes.
template <class T>
using same_size_unsigned =
    std::conditional_t<sizeof(T) == 4, std::uint32_t,
                       std::conditional_t<sizeof(T) == 8, std::uint64_t, void>>;

// The bits of a value, so that -0.0 and NaN payloads compare exactly. The
// bytes go through an integer of the value's own size, so the number is the
// same on either byte order: a float's bits are its 32 low bits.
template <class T>
std::uint64_t bits_of(T value) {
  static_assert(!std::is_void_v<same_size_unsigned<T>>, "not 4 or 8 bytes");
  same_size_unsigned<T> bits;
  std::memcpy(&bits, &value, sizeof value);
  return bits;
}

// The value whose bits_of is `bits` (only its sizeof(T) * 8 low bits).
template <class T>
T from_bits(std::uint64_t bits) {
  const auto narrow = static_cast<same_size_unsigned<T>>(bits);
  T value;
  std::memcpy(&value, &narrow, sizeof value);
  return value;
}

inline char text[] = "abcdefgh";

// For each argument type: a letter for traces and the distinct value that
// slot i holds, chosen to expose conversions (-0.0, NaN payloads, extremes).
template <class T>
struct probe;

template <>
struct probe<int> {
  static constexpr char code = 'i';
  static int at(std::size_t i) {
    const int values[] = {7, INT_MIN, 0, INT_MAX, -2};
    return values[i % 5];
  }
};

template <>
struct probe<float> {
  static constexpr char code = 'f';
  static float at(std::size_t i) {
    const std::uint32_t values[] = {0x3fc00000u, 0x80000000u, 0x7fc01234u,
                                    0x00000001u, 0xff800000u};
    return from_bits<float>(values[i % 5]);
  }
};

template <>
struct probe<char*> {
  static constexpr char code = 's';
  static char* at(std::size_t i) {
    char* const values[] = {text, nullptr, text + 3, text + 7, text + 1};
    return values[i % 5];
  }
};

template <>
struct probe<double> {
  static constexpr char code = 'd';
  static double at(std::size_t i) {
    const std::uint64_t values[] = {0x3ff8000000000000u, 0x8000000000000000u,
                                    0x7ff8000000001234u, 0x0000000000000001u};
    return from_bits<double>(values[i % 4]);
  }
};

template <>
struct probe<long long> {
  static constexpr char code = 'l';
  static long long at(std::size_t i) {
    const long long values[] = {LLONG_MIN, 1, LLONG_MAX, -3};
    return values[i % 4];
  }
};

// The letters of a signature's argument types, e.g. "ifs".
template <class... As>
inline constexpr char letters_of[] = {probe<As>::code..., '\0'};

// What a call target received.
struct call_trace {
  std::string signature;
  std::vector<std::uint64_t> values;
  bool operator==(const call_trace& other) const {
    return signature == other.signature && values == other.values;
  }
};

inline call_trace last_call;

// The result each target returns, distinct per argument count.
template <class R>
R result_for(std::size_t arity);
template <>
inline int result_for<int>(std::size_t arity) {
  return 1000 + static_cast<int>(arity);
}
template <>
inline float result_for<float>(std::size_t arity) {
  return from_bits<float>(0x7fc00100u + static_cast<std::uint32_t>(arity));
}
template <>
inline char* result_for<char*>(std::size_t arity) {
  return text + arity;
}
template <>
inline double result_for<double>(std::size_t arity) {
  return from_bits<double>(0x7ff8000000000100u + arity);
}
template <>
inline long long result_for<long long>(std::size_t arity) {
  return (1LL << 40) + static_cast<long long>(arity);
}

// A call target of exactly the signature R(As...).
// One function for every target's record, not one copy in each.
inline void record_call(const char* letters,
                        std::initializer_list<std::uint64_t> values) {
  last_call.signature = letters;
  last_call.values.assign(values);
}

template <class R, class... As>
R record(As... as) {
  record_call(letters_of<As...>, {bits_of(as)...});
  return result_for<R>(sizeof...(As));
}

template <class R, class... As>
zarnik::function_address record_address() {
  return reinterpret_cast<zarnik::function_address>(&record<R, As...>);
}

// Stores probe<T>::at(i) in `target` for the type whose letter is given;
// any other letter leaves the slot empty.
inline void put(slot& target, char letter, std::size_t i) {
  switch (letter) {
    case 'i':
      target = probe<int>::at(i);
      break;
    case 'f':
      target = probe<float>::at(i);
      break;
    case 's':
      target = probe<char*>::at(i);
      break;
    case 'd':
      target = probe<double>::at(i);
      break;
    case 'l':
      target = probe<long long>::at(i);
      break;
    default:
      break;
  }
}

// The bits probe<T>::at(i) has, for the type whose letter is given.
inline std::uint64_t probe_bits(char letter, std::size_t i) {
  switch (letter) {
    case 'i':
      return bits_of(probe<int>::at(i));
    case 'f':
      return bits_of(probe<float>::at(i));
    case 's':
      return bits_of(probe<char*>::at(i));
    case 'd':
      return bits_of(probe<double>::at(i));
    default:
      return bits_of(probe<long long>::at(i));
  }
}

// Fills the leading slots after `letters` and returns the trace that a
// correct call with them produces. Slot i gets probe value i + shift, so
// that a refill with another shift changes every value, not its type.
inline call_trace fill(slot* args, const std::string& letters,
                       std::size_t shift = 0) {
  call_trace expected{letters, {}};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    put(args[i], letters[i], i + shift);
    expected.values.push_back(probe_bits(letters[i], i + shift));
  }
  return expected;
}

// ---- Enumerating every sequence of length 0..MaxArity over a type list.

constexpr std::size_t power(std::size_t base, std::size_t exponent) {
  std::size_t result = 1;
  for (std::size_t i = 0; i < exponent; ++i) result *= base;
  return result;
}

template <class Candidates>
struct candidates;
template <class... Cs>
struct candidates<type_list<Cs...>> {
  static constexpr std::size_t size = sizeof...(Cs);
  template <std::size_t I>
  using nth = std::tuple_element_t<I, std::tuple<Cs...>>;
};

template <class Candidates, std::size_t MaxArity>
constexpr std::size_t sequence_count() {
  std::size_t total = 0;
  for (std::size_t k = 0; k <= MaxArity; ++k)
    total += power(candidates<Candidates>::size, k);
  return total;
}

// The I-th sequence, shorter sequences first, then in candidate order.
template <class Candidates, std::size_t I>
class sequence {
  static constexpr std::size_t base = candidates<Candidates>::size;

  static constexpr std::pair<std::size_t, std::size_t> length_and_rank() {
    std::size_t rank = I, length = 0;
    while (rank >= power(base, length)) rank -= power(base, length++);
    return {length, rank};
  }
  static constexpr std::size_t length = length_and_rank().first;
  static constexpr std::size_t rank = length_and_rank().second;

  static constexpr std::size_t digit(std::size_t position) {
    return rank / power(base, length - 1 - position) % base;
  }

  template <std::size_t... P>
  static auto make(std::index_sequence<P...>)
      -> type_list<typename candidates<Candidates>::template nth<digit(P)>...>;

 public:
  using type = decltype(make(std::make_index_sequence<length>{}));
};

template <class Candidates, class Check, std::size_t... I>
void for_each_index(Check& check, std::index_sequence<I...>) {
  (check(typename sequence<Candidates, I>::type{}), ...);
}

// Calls check(type_list<As...>{}) once for every sequence.
template <class Candidates, std::size_t MaxArity, class Check>
void for_each_sequence(Check check) {
  for_each_index<Candidates>(
      check,
      std::make_index_sequence<sequence_count<Candidates, MaxArity>()>{});
}

}  // namespace signature_table

#endif  // ZARNIK_TESTS_SIGNATURE_TABLE_HPP
