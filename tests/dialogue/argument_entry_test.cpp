// enter_argument against string streams in place of the console.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <new>
#include <sstream>
#include <string>

#include <zarnik/invoke.hpp>

#include "argument_entry.hpp"
#include "cp932.hpp"

namespace {

// Both prompts stand in the output even when the list ends at the type word, so end_line starts
// with them too.
const std::string entry_start = cp932("型 : 値 : ");
const std::string end_line =
    entry_start + cp932("呼び出し処理へ入ります") + "\n";

// Runs enter_argument on std::cin/std::cout redirected to string streams.
class ArgumentEntry : public testing::Test {
 protected:
  void SetUp() override {
    old_in = std::cin.rdbuf(in.rdbuf());
    old_out = std::cout.rdbuf(out.rdbuf());
  }

  void TearDown() override {
    std::cin.rdbuf(old_in);
    std::cout.rdbuf(old_out);
    std::cin.clear();
  }

  // in.str() restarts reading at the new text but leaves the error flags of std::cin alone, so
  // tests that call this in a loop clear them first. The slot is not released between calls:
  // TearDown frees only the last string it holds.
  entry enter(const std::string& input) {
    in.str(input);
    report = enter_argument(slot);
    return report.outcome;
  }

  // Reads on where enter_argument stopped, which shows what it left unread.
  std::string rest_word() {
    std::string word;
    std::cin >> word;
    return word;
  }

  // The program keeps its string copies until exit; a test frees them.
  static bool empty(const zarnik::slot& s) {
    return !s.is<int>() && !s.is<float>() && !s.is<char*>();
  }

  std::istringstream in;
  std::ostringstream out;
  std::streambuf* old_in = nullptr;
  std::streambuf* old_out = nullptr;
  zarnik::slot slot;
  entry_report report;
};

TEST_F(ArgumentEntry, IntWordStoresAnIntAndEchoesIt) {
  EXPECT_EQ(enter("int -42\n"), entry::stored);
  ASSERT_TRUE(slot.is<int>());
  EXPECT_EQ(slot.get<int>(), -42);
  EXPECT_EQ(out.str(), entry_start + "I am int type.\n");
}

TEST_F(ArgumentEntry, FloatWordStoresAFloatAndEchoesIt) {
  EXPECT_EQ(enter("float 2.5\n"), entry::stored);
  ASSERT_TRUE(slot.is<float>());
  EXPECT_EQ(slot.get<float>(), 2.5f);
  EXPECT_EQ(out.str(), entry_start + "I am float type.\n");
}

TEST_F(ArgumentEntry, StringWordStoresACopyOfTheWord) {
  // A trail byte of 0x5C is a backslash when read alone, so the word checks that bytes are copied
  // as they stand.
  const std::string word = cp932("ア能表") + "x";  // trail bytes 0x41, 0x5C
  EXPECT_EQ(enter("string " + word + " next"), entry::stored);
  ASSERT_TRUE(slot.is<char*>());
  const char* p = slot.get<char*>();
  ASSERT_EQ(std::strlen(p), word.size());
  // One byte more than the word, so that the closing NUL is compared too.
  EXPECT_EQ(std::memcmp(p, word.c_str(), word.size() + 1), 0);
  EXPECT_EQ(out.str(), entry_start + "I am char* type.\n");
  EXPECT_EQ(rest_word(), "next");
}

TEST_F(ArgumentEntry, EachStringGetsItsOwnCopy) {
  EXPECT_EQ(enter("string first string second"), entry::stored);
  zarnik::slot second;
  EXPECT_EQ(enter_argument(second).outcome, entry::stored);
  EXPECT_STREQ(slot.get<char*>(), "first");
  EXPECT_STREQ(second.get<char*>(), "second");
}

TEST_F(ArgumentEntry, EndWordsEndTheListAndLeaveTheSlotAlone) {
  // Type words match whole and by case: "Int" and "strings" both end the list. With "" the input
  // is " 5\n", so the word read is "5".
  for (const char* word : {"Int", "FLOAT", "strings", "char*", "end", ""}) {
    SCOPED_TRACE(word);
    out.str("");
    std::cin.clear();
    // A known value beforehand shows that the slot is not written.
    slot = 7;
    EXPECT_EQ(enter(std::string(word) + " 5\n"), entry::end_of_list);
    ASSERT_TRUE(slot.is<int>());
    EXPECT_EQ(slot.get<int>(), 7);
    EXPECT_EQ(out.str(), end_line);
  }
}

TEST_F(ArgumentEntry, EndOfInputAtTheTypeWordEndsTheList) {
  EXPECT_EQ(enter(""), entry::end_of_list);
  EXPECT_TRUE(empty(slot));
  EXPECT_EQ(out.str(), end_line);
}

TEST_F(ArgumentEntry, EndWordIsReported) {
  EXPECT_EQ(enter("x40 5\n"), entry::end_of_list);
  EXPECT_EQ(report.type, "x40");
}

// The leading number is stored and echoed as for a whole word; the
// outcome says the word went on, with the characters the number took,
// and the rest stays to be read.
TEST_F(ArgumentEntry, NumberCutShortIsStoredAndReported) {
  // The value is a double so that one table serves both types; it is cast to the slot's type
  // before the comparison.
  struct row {
    const char* input;
    bool is_int;
    double value;
    const char* number;
    const char* rest;
  };
  // Integers are read as decimal: "+010" gives 10, and "0x40" gives 0 with "x40" left over.
  const row rows[] = {
      {"int 12abc", true, 12, "12", "abc"},
      {"int 3.75", true, 3, "3", ".75"},
      {"int 0x40 ", true, 0, "0", "x40"},
      {"int \n +010, x", true, 10, "+010", ","},
      {"int -1e3", true, -1, "-1", "e3"},
      {"float 2.5f", false, 2.5, "2.5", "f"},
      {"float -0.50,", false, -0.5, "-0.50", ","},
      {"float 1e3x", false, 1000, "1e3", "x"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.input);
    std::cin.clear();
    out.str("");
    EXPECT_EQ(enter(r.input), entry::cut_short);
    // A number cut short is no stream failure, which is why the rest can still be read below.
    EXPECT_FALSE(std::cin.fail());
    EXPECT_EQ(report.number, r.number);
    if (r.is_int) {
      ASSERT_TRUE(slot.is<int>());
      EXPECT_EQ(slot.get<int>(), static_cast<int>(r.value));
      EXPECT_EQ(out.str(), entry_start + "I am int type.\n");
    } else {
      ASSERT_TRUE(slot.is<float>());
      EXPECT_EQ(slot.get<float>(), static_cast<float>(r.value));
      EXPECT_EQ(out.str(), entry_start + "I am float type.\n");
    }
    // The rest is read as a word: after "+010" the input holds ", x", and this gives ",".
    EXPECT_EQ(rest_word(), r.rest);
  }
}

// A number that is its whole word, before white space or the end of the
// input, is stored.
TEST_F(ArgumentEntry, WholeNumbersAreStored) {
  for (const char* input :
       {"int 010 x", "int +8\n", "int -0\t", "int 7", "float -0.5 x",
        "float 1e3\n", "float 1.5", "float .5 ", "float 0", "float -0",
        "float 0e5", "float 0.000", "float 0e-999", "float 0E5",
        "float -0.0E+99"}) {
    SCOPED_TRACE(input);
    std::cin.clear();
    EXPECT_EQ(enter(input), entry::stored);
    EXPECT_FALSE(std::cin.fail());
  }
}

// Subnormal floats are values of their own, stored as read.
TEST_F(ArgumentEntry, SubnormalFloatsAreStored) {
  struct row {
    const char* input;
    float value;
  };
  // The least subnormal is about 1.4e-45. 1e-40 is about 71362.4 times that and rounds to 71362
  // steps; -8e-46 is over half a step, so it rounds away from zero.
  const row rows[] = {
      {"float 1e-40", std::numeric_limits<float>::denorm_min() * 71362},
      {"float 1.4e-45", std::numeric_limits<float>::denorm_min()},
      {"float -8e-46", -std::numeric_limits<float>::denorm_min()},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.input);
    std::cin.clear();
    EXPECT_EQ(enter(r.input), entry::stored);
    ASSERT_TRUE(slot.is<float>());
    EXPECT_EQ(slot.get<float>(), r.value);
  }
}

// The echo and the slot's type are as for a value that was read, so the
// dialogue's output does not change; the result tells what went wrong.
TEST_F(ArgumentEntry, UnreadableNumbersStoreADefinedValueOfTheType) {
  struct row {
    const char* input;
    bool is_int;
    double value;
    entry result;
  };
  const row rows[] = {
      {"int x", true, 0, entry::unreadable},
      {"int \n -x", true, 0, entry::unreadable},
      {"int", true, 0, entry::input_ended},
      {"int \n\t ", true, 0, entry::input_ended},
      {"int 99999999999", true, std::numeric_limits<int>::max(),
       entry::unreadable},
      {"int 2147483648\n", true, std::numeric_limits<int>::max(),
       entry::unreadable},
      {"int -99999999999", true, std::numeric_limits<int>::min(),
       entry::unreadable},
      {"float abc", false, 0, entry::unreadable},
      {"float x1", false, 0, entry::unreadable},
      {"float", false, 0, entry::input_ended},
      {"float 1e60", false, std::numeric_limits<float>::max(),
       entry::unreadable},
      {"float -1e60", false, -std::numeric_limits<float>::max(),
       entry::unreadable},
      // Not zero, but nearer to zero than to the least subnormal float.
      {"float 1e-50", false, 0, entry::unreadable},
      {"float -1e-46", false, 0, entry::unreadable},
      {"float 7e-46", false, 0, entry::unreadable},
      {"float 9e-50", false, 0, entry::unreadable},
      // Out of range before it is cut short: the range is what is reported.
      {"float 1e-50x", false, 0, entry::unreadable},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.input);
    std::cin.clear();
    out.str("");
    EXPECT_EQ(enter(r.input), r.result);
    EXPECT_TRUE(std::cin.fail());
    if (r.is_int) {
      ASSERT_TRUE(slot.is<int>());
      EXPECT_EQ(slot.get<int>(), static_cast<int>(r.value));
      EXPECT_EQ(out.str(), entry_start + "I am int type.\n");
    } else {
      ASSERT_TRUE(slot.is<float>());
      EXPECT_EQ(slot.get<float>(), static_cast<float>(r.value));
      EXPECT_EQ(out.str(), entry_start + "I am float type.\n");
    }
  }
}

// std::cin is deliberately not cleared between the two calls: its failed state stops the next type
// word from being read, although "int 5" still stands in the input.
TEST_F(ArgumentEntry, AFailedReadEndsTheNextEntry) {
  EXPECT_EQ(enter("int x int 5"), entry::unreadable);
  out.str("");
  zarnik::slot next;
  EXPECT_EQ(enter_argument(next).outcome, entry::end_of_list);
  EXPECT_TRUE(empty(next));
  EXPECT_EQ(out.str(), end_line);
}

TEST_F(ArgumentEntry, EndOfInputAtAStringValueStoresAnEmptyString) {
  EXPECT_EQ(enter("string \n "), entry::input_ended);
  ASSERT_TRUE(slot.is<char*>());
  EXPECT_STREQ(slot.get<char*>(), "");
  EXPECT_EQ(out.str(), entry_start + "I am char* type.\n");
}

// The copy ends at a page of its own, which the system may not give:
// here no new mapping fits under the process's address-space limit. Run
// in a child, which keeps the limit to itself; a sanitizer's allocator
// maps memory of its own and would fail first.
#if defined(__SANITIZE_ADDRESS__)
#define ZARNIK_ENTRY_MAPS_ITS_OWN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define ZARNIK_ENTRY_MAPS_ITS_OWN 1
#endif
#endif

// No mapping made from here on fits.
[[maybe_unused]] void limit_address_space_to_its_use() {
  std::ifstream statm("/proc/self/statm");
  unsigned long pages = 0;
  statm >> pages;
  rlimit limit{};
  limit.rlim_cur = pages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
  limit.rlim_max = RLIM_INFINITY;
  setrlimit(RLIMIT_AS, &limit);
}

TEST_F(ArgumentEntry, AFailedCopyIsPassedOnAndStoresNothing) {
#if defined(ZARNIK_ENTRY_MAPS_ITS_OWN)
  GTEST_SKIP() << "the sanitizer's allocator needs new mappings too";
#elif defined(ZARNIK_TEST_FORK_HANGS)
  GTEST_SKIP() << "qemu-i386 hangs in the child of fork()";
#elif defined(ZARNIK_TEST_ADDRESS_LIMIT_IGNORED)
  GTEST_SKIP() << "the emulator does not apply the address-space limit";
#else
  EXPECT_EXIT(
      {
        limit_address_space_to_its_use();
        bool thrown = false;
        try {
          enter("string abc");
        } catch (const std::bad_alloc&) {
          thrown = true;
        }
        std::_Exit(thrown && empty(slot) && out.str() == entry_start ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
