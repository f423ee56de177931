// A shared library that uses mutant can be unloaded with dlclose, and is
// then gone. GCC emits the per-type anchors (writable template data) as
// STB_GNU_UNIQUE symbols, which glibc never unloads; -fno-gnu-unique turns
// that off. The expected outcome of each build is passed in.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <zarnik/mutant.hpp>

#include "../platform_rules.hpp"

namespace {

struct plugin_case {
  const char* name;
  const char* path;
  bool stays_loaded;
};

void PrintTo(const plugin_case& c, std::ostream* out) { *out << c.name; }

const plugin_case plugin_cases[] = {
    {"DefaultFlags", MUTANT_PLUGIN_PATH, MUTANT_PLUGIN_STAYS_LOADED},
#ifdef MUTANT_PLUGIN_NO_GNU_UNIQUE_PATH
    {"NoGnuUnique", MUTANT_PLUGIN_NO_GNU_UNIQUE_PATH, false},
#endif
};

class Unload : public testing::TestWithParam<plugin_case> {};

using fill_function = bool (*)(zarnik::mutant<8, 8>*);

TEST_P(Unload, PluginUsingMutantIsGoneAfterDlclose) {
  const plugin_case& c = GetParam();
  void* plugin = dlopen(c.path, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(plugin, nullptr) << dlerror();
  const auto fill =
      reinterpret_cast<fill_function>(dlsym(plugin, "plugin_fill"));
  ASSERT_NE(fill, nullptr) << dlerror();
  // The slot outlives the plugin that fills it.
  zarnik::mutant<8, 8> slot;
  EXPECT_TRUE(fill(&slot));
  // Where executables do not export their template instances, this one
  // exports no destroy<T>, so the plugin used its own: the int it stored
  // is not the program's int (a documented limit). Where they do, the
  // plugin bound to the program's destroy<int>, and the tags agree.
  EXPECT_TRUE(slot.has_value());
  EXPECT_EQ(slot.is<int>(),
            platform_rules::executables_export_template_instances);
  // The plugin's hook ends its value while the plugin is still there; the
  // emptied slot then refers to nothing of the plugin's.
  slot.reset();
  EXPECT_FALSE(slot.has_value());
  ASSERT_EQ(dlclose(plugin), 0) << dlerror();
  void* again = dlopen(c.path, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(again != nullptr, c.stays_loaded)
      << (c.stays_loaded ? "expected to stay loaded" : "still loaded");
  if (again != nullptr) {
    dlclose(again);
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, Unload, testing::ValuesIn(plugin_cases),
                         [](const testing::TestParamInfo<plugin_case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
