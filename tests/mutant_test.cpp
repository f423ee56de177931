#include <gtest/gtest.h>

#include <zarnik/zarnik.hpp>

TEST(Smoke, HoldsAnInt) {
  zarnik::slot s;
  s = 1;
  EXPECT_TRUE(s.is<int>());
}
