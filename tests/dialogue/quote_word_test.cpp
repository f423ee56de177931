// How the program's lines on standard error quote a word.

#include <gtest/gtest.h>

#include <string>

#include "quote_word.hpp"

namespace {

// Checks quote_word row by row: 40 bytes or fewer come back whole between two marks, and a longer
// word keeps its first 40, then dots and its full length after the closing mark.
TEST(QuoteWord, WholeUpTo40BytesThenCutWithTheLength) {
  struct row {
    std::string word;
    char mark;
    std::string text;
  };
  const std::string forty(40, 'a');
  const row rows[] = {
      {"", '"', "\"\""},
      {"Int", '"', "\"Int\""},
      {"-h", '\'', "'-h'"},
      {forty, '"', "\"" + forty + "\""},
      {forty + "b", '"', "\"" + forty + "...\" (41 bytes)"},
      {"12" + std::string(999998, 'x'), '\'',
       "'12" + std::string(38, 'x') + "...' (1000000 bytes)"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(quote_word(r.word, r.mark), r.text);
  }
}

}  // namespace
