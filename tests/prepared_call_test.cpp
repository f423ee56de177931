// The prepared call: one walk, then any number of calls that read the
// slots' current values. Every signature and walk ending is checked beside
// invoke<R> in invoke_test; here, what is the prepared call's own: its
// calls over time, its copies and its lifetime. Built header-only and
// against zarnik::compiled, whose instances it then calls.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <zarnik/zarnik.hpp>

namespace {

using zarnik::function_address;
using zarnik::slot;

struct received {
  int a = 0;
  float b = 0;
  char* c = nullptr;
  int d = 0;
  int calls = 0;
};
received last;

int four(int a, float b, char* c, int d) {
  last = {a, b, c, d, last.calls + 1};
  return a - d;
}

char* pick(char* first, int index) { return first + index; }

template <class F>
function_address address(F* function) {
  return reinterpret_cast<function_address>(function);
}

char text[] = "abcdef";

// As a script binding uses it: bound once, then called with new values.
TEST(PreparedCall, EachCallReadsTheSlotsCurrentValues) {
  slot args[5];  // the dialogue's ending: four values, then an empty slot
  args[0] = 1;
  args[1] = 0.5f;
  args[2] = static_cast<char*>(text);
  args[3] = 2;
  const auto call = zarnik::prepare<int>(args, address(&four), 5);
  ASSERT_EQ(call.arity(), 4u);
  last = {};
  for (int i = 0; i < 5; ++i) {
    args[0] = 10 * i;
    args[1] = 0.25f * static_cast<float>(i);
    args[2] = text + i;
    args[3] = -i;
    EXPECT_EQ(call(args), 11 * i);
    EXPECT_EQ(last.a, 10 * i);
    EXPECT_EQ(last.b, 0.25f * static_cast<float>(i));
    EXPECT_EQ(last.c, text + i);
    EXPECT_EQ(last.d, -i);
  }
  EXPECT_EQ(last.calls, 5);
}

// It holds no address of a record or a slot: it outlives the slots it was
// prepared from, and its copies, moved about by a growing vector, call as
// the original does, with any slots of the bound types.
TEST(PreparedCall, CopiesAndMovesOutliveTheSlotsItWasPreparedFrom) {
  std::vector<zarnik::prepared_call<char*>> calls;
  {
    auto scratch = std::make_unique<slot[]>(2);
    scratch[0] = static_cast<char*>(text);
    scratch[1] = 0;
    calls.push_back(zarnik::prepare<char*>(scratch.get(), address(&pick), 2));
  }  // the slots it was prepared from are gone
  for (int i = 0; i < 8; ++i) calls.push_back(calls.back());
  auto assigned = zarnik::prepare<char*>(nullptr, address(&pick), 0);
  EXPECT_EQ(assigned.arity(), 0u);
  assigned = calls.front();

  slot other[2];
  other[0] = text + 1;
  other[1] = 2;
  for (const auto& call : calls) {
    EXPECT_EQ(call.arity(), 2u);
    EXPECT_EQ(call(other), text + 3);
  }
  EXPECT_EQ(assigned(other), text + 3);
}

int none() { return 42; }

TEST(PreparedCall, NoArgumentCallReadsNoSlot) {
  const auto call = zarnik::prepare<int>(nullptr, address(&none), 0);
  EXPECT_EQ(call.arity(), 0u);
  EXPECT_EQ(call(nullptr), 42);
}

struct callee_error {
  int code;
};

int fails(int code) { throw callee_error{code}; }

TEST(PreparedCall, ExceptionFromTheCalleePassesOutUnchanged) {
  slot args[1];
  args[0] = 7;
  const auto call = zarnik::prepare<int>(args, address(&fails), 1);
  for (int code : {7, 8}) {
    args[0] = code;
    try {
      static_cast<void>(call(args));
      ADD_FAILURE() << "no exception";
    } catch (const callee_error& error) {
      EXPECT_EQ(error.code, code);
    }
  }
}

}  // namespace
