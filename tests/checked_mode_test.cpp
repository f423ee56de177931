// Checked mode. Built twice: with ZARNIK_ASSERTIONS, where each mistake the
// library can see writes one line to standard error and aborts, and
// without it, where the same mistakes pass unchecked. The walk's ordinary
// endings pass in both.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <zarnik/zarnik.hpp>

namespace {

using zarnik::function_address;
using zarnik::slot;

int calls = 0;
int arguments = -1;  // of the last call

int none() {
  ++calls;
  arguments = 0;
  return 0;
}
int one(int) {
  ++calls;
  arguments = 1;
  return 1;
}
int four(int, int, int, int) {
  ++calls;
  arguments = 4;
  return 4;
}
template <class F>
function_address address(F* function) {
  return reinterpret_cast<function_address>(function);
}

// What is no mistake: the walk ends at an empty slot before `count` (the
// call dialogue counts the empty slot that ended the list), at `count`
// before a value of another type, and after the fourth bound slot with
// typed slots after it (the dialogue passes up to 16).
TEST(CheckedModeWalk, OrdinaryEndingsAreNoMistake) {
  struct ending {
    const char* what;
    int slots[6];  // 1 an int, 2 a double, 0 empty
    std::size_t count;
    function_address target;
    int bound;
  };
  const ending endings[] = {
      {"an empty slot, counted", {1, 0}, 2, address(&one), 1},
      {"an empty slot, a double after it", {1, 0, 2}, 3, address(&one), 1},
      {"count, before a double", {1, 2}, 1, address(&one), 1},
      {"the fourth bound slot, typed slots after it",
       {1, 1, 1, 1, 1, 1},
       6,
       address(&four),
       4},
      {"count 0, a double in slot 0", {2}, 0, address(&none), 0},
  };
  for (const ending& e : endings) {
    SCOPED_TRACE(e.what);
    slot args[6];
    for (std::size_t i = 0; i < 6; ++i) {
      if (e.slots[i] == 1) args[i] = 7;
      if (e.slots[i] == 2) args[i] = 2.5;
    }
    calls = 0;
    zarnik::invoke<int>(args, e.target, e.count);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(arguments, e.bound);

    // The prepared call's walk and its call alike.
    const auto prepared = zarnik::prepare<int>(args, e.target, e.count);
    EXPECT_EQ(prepared.arity(), static_cast<std::size_t>(e.bound));
    calls = 0;
    static_cast<void>(prepared(args));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(arguments, e.bound);
  }
}

#ifdef ZARNIK_ASSERTIONS

// The mutant as the checked message names it.
std::string named(const slot& s) {
  char text[64];
  std::snprintf(text, sizeof text, "%p", static_cast<const void*>(&s));
  return text;
}

float scale(float value) { return value * 2.0f; }
int scale_by(int factor, float value) {
  return static_cast<int>(static_cast<float>(factor) * value);
}

// A death test runs its statement in a forked child. Under qemu-i386 the
// child of fork() in a dynamically linked program hangs, so there the
// death tests are skipped, saying why.
class CheckedModeDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef ZARNIK_TEST_FORK_HANGS
    GTEST_SKIP() << "qemu-i386 hangs in the child of fork(), which death "
                    "tests need";
#endif
  }
};

TEST_F(CheckedModeDeathTest, GetOfAnotherTypeNamesTheMutant) {
  slot s;
  s = 42;
  EXPECT_DEATH(static_cast<void>(s.get<float>()),
               "zarnik: get<T>\\(\\) on the mutant at " + named(s) +
                   ", which holds another type");
}

TEST_F(CheckedModeDeathTest, GetOfAnEmptyMutantNamesTheMutant) {
  const slot s;
  EXPECT_DEATH(
      static_cast<void>(s.get<int>()),
      "zarnik: get<T>\\(\\) on the mutant at " + named(s) + ", which is empty");
}

// A double typed as 2.5 where a float was meant: unchecked, the call
// would go out with no arguments.
TEST_F(CheckedModeDeathTest, WalkStoppedByAnotherTypeNamesTheSlot) {
  slot args[2];
  args[0] = 2.5;
  EXPECT_DEATH(zarnik::invoke<float>(args, address(&scale), 1),
               "zarnik: invoke<R>: slot 0 holds a value of no candidate "
               "type \\(the walk would stop there, before count\\)");
  args[0] = 1;
  args[1] = 3L;
  EXPECT_DEATH(zarnik::invoke<int>(args, address(&one), 2),
               "zarnik: invoke<R>: slot 1 holds a value");
}

// The two slips of a C++ user, a double literal and a std::string's
// c_str(), are named beside the type meant, by invoke<R> and prepare<R>.
TEST_F(CheckedModeDeathTest, WalkStoppedByACommonSlipSaysWhatWasMeant) {
  const std::string label = "label";
  slot args[2];
  args[0] = 1;
  args[1] = 1.5;
  const char* const double_hint =
      "zarnik: invoke<R>: slot 1 holds a value of no candidate type \\(the "
      "walk would stop there, before count\\): a double, where a float is "
      "written 1.5f";
  EXPECT_DEATH(zarnik::invoke<int>(args, address(&one), 2), double_hint);
  EXPECT_DEATH(static_cast<void>(zarnik::prepare<int>(args, address(&one), 2)),
               "zarnik: prepare<R>: slot 1 holds a value of no candidate type "
               "\\(the walk would stop there, before count\\): a double");
  args[1] = label.c_str();
  EXPECT_DEATH(zarnik::invoke<int>(args, address(&one), 2),
               "slot 1 holds a value of no candidate type .*: a const "
               "char\\*, where a char\\* is meant");
}

// A prepared call checks at each call that every bound slot still holds
// the type it was prepared with: another candidate type counts too.
TEST_F(CheckedModeDeathTest, PreparedCallOfASlotThatChangedTypeNamesIt) {
  slot args[2];
  args[0] = 1;
  args[1] = 0.5f;
  const auto call = zarnik::prepare<int>(args, address(&scale_by), 2);
  args[1] = 2;  // an int where the float was
  EXPECT_DEATH(static_cast<void>(call(args)),
               "zarnik: prepared_call: slot 1 no longer holds the type it was "
               "prepared with \\(it holds another type\\)");
  args[1] = 0.5f;
  args[0].reset();
  EXPECT_DEATH(static_cast<void>(call(args)), "slot 0 .* \\(it is empty\\)");
  args[0] = 4;
  EXPECT_EQ(call(args), 2);  // both types held again: no abort
}

TEST_F(CheckedModeDeathTest, OwnTypeSetIsCheckedAlike) {
  slot args[3];  // as many as the walk could examine before count stops it
  args[0] = 1.5;
  args[1] = 7;  // no candidate of this set
  zarnik::caller<int, zarnik::type_list<double, long long>, 3> c(address(&one),
                                                                 2);
  EXPECT_DEATH(c.call(args), "zarnik: invoke<R>: slot 1 holds a value");
}

#else

// The default build checks nothing: the same mistakes pass silently.
float scale_of_nothing() {
  ++calls;
  arguments = 0;
  return 0.0f;
}

TEST(UncheckedMode, GetOfAnotherTypeIsNotChecked) {
  slot s;
  s = 42;
  volatile float read = s.get<float>();  // undefined value, no abort
  static_cast<void>(read);
  SUCCEED();
}

TEST(UncheckedMode, WalkStoppedByAnotherTypeCallsWithTheSlotsBefore) {
  slot args[1];
  args[0] = 2.5;
  calls = 0;
  zarnik::invoke<float>(args, address(&scale_of_nothing), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(arguments, 0);
  // What a program can test: the prepared call binds fewer than `count`.
  EXPECT_EQ(zarnik::prepare<int>(args, address(&none), 1).arity(), 0u);
}

#endif

}  // namespace
