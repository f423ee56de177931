// Slots and whole invoker calls never touch the heap. This program replaces
// the global allocation functions with counting ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include <zarnik/zarnik.hpp>

namespace {
// Each test takes this count before its work and compares it afterwards, so allocations made
// earlier, by the test framework for one, do not matter.
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which would be taken for a failure here, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Forwarding leaves the counting to the single-object form, so an array adds one, not two.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

int four(int a, float, char*, int) { return a; }
float two(float a, char*) { return a; }
char* one(char* a) { return a; }
int none() { return 3; }

template <class F>
zarnik::function_address address(F* f) {
  return reinterpret_cast<zarnik::function_address>(f);
}

// Without this check, a counter that never moved would let the tests below pass.
TEST(NoAllocation, CounterSeesAnAllocation) {
  const std::size_t before = allocations;
  void* volatile p = ::operator new(16);  // kept: volatile defeats elision
  ::operator delete(p);
  EXPECT_EQ(allocations, before + 1);
}

TEST(NoAllocation, SlotOperations) {
  char text[] = "x";
  const std::size_t before = allocations;
  {
    // The inner block ends the slot's life before the final comparison, so its destructor is
    // measured too.
    zarnik::slot s;
    s = 1;
    s = 2;
    s = 1.5f;
    s = static_cast<char*>(text);
    EXPECT_TRUE(s.is<char*>());
    EXPECT_EQ(s.get<char*>(), text);
  }
  EXPECT_EQ(allocations, before);
}

TEST(NoAllocation, InvokeCalls) {
  char text[] = "x";
  zarnik::slot args[5];
  args[0] = 1;
  args[1] = 2.0f;
  args[2] = static_cast<char*>(text);
  args[3] = 4;
  args[4] = 5;
  zarnik::slot floats[2];
  floats[0] = 0.5f;
  floats[1] = static_cast<char*>(text);
  // Taken after the slots are filled, so only the calls and their checks are measured.
  const std::size_t before = allocations;
  EXPECT_EQ(zarnik::invoke<int>(args, address(&four), 5), 1);
  EXPECT_EQ(zarnik::invoke<float>(floats, address(&two), 2), 0.5f);
  // Starts at args[2], the slot holding the char*.
  EXPECT_EQ(zarnik::invoke<char*>(args + 2, address(&one), 1), text);
  EXPECT_EQ(zarnik::invoke<int>(args, address(&none), 0), 3);
  EXPECT_EQ(allocations, before);
}

}  // namespace
