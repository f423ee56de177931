// A user's file in compiled mode: its calls reach the entry points that
// zarnik::compiled instantiated. The build also checks, with nm, that this
// file's object defines none of the invoker's code (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstring>

#include <zarnik/zarnik.hpp>

#include "shared_user.hpp"

#ifndef ZARNIK_COMPILED
#error "built as a user of zarnik::compiled"
#endif

namespace {

char text[] = "text";

int four(int a, float b, char* c, int d) {
  return a * 1000 + static_cast<int>(b * 10) * 10 + (c == text ? 1 : 0) - d;
}
int none() { return 7; }
float halve(float a) { return a / 2; }
char* same(char* a) { return a; }

template <class F>
zarnik::function_address address(F* f) {
  return reinterpret_cast<zarnik::function_address>(f);
}

TEST(CompiledMode, EachResultTypeReachesItsThunk) {
  zarnik::slot args[5];
  args[0] = 3;
  args[1] = 1.5f;
  args[2] = static_cast<char*>(text);
  args[3] = 2;
  EXPECT_EQ(zarnik::invoke<int>(args, address(&four), 5), 3000 + 150 + 1 - 2);
  EXPECT_EQ(zarnik::invoke<int>(args, address(&none), 0), 7);

  zarnik::slot one[2];
  one[0] = -3.0f;
  EXPECT_EQ(zarnik::invoke<float>(one, address(&halve), 2), -1.5f);
  one[0] = static_cast<char*>(text);
  EXPECT_EQ(zarnik::invoke<char*>(one, address(&same), 2), text);
}

TEST(CompiledMode, LinksIntoASharedLibrary) {
  EXPECT_EQ(shared_user_sum(40, 2), 42);
}

}  // namespace
