// The loader against the stand-in library, loaded by its path.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "loader.hpp"

namespace {

using namespace std::string_view_literals;

TEST(Loader, AMissingLibraryLoadsNothing) {
  EXPECT_EQ(platform::load("no-such-library-anywhere.dll"), nullptr);
}

TEST(Loader, AFailedLoadGivesTheLoadersReason) {
  std::string reason;
  EXPECT_EQ(platform::load("no-such-library-anywhere.dll", reason), nullptr);
  EXPECT_NE(reason.find("no-such-library-anywhere.dll"), std::string::npos)
      << reason;
  EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;

  // A library that loads leaves the reason as it was.
  reason = "kept";
  EXPECT_NE(platform::load(ZARNIK_STAND_IN_PATH, reason), nullptr);
  EXPECT_EQ(reason, "kept");
}

#if defined(__GLIBC__)
// Sets LD_LIBRARY_PATH, or unsets it for null, for one test's time. The
// loader reads it when it explains a failure; this program has no RUNPATH.
class library_path_setting {
 public:
  explicit library_path_setting(const char* value) {
    const char* const old = std::getenv("LD_LIBRARY_PATH");
    had_ = old != nullptr;
    if (had_) old_ = old;
    set(value);
  }
  library_path_setting(const library_path_setting&) = delete;
  library_path_setting& operator=(const library_path_setting&) = delete;
  ~library_path_setting() { set(had_ ? old_.c_str() : nullptr); }

 private:
  static void set(const char* value) {
    if (value == nullptr) {
      unsetenv("LD_LIBRARY_PATH");
    } else {
      setenv("LD_LIBRARY_PATH", value, 1);
    }
  }
  bool had_ = false;
  std::string old_;
};

// A bare name found nowhere: where it was looked for, each folder of
// LD_LIBRARY_PATH once, no empty entries; a path name: only the loader's
// text.
TEST(Loader, AFailedLoadSaysWhereItLooked) {
  struct row {
    const char* library_path;  // null: unset
    const char* file_name;
    const char* looked_in;  // how the reason ends; null: no such part
  };
  const row rows[] = {
      {nullptr, "no-such-library-anywhere.dll",
       " (looked in the system's library folders)"},
      {"", "no-such-library-anywhere.dll",
       " (looked in the system's library folders)"},
      {"/opt/nowhere", "no-such-library-anywhere.dll",
       " (looked in /opt/nowhere, then the system's library folders)"},
      {":/opt/nowhere::/opt/else:", "no-such-library-anywhere.dll",
       " (looked in /opt/nowhere, /opt/else, then the system's library "
       "folders)"},
      {"/opt/nowhere", "/no/such/folder/user32.dll", nullptr},
      {"/opt/nowhere", "./user32.dll", nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(
        std::string(r.library_path != nullptr ? r.library_path : "(unset)") +
        " " + r.file_name);
    const library_path_setting setting(r.library_path);
    std::string reason;
    ASSERT_EQ(platform::load(r.file_name, reason), nullptr);
    const std::size_t at = reason.find(" (looked in ");
    if (r.looked_in == nullptr) {
      EXPECT_EQ(at, std::string::npos) << reason;
      EXPECT_NE(reason.find(r.file_name), std::string::npos) << reason;
      continue;
    }
    ASSERT_NE(at, std::string::npos) << reason;
    EXPECT_EQ(reason.substr(at), r.looked_in);
  }
}
#endif

TEST(Loader, NothingLoadedResolvesNothing) {
  // dlsym would search the whole process for a null handle.
  EXPECT_EQ(platform::resolve(nullptr, "malloc"), nullptr);
  EXPECT_EQ(platform::resolve(nullptr, "MessageBoxA"), nullptr);
}

TEST(Loader, ResolvesOnlyTheLibrarysOwnFunctionsByExactName) {
  const platform::library lib = platform::load(ZARNIK_STAND_IN_PATH);
  ASSERT_NE(lib, nullptr);

  const auto get_double_click_time =
      reinterpret_cast<int (*)()>(platform::resolve(lib, "GetDoubleClickTime"));
  ASSERT_NE(get_double_click_time, nullptr);
  EXPECT_EQ(get_double_click_time(), 500);
  EXPECT_NE(platform::resolve(lib, "MessageBoxA"), nullptr);

  const std::string_view unresolved[] = {
      "messageboxa",       // case differs
      "MessageBoxA ",      // not the whole name
      "MessageBoxA\0x"sv,  // the platform would stop at the NUL
      "",
      "malloc",  // exported by a library the stand-in depends on
      "fprintf",
      "stderr",
  };
  for (const std::string_view name : unresolved) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(platform::resolve(lib, name), nullptr);
  }
}

}  // namespace
