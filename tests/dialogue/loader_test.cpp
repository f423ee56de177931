// The loader against the stand-in library, loaded by its path.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "loader.hpp"

namespace {

using namespace std::string_view_literals;

TEST(Loader, AMissingLibraryLoadsNothing) {
  EXPECT_EQ(loader::load("no-such-library-anywhere.dll"), nullptr);
}

TEST(Loader, AFailedLoadGivesTheLoadersReason) {
  std::string reason;
  EXPECT_EQ(loader::load("no-such-library-anywhere.dll", reason), nullptr);
  EXPECT_NE(reason.find("no-such-library-anywhere.dll"), std::string::npos)
      << reason;
  EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;

  // A library that loads leaves the reason as it was.
  reason = "kept";
  EXPECT_NE(loader::load(ZARNIK_STAND_IN_PATH, reason), nullptr);
  EXPECT_EQ(reason, "kept");
}

TEST(Loader, NothingLoadedResolvesNothing) {
  // dlsym would search the whole process for a null handle.
  EXPECT_EQ(loader::resolve(nullptr, "malloc"), nullptr);
  EXPECT_EQ(loader::resolve(nullptr, "MessageBoxA"), nullptr);
}

TEST(Loader, ResolvesOnlyTheLibrarysOwnFunctionsByExactName) {
  const loader::library lib = loader::load(ZARNIK_STAND_IN_PATH);
  ASSERT_NE(lib, nullptr);

  const auto get_double_click_time =
      reinterpret_cast<int (*)()>(loader::resolve(lib, "GetDoubleClickTime"));
  ASSERT_NE(get_double_click_time, nullptr);
  EXPECT_EQ(get_double_click_time(), 500);
  EXPECT_NE(loader::resolve(lib, "MessageBoxA"), nullptr);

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
    EXPECT_EQ(loader::resolve(lib, name), nullptr);
  }
}

}  // namespace
