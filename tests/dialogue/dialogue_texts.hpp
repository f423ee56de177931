#ifndef ZARNIK_TESTS_DIALOGUE_DIALOGUE_TEXTS_HPP
#define ZARNIK_TESTS_DIALOGUE_DIALOGUE_TEXTS_HPP

// The console text the call dialogue is expected to write, built from the
// UTF-8 texts and converted to code page 932 here.

#include <string>
#include <vector>

#include "child_process.hpp"
#include "cp932.hpp"

namespace dialogue_test {

inline std::string name_prompt() {
  return cp932("呼び出したい関数名(in user32) : ");
}

inline std::string not_found(const std::string& name) {
  return name_prompt() + name + cp932(" が、見つかりませんでした。") + "\n";
}

// Everything up to and including the return-type prompt.
inline std::string found(const std::string& name) {
  return name_prompt() + name +
         cp932(" を呼び出します。次の質問に答えてください") + "\n" +
         cp932(
             "なお、使用可能な型はint, float, string(char*へキャスト)の"
             "いずれかです") +
         "\n" + cp932("戻り値の型 : ");
}

inline std::string header(int k) {
  return cp932("第 ") + std::to_string(k) +
         cp932(" 引数(入力終了ならint, float, string以外を入力)") + "\n";
}

// The argument entries for the stored types ('i', 'f', 's'), each after
// its header, then the header and the end of the list unless 16 slots
// were filled.
inline std::string entries(const std::string& types) {
  std::string text;
  int k = 0;
  for (const char t : types) {
    text += header(++k) + cp932("型 : 値 : ");
    text += t == 'i'   ? "I am int type.\n"
            : t == 'f' ? "I am float type.\n"
                       : "I am char* type.\n";
  }
  if (k < 16) {
    text += header(k + 1) + cp932("型 : 値 : 呼び出し処理へ入ります") + "\n";
  }
  return text;
}

// The pieces that the step-by-step tests expect one at a time.
inline std::string return_type_prompt() { return cp932("戻り値の型 : "); }
inline std::string type_prompt() { return cp932("型 : "); }
inline std::string value_prompt() { return cp932("値 : "); }
inline std::string end_message() { return cp932("呼び出し処理へ入ります"); }

// What follows the name prompt once the name was read: its line and the
// note, up to and including the return-type prompt.
inline std::string found_after_prompt(const std::string& name) {
  return found(name).substr(name_prompt().size());
}

inline std::string not_found_after_prompt(const std::string& name) {
  return not_found(name).substr(name_prompt().size());
}

// `text` with the end of line the program writes (ZARNIK_DIALOGUE_EOL).
inline std::string with_eol(std::string text) {
  if (!crlf()) {
    return text;
  }
  std::string converted;
  for (const char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

// The lines of `err` that a loaded user32.dll wrote for its calls, as
// they stand.
inline std::vector<std::string> raw_trace_lines(const std::string& err,
                                                const std::string& prefix) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < err.size()) {
    std::size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(start, end - start);
    if (line.compare(0, prefix.size(), prefix) == 0) {
      lines.push_back(line);
    }
    start = end + 1;
  }
  return lines;
}

// `line` without the pointer values that the stand-in writes before a
// string it returns ("char* 0x55d0c2a1b2c0 \"abc\"" becomes
// "char* \"abc\""), which differ from run to run.
inline std::string without_pointers(std::string line) {
  const std::string marker = "char* 0x";
  std::size_t at = 0;
  while ((at = line.find(marker, at)) != std::string::npos) {
    std::size_t end = at + marker.size();
    while (end < line.size() &&
           std::string("0123456789abcdef").find(line[end]) !=
               std::string::npos) {
      ++end;
    }
    if (end < line.size() && line[end] == ' ') {
      line.erase(at + 6, end + 1 - (at + 6));
    }
    at += 6;
  }
  return line;
}

// The trace lines of `err`, without their pointer values.
inline std::vector<std::string> trace_lines(const std::string& err,
                                            const std::string& prefix) {
  std::vector<std::string> lines = raw_trace_lines(err, prefix);
  for (std::string& line : lines) line = without_pointers(line);
  return lines;
}

// The program's own lines on standard error, without a "\r" of Windows
// text-mode output.
inline std::vector<std::string> own_lines(const std::string& err) {
  std::vector<std::string> lines = raw_trace_lines(err, "call-user32: ");
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return lines;
}

// The line for argument `n`, whose value could not be read.
inline std::string no_call(int n, const std::string& reason) {
  return "call-user32: argument " + std::to_string(n) + ": " + reason +
         "; no call made";
}

}  // namespace dialogue_test

#endif  // ZARNIK_TESTS_DIALOGUE_DIALOGUE_TEXTS_HPP
