// Type tags are hook addresses; they must stay distinct even when the linker
// folds identical code. Built once per linker mode.
#include <gtest/gtest.h>

#include "platform_rules.hpp"
#include "tag_folding_store.hpp"

namespace {

// Two identical empty functions: under identical-code folding they share
// their code, which shows that folding really was on for this build.
template <class T>
void empty_body() {}

using hook = void (*)();

hook volatile_read(hook h) {
  volatile hook copy = h;
  return copy;
}

TEST(TagFolding, SystemTypesKeepDistinctTags) {
  zarnik::mutant<8, 8> s;
  for (const char type : {'i', 'f', 's'}) {
    store(s, type);
    EXPECT_EQ(s.is<int>(), type == 'i') << type;
    EXPECT_EQ(s.is<float>(), type == 'f') << type;
    EXPECT_EQ(s.is<char*>(), type == 's') << type;
  }
}

TEST(TagFolding, LinkerModeIsTheOneThisBuildAsksFor) {
  const bool folded =
      platform_rules::code_address(volatile_read(&empty_body<int>)) ==
      platform_rules::code_address(volatile_read(&empty_body<float>));
#ifdef ZARNIK_EXPECT_FOLDING
  EXPECT_TRUE(folded) << "identical code was not folded: the test is vacuous";
#else
  EXPECT_FALSE(folded);
#endif
}

}  // namespace
