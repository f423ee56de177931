// The in-place variant: type tags, value fidelity, placement and life cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <zarnik/mutant.hpp>

#include "platform_rules.hpp"

namespace {

using slot = zarnik::mutant<8, 8>;

std::uint32_t bits_of(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float float_from(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Which of the system's three types the slot claims to hold, as a word.
std::string held_types(const slot& s) {
  std::string held;
  if (s.is<int>()) held += "int ";
  if (s.is<float>()) held += "float ";
  if (s.is<char*>()) held += "char* ";
  return held;
}

TEST(MutantTag, EmptyHoldsNoType) {
  const slot s;
  EXPECT_EQ(held_types(s), "");
}

TEST(MutantTag, EachSystemTypeTestsAsItselfOnly) {
  // The three hooks do the same thing (nothing); their tags must still differ.
  char text[] = "x";
  slot s;
  s = 5;
  EXPECT_EQ(held_types(s), "int ");
  s = 2.5f;
  EXPECT_EQ(held_types(s), "float ");
  s = static_cast<char*>(text);
  EXPECT_EQ(held_types(s), "char* ");
  s = -1;
  EXPECT_EQ(held_types(s), "int ");
}

TEST(MutantTag, ConstAndReferenceArgumentsStoreThePlainType) {
  const int answer = 42;
  const int& ref = answer;
  slot s;
  s = ref;
  EXPECT_TRUE(s.is<int>());
  EXPECT_TRUE(s.is<const int>());
  EXPECT_EQ(s.get<int>(), 42);
}

TEST(MutantValue, IntRoundTrips) {
  slot s;
  for (int value : {0, -1, 7, INT32_MAX, INT32_MIN}) {
    s = value;
    EXPECT_EQ(s.get<int>(), value);
  }
}

// Reads a slot's float as the result of a call the compiler cannot see
// through, so the value takes the platform's float return path.
float (*volatile read_float)(const slot&) = [](const slot& s) {
  return s.get<float>();
};

TEST(MutantValue, FloatRoundTripsBitForBit) {
  const std::uint32_t patterns[] = {
      0x3fc00000u,  // 1.5
      0x80000000u,  // negative zero
      0x7fc01234u,  // quiet NaN with a payload
      0x7fa00001u,  // signalling NaN
      0x00000001u,  // smallest denormal
      0xff800000u,  // negative infinity
  };
  slot s;
  for (std::uint32_t bits : patterns) {
    s = float_from(bits);
    // Exact, but where a float result comes back in a register of an FPU
    // that quiets signalling NaNs.
    EXPECT_EQ(bits_of(read_float(s)), platform_rules::returned_float(bits))
        << std::hex << bits;
  }
}

TEST(MutantValue, PointerIsHeldAsTheSameAddress) {
  char text[] = "Hello";
  slot s;
  s = static_cast<char*>(text);
  EXPECT_EQ(s.get<char*>(), text);
  // Overwriting and destroying leave the characters alone.
  s = 1;
  EXPECT_STREQ(text, "Hello");
}

TEST(MutantValue, NullPointerIsAHeldValue) {
  slot s;
  s = static_cast<char*>(nullptr);
  EXPECT_TRUE(s.is<char*>());
  EXPECT_EQ(s.get<char*>(), nullptr);
}

TEST(MutantGetIf, PointsAtTheHeldValueOfThatTypeOnly) {
  char text[] = "x";
  slot s;
  EXPECT_EQ(s.get_if<int>(), nullptr);  // empty
  EXPECT_EQ(s.get_if<char*>(), nullptr);
  s = 5;
  int* held = s.get_if<int>();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(*held, 5);
  *held = 6;  // writes the held value itself
  EXPECT_EQ(s.get<int>(), 6);
  EXPECT_EQ(s.get_if<float>(), nullptr);
  EXPECT_EQ(s.get_if<char*>(), nullptr);
  s = static_cast<char*>(text);
  EXPECT_EQ(s.get_if<int>(), nullptr);
  ASSERT_NE(s.get_if<char*>(), nullptr);
  EXPECT_EQ(*s.get_if<char*>(), text);
  s.reset();
  EXPECT_EQ(s.get_if<char*>(), nullptr);
}

TEST(MutantGetIf, ConstMutantAndConstTypeGiveAPointerToConst) {
  slot s;
  s = 2.5f;
  const slot& view = s;
  static_assert(std::is_same_v<decltype(view.get_if<float>()), const float*>);
  static_assert(
      std::is_same_v<decltype(s.get_if<const float>()), const float*>);
  static_assert(std::is_same_v<decltype(s.get_if<float>()), float*>);
  static_assert(noexcept(view.get_if<float>()));
  EXPECT_EQ(view.get_if<float>(), s.get_if<float>());
  EXPECT_EQ(s.get_if<const float>(), s.get_if<float>());
  EXPECT_EQ(view.get_if<int>(), nullptr);
  ASSERT_NE(view.get_if<float>(), nullptr);
  EXPECT_EQ(*view.get_if<float>(), 2.5f);
}

// Counts what a mutant does to a held class value.
struct tally {
  int copies = 0;
  int moves = 0;
  int assignments = 0;
  int destructions = 0;
  const void* built_at = nullptr;
};

// Fits mutant<8, 8>: one pointer to its tally.
struct tracer {
  tally* log;

  explicit tracer(tally& t) : log(&t) { log->built_at = this; }
  tracer(const tracer& other) : log(other.log) {
    ++log->copies;
    log->built_at = this;
  }
  tracer(tracer&& other) noexcept : log(other.log) {
    ++log->moves;
    log->built_at = this;
  }
  tracer& operator=(const tracer&) {
    ++log->assignments;
    return *this;
  }
  tracer& operator=(tracer&&) noexcept {
    ++log->assignments;
    return *this;
  }
  ~tracer() { ++log->destructions; }
};

TEST(MutantLifeCycle, LvalueIsCopiedOnceRvalueMovedOnce) {
  tally t;
  tracer original(t);
  {
    slot copied(original);
    EXPECT_EQ(t.copies, 1);
    EXPECT_EQ(t.moves, 0);
    EXPECT_TRUE(copied.is<tracer>());
  }
  {
    slot moved(std::move(original));
    EXPECT_EQ(t.copies, 1);
    EXPECT_EQ(t.moves, 1);
  }
  EXPECT_EQ(t.destructions, 2);
}

TEST(MutantLifeCycle, SameTypeAssignmentOnlyAssigns) {
  tally t;
  tracer value(t);
  slot s(value);
  const tally before = t;
  s = value;
  s = std::move(value);
  EXPECT_EQ(t.assignments, before.assignments + 2);
  EXPECT_EQ(t.copies, before.copies);
  EXPECT_EQ(t.moves, before.moves);
  EXPECT_EQ(t.destructions, before.destructions);
  EXPECT_TRUE(s.is<tracer>());
}

TEST(MutantLifeCycle, AnotherTypeDestroysTheOldValueOnce) {
  tally t;
  tracer value(t);
  slot s(value);
  s = 3;
  EXPECT_EQ(t.destructions, 1);
  EXPECT_TRUE(s.is<int>());
  EXPECT_FALSE(s.is<tracer>());
  s = 4;  // no hook of the old type runs again
  EXPECT_EQ(t.destructions, 1);
}

TEST(MutantLifeCycle, DestructionDestroysOnce) {
  tally t;
  {
    tracer value(t);
    slot s(value);
  }
  EXPECT_EQ(t.destructions, 2);  // the slot's copy and the original
}

TEST(MutantGetIf, ReachesAHeldClassValueWithoutACopy) {
  tally t;
  slot s(tracer{t});
  const tally before = t;
  tracer* held = s.get_if<tracer>();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(static_cast<const void*>(held), t.built_at);
  EXPECT_EQ(held->log, &t);
  EXPECT_EQ(t.copies, before.copies);
  EXPECT_EQ(t.moves, before.moves);
  EXPECT_EQ(t.destructions, before.destructions);
}

TEST(MutantLifeCycle, HasValueTellsHeldFromEmpty) {
  tally t;
  slot s;
  EXPECT_FALSE(s.has_value());
  s = static_cast<char*>(nullptr);  // a null pointer is a value too
  EXPECT_TRUE(s.has_value());
  s = tracer(t);
  EXPECT_TRUE(s.has_value());
  s.reset();
  EXPECT_FALSE(s.has_value());
}

TEST(MutantLifeCycle, ResetDestroysOnceAndLeavesTheMutantEmpty) {
  tally t;
  {
    slot s(tracer{t});
    const int before = t.destructions;  // the temporary's
    s.reset();
    EXPECT_EQ(t.destructions, before + 1);
    EXPECT_EQ(held_types(s), "");
    EXPECT_FALSE(s.is<tracer>());
    s.reset();  // empty: nothing runs
    EXPECT_EQ(t.destructions, before + 1);
    // The emptied slot takes a new value as a fresh one does.
    s = 7;
    EXPECT_TRUE(s.is<int>());
    EXPECT_EQ(s.get<int>(), 7);
    s.reset();
    s = tracer(t);
    EXPECT_TRUE(s.is<tracer>());
    s.reset();
    EXPECT_EQ(t.destructions, before + 3);  // the second temporary, its copy
  }
  // The destructor of the emptied slot ran no hook.
  EXPECT_EQ(t.destructions, 4);
  EXPECT_EQ(t.copies, 0);
}

static_assert(noexcept(std::declval<slot&>().reset()));
static_assert(noexcept(std::declval<const slot&>().has_value()));

// Fits mutant<8, 8> but cannot be assigned: its one member is const.
struct const_tracer {
  tally* const log;

  explicit const_tracer(tally& t) : log(&t) {}
  const_tracer(const const_tracer& other) : log(other.log) { ++log->copies; }
  const_tracer(const_tracer&& other) noexcept : log(other.log) { ++log->moves; }
  const_tracer& operator=(const const_tracer&) = delete;
  ~const_tracer() { ++log->destructions; }
};

TEST(MutantLifeCycle, SameTypeWithoutAssignmentIsRebuiltInPlace) {
  tally t;
  const_tracer value(t);
  slot s(value);
  const tally before = t;
  s = value;             // copy: the held one ends, a copy is built
  s = std::move(value);  // move: the held one ends, a move is built
  EXPECT_EQ(t.destructions, before.destructions + 2);
  EXPECT_EQ(t.copies, before.copies + 1);
  EXPECT_EQ(t.moves, before.moves + 1);
  EXPECT_TRUE(s.is<const_tracer>());
  EXPECT_EQ(s.get<const_tracer>().log, &t);
}

TEST(MutantLifeCycle, LambdaIsAssignedAndCalled) {
  int calls = 0;
  const auto count_call = [&calls] { return ++calls; };
  slot s;
  s = count_call;
  s = count_call;  // a closure has no copy assignment
  EXPECT_TRUE(s.is<decltype(count_call)>());
  EXPECT_EQ(s.get<decltype(count_call)>()(), 1);
  EXPECT_EQ(calls, 1);
}

// What a slot can hold is what overload resolution sees.
static_assert(std::is_constructible_v<slot, int>);
static_assert(std::is_assignable_v<slot&, char*>);
static_assert(std::is_assignable_v<slot&, const const_tracer&>);
static_assert(!std::is_constructible_v<slot, std::string>, "too large");
static_assert(!std::is_assignable_v<slot&, std::string>, "too large");
static_assert(!std::is_constructible_v<slot, const char (&)[6]>, "array");
static_assert(!std::is_assignable_v<slot&, const char (&)[6]>, "array");
// long double is wider than 8 bytes on most targets, but as wide as double
// on some (32-bit ARM, 32-bit MIPS, PA-RISC): held exactly where it fits.
static_assert(std::is_convertible_v<long double, slot> ==
                  (sizeof(long double) <= 8 && alignof(long double) <= 8),
              "long double is held exactly where it fits");
static_assert(!std::is_constructible_v<slot, slot&>, "not copyable");

// Beside an overload for a type a slot cannot hold, a call is not ambiguous.
int overload(const slot&) { return 1; }
int overload(const std::string&) { return 2; }

TEST(MutantOverloads, TypesASlotCannotHoldGoElsewhere) {
  EXPECT_EQ(overload(std::string("text")), 2);
  EXPECT_EQ(overload(3), 1);
}

// The first address at or after `address` that is a multiple of `alignment`.
std::uintptr_t aligned_up(const void* address, std::size_t alignment) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  return (at + alignment - 1) / alignment * alignment;
}

// A slot is aligned as its pointers are: to 8 on 64-bit targets, where the
// value lives at the object's own address, but only to 4 on 32-bit ones.
TEST(MutantLayout, ValueLivesAtTheObjectsFirstEightAlignedByte) {
  for (std::size_t offset = 0; offset < 8; offset += alignof(slot)) {
    alignas(8) unsigned char raw[sizeof(slot) + 8];
    auto* object = ::new (raw + offset) slot;
    tally t;
    tracer value(t);
    *object = value;
    const auto built = reinterpret_cast<std::uintptr_t>(t.built_at);
    EXPECT_EQ(built, aligned_up(object, 8)) << "offset " << offset;
    if (offset == 0) {
      EXPECT_EQ(t.built_at, static_cast<const void*>(object));
    }
    object->~slot();
  }
}

// Needs A = 16, more than the mutant's own alignment (8, or 4 on 32-bit
// targets).
struct alignas(16) wide_tracer {
  tally* log;
  explicit wide_tracer(tally& t) : log(&t) {}
  wide_tracer(const wide_tracer& other) : log(other.log) {
    log->built_at = this;
  }
  wide_tracer& operator=(const wide_tracer&) = default;
  ~wide_tracer() { ++log->destructions; }
};

TEST(MutantLayout, OverAlignedValueIsBuiltAtTheNextAlignedByte) {
  using wide = zarnik::mutant<16, 16>;
  static_assert(alignof(wide) < 16, "the test needs a less aligned object");
  // Every place the object can have within 16 bytes.
  for (std::size_t offset = 0; offset < 16; offset += alignof(wide)) {
    alignas(16) unsigned char raw[sizeof(wide) + 16];
    auto* object = ::new (raw + offset) wide;
    tally t;
    *object = wide_tracer(t);
    const auto start = reinterpret_cast<std::uintptr_t>(object);
    const auto built = reinterpret_cast<std::uintptr_t>(t.built_at);
    EXPECT_EQ(built % 16, 0u) << "offset " << offset;
    EXPECT_EQ(built - start, (16 - offset) % 16) << "offset " << offset;
    object->~wide();
    EXPECT_EQ(t.destructions, 2);  // the temporary and the held value
  }
}

TEST(MutantGetIf, OverAlignedValueIsReachedWhereItWasBuilt) {
  using wide = zarnik::mutant<16, 16>;
  for (std::size_t offset = 0; offset < 16; offset += alignof(wide)) {
    alignas(16) unsigned char raw[sizeof(wide) + 16];
    auto* object = ::new (raw + offset) wide;
    tally t;
    *object = wide_tracer(t);
    const wide& view = *object;
    EXPECT_EQ(static_cast<const void*>(view.get_if<wide_tracer>()), t.built_at)
        << "offset " << offset;
    object->~wide();
  }
}

// Copying throws; used to show that a failed build leaves no tag behind.
struct throws_on_copy {
  int* destructions;
  explicit throws_on_copy(int& d) : destructions(&d) {}
  throws_on_copy(const throws_on_copy&) { throw std::runtime_error("copy"); }
  throws_on_copy& operator=(const throws_on_copy&) = default;
  ~throws_on_copy() { ++*destructions; }
};

TEST(MutantFailure, ThrowingBuildLeavesTheMutantEmpty) {
  int destructions = 0;
  throws_on_copy source(destructions);
  {
    slot s;
    s = 1;
    EXPECT_THROW(s = source, std::runtime_error);
    EXPECT_FALSE(s.is<int>());
    EXPECT_FALSE(s.is<throws_on_copy>());
  }
  EXPECT_EQ(destructions, 0);  // nothing half-built was destroyed
  EXPECT_THROW(slot{source}, std::runtime_error);
  EXPECT_EQ(destructions, 0);
}

}  // namespace
