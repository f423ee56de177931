// Slots crossing a shared library boundary, both ways: filled on one side,
// tested and called through invoke on the other. Each library is one build
// of slot_library.cpp with its own flags; where a build hides or binds its
// own symbols, each side has its own tags and a slot from the other side
// holds no known type there: the documented outcome, checked as such.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "slot_library.hpp"

namespace {

struct library_case {
  const char* name;
  const slot_library& (*entry)();
  bool tags_hold;  // false: a build in which tags cannot hold
};

void PrintTo(const library_case& c, std::ostream* out) { *out << c.name; }

}  // namespace

#ifdef SLOT_PROGRAM_INLINES_HIDDEN
// Program and library both built with -fvisibility-inlines-hidden.
const slot_library& inlines_hidden_library();
const library_case library_cases[] = {
    {"InlinesHidden", &inlines_hidden_library, true},
};
#else
const slot_library& default_library();
const slot_library& hidden_library();
const slot_library& bsymbolic_library();
const library_case library_cases[] = {
    {"DefaultFlags", &default_library, true},
    // -fvisibility=hidden: the library's destroy<T> are its own.
    {"VisibilityHidden", &hidden_library, false},
    // -Bsymbolic: the library binds its references to its own definitions.
    {"Bsymbolic", &bsymbolic_library, false},
};
#endif

namespace {

class SharedSlots : public testing::TestWithParam<library_case> {};

TEST_P(SharedSlots, FilledInTheLibraryTestedAndCalledInTheProgram) {
  const library_case& c = GetParam();
  zarnik::slot args[3];
  c.entry().fill(args);
  ASSERT_EQ(holds_filled_types(args), c.tags_hold);
  if (c.tags_hold) {
    EXPECT_EQ(call_weigh(args, 3), weigh_of_filled_slots);
  } else {
    // Not even the first slot is known: the walk would bind nothing.
    EXPECT_FALSE(args[0].is<int>());
  }
}

TEST_P(SharedSlots, FilledInTheProgramTestedAndCalledInTheLibrary) {
  const library_case& c = GetParam();
  zarnik::slot args[3];
  fill_slots(args);
  ASSERT_EQ(c.entry().holds(args), c.tags_hold);
  if (c.tags_hold) {
    EXPECT_EQ(c.entry().call(args, 3), weigh_of_filled_slots);
  }
}

TEST_P(SharedSlots, EachSideKnowsItsOwnSlots) {
  zarnik::slot args[3];
  GetParam().entry().fill(args);
  EXPECT_TRUE(GetParam().entry().holds(args));
  if (GetParam().entry().call != nullptr) {
    EXPECT_EQ(GetParam().entry().call(args, 3), weigh_of_filled_slots);
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, SharedSlots, testing::ValuesIn(library_cases),
                         [](const testing::TestParamInfo<library_case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
