// The dynamic invoker: every signature, the walk rules and call fidelity.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include <zarnik/prepared_call.hpp>

#include "platform_rules.hpp"
#include "signature_table.hpp"

namespace {

using namespace signature_table;
using zarnik::caller;
using zarnik::function_address;
using parts = zarnik::detail::caller_access;  // the walk's parts

// The closure type that a caller's thunk for R(As...) wraps.
template <class Record, class... As>
using closure_of =
    decltype(parts::closure<As...>(std::declval<const Record&>()));

using system_types = type_list<int, float, char*>;
static_assert(sequence_count<system_types, 4>() == 121);

// The call as a user makes it: through invoke<R> for the system's set.
template <class R, class Candidates, std::size_t MaxArity>
R make_call(slot* args, function_address function, std::size_t count) {
  if constexpr (std::is_same_v<Candidates, system_types> && MaxArity == 4) {
    return zarnik::invoke<R>(args, function, count);
  } else {
    caller<R, Candidates, MaxArity> c(function, count);
    return c.call(args);
  }
}

// The thunk the walk binds from slot 0 on. bind<> is inlined with its
// whole tree wherever it is called, so the tests call it here, once for
// each caller type, not in each test: that halves this file's compile
// time.
template <class R, class Candidates, std::size_t MaxArity>
std::function<R(slot*)> bind_leading(caller<R, Candidates, MaxArity>& record,
                                     slot* args) {
  return parts::bind<>(record, args);
}

// The prepared call, made here once for each caller type, as bind_leading.
template <class R, class Candidates, std::size_t MaxArity>
zarnik::prepared_call<R, Candidates, MaxArity> prepare_leading(
    const slot* args, function_address function, std::size_t count) {
  return zarnik::prepare<R, Candidates, MaxArity>(args, function, count);
}

// Checks one signature both ways the walk can end before slot k = arity:
// an empty slot k (as the dialogue leaves it, counted), and `count` == k
// with slot k holding a bindable value. With k == MaxArity, slot k is
// bindable and `count` large: the walk stops after MaxArity slots.
// `chose` tells whether a thunk wraps the signature's own closure. The
// prepared call of the same slots binds as many, and calls with the values
// the slots hold at each call.
template <class R, class Candidates, std::size_t MaxArity>
void check_case(const std::string& letters, function_address target,
                bool (*chose)(const std::function<R(slot*)>&)) {
  using record_type = caller<R, Candidates, MaxArity>;
  const char first =
      letters_of<typename candidates<Candidates>::template nth<0>>[0];
  const std::size_t k = letters.size();
  for (const bool empty_end : {true, false}) {
    SCOPED_TRACE("arguments \"" + letters +
                 (empty_end ? "\", then an empty slot" : "\", count"));
    slot args[MaxArity + 1];
    const call_trace expected = fill(args, letters);
    std::size_t count = k + 1;
    if (!empty_end) {
      put(args[k], first, k);
      count = k == MaxArity ? 16 : k;
    }

    record_type c(target, count);
    EXPECT_TRUE(chose(bind_leading(c, args))) << "another thunk was chosen";
    EXPECT_EQ(parts::cursor(c), k);

    last_call = {};
    const R result = make_call<R, Candidates, MaxArity>(args, target, count);
    EXPECT_EQ(last_call, expected);
    EXPECT_EQ(bits_of(result), bits_of(result_for<R>(k)));

    const auto prepared =
        prepare_leading<R, Candidates, MaxArity>(args, target, count);
    EXPECT_EQ(prepared.arity(), k);
    for (std::size_t shift : {0, 1, 3}) {
      const call_trace now = fill(args, letters, shift);
      last_call = {};
      EXPECT_EQ(bits_of(prepared(args)), bits_of(result_for<R>(k)));
      EXPECT_EQ(last_call, now) << "values shifted by " << shift;
    }
  }
}

template <class R, class Record, class... As>
bool wraps_own_closure(const std::function<R(slot*)>& thunk) {
  return thunk.template target<closure_of<Record, As...>>() != nullptr;
}

template <class R, class Candidates, std::size_t MaxArity>
struct check_signature {
  template <class... As>
  void operator()(type_list<As...>) const {
    using record_type = caller<R, Candidates, MaxArity>;
    check_case<R, Candidates, MaxArity>(
        letters_of<As...>, record_address<R, As...>(),
        &wraps_own_closure<R, record_type, As...>);
  }
};

template <class R>
class EverySignature : public ::testing::Test {};
using result_types = ::testing::Types<int, float, char*>;

// Names the typed cases by their result type.
struct result_name {
  template <class R>
  static std::string GetName(int) {
    if (std::is_same_v<R, int>) return "int";
    if (std::is_same_v<R, float>) return "float";
    return "pointer";
  }
};
TYPED_TEST_SUITE(EverySignature, result_types, result_name);

TYPED_TEST(EverySignature, ReachesItsOwnThunkWithTheSlotValues) {
  for_each_sequence<system_types, 4>(
      check_signature<TypeParam, system_types, 4>{});
}

// The generation is generic: another candidate list and arity work alike.
TEST(OtherTypeSets, EverySignatureOfThreeWideTypesUpToThree) {
  using wide_types = type_list<int, double, long long>;
  static_assert(sequence_count<wide_types, 3>() == 40);
  for_each_sequence<wide_types, 3>(check_signature<double, wide_types, 3>{});
  for_each_sequence<wide_types, 3>(check_signature<long long, wide_types, 3>{});
}

// The closure type of the thunk the walk binds for slots filled after
// `letters`.
template <class R, class Candidates, std::size_t MaxArity>
std::type_index bound_closure_type(const std::string& letters) {
  slot args[MaxArity + 1];
  fill(args, letters);
  caller<R, Candidates, MaxArity> c(nullptr, letters.size());
  return bind_leading(c, args).target_type();
}

// thunk_count is the number of distinct call thunks the walk builds.
template <class R, class Candidates, std::size_t MaxArity>
struct collect_thunk_types {
  std::set<std::type_index>* seen;
  template <class... As>
  void operator()(type_list<As...>) const {
    seen->insert(
        bound_closure_type<R, Candidates, MaxArity>(letters_of<As...>));
  }
};

TEST(ThunkCount, IsTheNumberOfThunksTheWalkBuilds) {
  using wide_types = type_list<int, double, long long>;
  static_assert(caller<int>::thunk_count == 121);
  static_assert(caller<double, wide_types, 3>::thunk_count == 40);
  std::set<std::type_index> seen;
  for_each_sequence<system_types, 4>(
      collect_thunk_types<int, system_types, 4>{&seen});
  EXPECT_EQ(seen.size(), caller<int>::thunk_count);
  seen.clear();
  for_each_sequence<wide_types, 3>(
      collect_thunk_types<double, wide_types, 3>{&seen});
  EXPECT_EQ(seen.size(), (caller<double, wide_types, 3>::thunk_count));
}

// ---- The walk rules, as a table over slot contents.

// Every system signature's target and closure type, by signature letters.
template <class R>
struct registry_entry {
  function_address target;
  const std::type_info* closure;
};

template <class R>
struct add_to_registry {
  std::map<std::string, registry_entry<R>>* registry;
  template <class... As>
  void operator()(type_list<As...>) const {
    (*registry)[letters_of<As...>] = {record_address<R, As...>(),
                                      &typeid(closure_of<caller<R>, As...>)};
  }
};

template <class R>
const std::map<std::string, registry_entry<R>>& registry() {
  static const auto table = [] {
    std::map<std::string, registry_entry<R>> built;
    for_each_sequence<system_types, 4>(add_to_registry<R>{&built});
    return built;
  }();
  return table;
}

struct walk_case {
  const char* slots;  // one letter a slot: i f s, d (a double), - (empty)
  std::size_t count;
  const char* bound;  // the argument letters the call must receive
};

// Exactly as many slots as the case lists, on the heap, so that a sanitizer
// reports any slot the walk examines beyond them.
std::unique_ptr<slot[]> make_slots(const std::string& letters) {
  auto args = std::make_unique<slot[]>(letters.size());
  for (std::size_t i = 0; i < letters.size(); ++i) put(args[i], letters[i], i);
  return args;
}

const walk_case walk_cases[] = {
    {"", 0, ""},           // count 0: no slot is examined at all
    {"-", 1, ""},          // an empty first slot
    {"if-s", 4, "if"},     // a slot after an empty one is never examined
    {"iii", 2, "ii"},      // count below the filled slots
    {"ifsf", 1, "i"},      //
    {"sfif", 16, "sfif"},  // only four slots exist; the fifth is never read
    {"ifs-", 4, "ifs"},    // the dialogue's ending: the empty slot counted
    {"sssi", 16, "sssi"},  //
#ifndef ZARNIK_ASSERTIONS  // checked mode aborts here (checked_mode_test)
    {"d", 1, ""},          // a type that is not a candidate ends the walk
    {"fd", 2, "f"},        //
#endif
    {"iiiiiiii", 8, "iiii"}  // more than four typed slots: four are passed
};

template <class R>
class WalkRules : public ::testing::Test {};
TYPED_TEST_SUITE(WalkRules, result_types, result_name);

TYPED_TEST(WalkRules, BindExactlyTheLeadingTypedSlots) {
  using R = TypeParam;
  for (const walk_case& row : walk_cases) {
    SCOPED_TRACE(std::string("slots \"") + row.slots + "\" count " +
                 std::to_string(row.count));
    const std::string letters = row.slots;
    const auto args = make_slots(letters);
    slot* const first = letters.empty() ? nullptr : args.get();
    const registry_entry<R>& entry = registry<R>().at(row.bound);

    caller<R> c(entry.target, row.count);
    const auto thunk = bind_leading(c, first);
    EXPECT_TRUE(thunk.target_type() == *entry.closure);
    EXPECT_EQ(parts::cursor(c), std::string(row.bound).size());

    last_call = {};
    const R result = zarnik::invoke<R>(first, entry.target, row.count);
    EXPECT_EQ(last_call.signature, row.bound);
    EXPECT_EQ(bits_of(result),
              bits_of(result_for<R>(std::string(row.bound).size())));

    // The prepared call walks by the same rule.
    const auto prepared =
        prepare_leading<R, system_types, 4>(first, entry.target, row.count);
    EXPECT_EQ(prepared.arity(), std::string(row.bound).size());
    last_call = {};
    static_cast<void>(prepared(first));
    EXPECT_EQ(last_call.signature, row.bound);
  }
}

TEST(WalkRules, ZeroAndNullAreBoundLikeAnyValue) {
  slot args[3];
  args[0] = 0;
  args[1] = static_cast<char*>(nullptr);
  args[2] = 0.0f;
  last_call = {};
  zarnik::invoke<int>(args, record_address<int, int, char*, float>(), 3);
  const call_trace expected{"isf", {0, 0, 0}};
  EXPECT_EQ(last_call, expected);
}

// ---- What the thunk does at call time.

std::uint32_t identity_received = 0;

float identity(float value) {
  identity_received = static_cast<std::uint32_t>(bits_of(value));
  return value;
}

TEST(CallFidelity, FloatArgumentAndResultAreSinglePrecisionBitForBit) {
  for (std::uint32_t pattern :
       {0x80000000u, 0x7fc01234u, 0x7fa00001u, 0x00000001u, 0x3f800001u}) {
    SCOPED_TRACE(testing::Message() << std::hex << pattern);
    slot args[1];
    args[0] = from_bits<float>(pattern);
    const float result = zarnik::invoke<float>(
        args, reinterpret_cast<function_address>(&identity), 1);
    // Exact, but where floats pass through the registers of an FPU that
    // quiets signalling NaNs: a signalling NaN may be quieted on its way in,
    // and is on its way back.
    EXPECT_TRUE(platform_rules::copied_float(pattern, identity_received))
        << std::hex << identity_received;
    EXPECT_EQ(bits_of(result), platform_rules::returned_float(pattern));
  }
}

char* pass_through(char* text) { return text; }

TEST(CallFidelity, PointerResultIsTheCalleesOwnPointer) {
  for (char* pointer : {text + 2, static_cast<char*>(nullptr)}) {
    slot args[1];
    args[0] = pointer;
    EXPECT_EQ(zarnik::invoke<char*>(
                  args, reinterpret_cast<function_address>(&pass_through), 1),
              pointer);
  }
}

int no_arguments() { return 5; }

TEST(CallFidelity, NoArgumentCallNeverTouchesTheSlots) {
  caller<int> c(reinterpret_cast<function_address>(&no_arguments), 0);
  EXPECT_EQ(bind_leading(c, nullptr)(nullptr), 5);
}

int twice(int value) { return 2 * value; }
int thrice(int value) { return 3 * value; }

TEST(CallFidelity, ThunkReadsFunctionAndSlotsAfreshAtEachCall) {
  slot args[1];
  args[0] = 7;
  caller<int> c(reinterpret_cast<function_address>(&twice), 1);
  const auto thunk = bind_leading(c, args);
  EXPECT_EQ(thunk(args), 14);
  args[0] = 8;
  EXPECT_EQ(thunk(args), 16);
  parts::function(c) = reinterpret_cast<function_address>(&thrice);
  EXPECT_EQ(thunk(args), 24);
}

struct callee_error {
  int code;
};

int fails(int code) { throw callee_error{code}; }

TEST(CallFidelity, ExceptionFromTheCalleePassesOutUnchanged) {
  slot args[1];
  args[0] = 42;
  try {
    zarnik::invoke<int>(args, reinterpret_cast<function_address>(&fails), 1);
    ADD_FAILURE() << "no exception";
  } catch (const callee_error& error) {
    EXPECT_EQ(error.code, 42);
  }
}

}  // namespace
