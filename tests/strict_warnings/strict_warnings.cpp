// Every header under a strict warning set, as a user's build may compile
// it: the three entry points, a caller of other types and a few mutants.
// Returns 0 when each call and value arrives as sent.
#include <zarnik/invoke.hpp>
#include <zarnik/mutant.hpp>
#include <zarnik/zarnik.hpp>

#include <cstddef>
#include <cstring>

namespace {

// Small functions with known results are called through erased addresses, their arguments passed
// in slots, and mutants are filled and read back; main turns the three checks into the exit
// status.
int add(int a, int b) { return a + b; }
float half(float value) { return value / 2.0f; }
char* first(char* text, int) { return text; }
double scale(long whole, double factor) {
  return static_cast<double>(whole) * factor;
}

// 16 bytes at alignment 16, matching the mutant<16, 16> that holds it.
struct alignas(16) wide {
  double low;
  double high;
};

struct pair_of_shorts {
  short left;
  short right;
};

// F is deduced as the whole function type, so one template erases every signature used here.
template <class F>
zarnik::function_address address_of(F* function) {
  return reinterpret_cast<zarnik::function_address>(function);
}

bool entry_points_call_through() {
  static char text[] = "text";
  zarnik::slot args[2];
  args[0] = 40;
  args[1] = 2;
  const bool sum = zarnik::invoke<int>(args, address_of(&add), 2) == 42;
  // Slot 0 changes from int to float; slot 1 still holds 2, but the count of 1 matches half's
  // single parameter.
  args[0] = 3.0f;
  const bool halved = zarnik::invoke<float>(args, address_of(&half), 1) == 1.5f;
  args[0] = static_cast<char*>(text);
  args[1] = 0;
  // Compares addresses, not characters: the pointer itself must come back unchanged.
  const bool same = zarnik::invoke<char*>(args, address_of(&first), 2) == text;
  return sum && halved && same;
}

bool caller_of_other_types_calls_through() {
  zarnik::slot args[2];
  args[0] = 4L;
  args[1] = 0.5;
  zarnik::caller<double, zarnik::type_list<long, double>, 2> record(
      address_of(&scale), 2);
  // 4 * 0.5 is exactly 2.0 in binary, so == needs no tolerance.
  return record.call(args) == 2.0;
}

bool mutants_hold_their_values() {
  zarnik::mutant<16, 16> aligned;
  aligned = wide{1.0, 2.0};
  zarnik::mutant<4, 2> small;
  small = pair_of_shorts{3, 4};
  // Replaces the four-byte pair with a two-byte value; the checks below expect the short.
  small = static_cast<short>(5);
  zarnik::mutant<1, 1> byte;
  byte = 'z';
  return aligned.is<wide>() && aligned.get<wide>().high == 2.0 &&
         small.is<short>() && small.get<short>() == 5 && byte.is<char>() &&
         byte.get<char>() == 'z';
}

}  // namespace

int main() {
  const bool all = entry_points_call_through() &&
                   caller_of_other_types_calls_through() &&
                   mutants_hold_their_values();
  return all ? 0 : 1;
}
