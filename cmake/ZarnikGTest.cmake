# Provides GTest::gtest and GTest::gtest_main: the system package for native
# builds; built from the system's sources when cross-compiling.

# zarnik_test_tool(<level> <target>...): builds the tests' own tools with
# the optimization <level> (-O0, -O1): they are not the code under test,
# which keeps the tree's flags, and no test measures their speed.
function(zarnik_test_tool level)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    foreach(target IN LISTS ARGN)
      target_compile_options(${target} PRIVATE ${level})
    endforeach()
  endif()
endfunction()

find_package(GTest QUIET)
if(NOT GTest_FOUND)
  set(ZARNIK_GTEST_SOURCE_DIR "/usr/src/googletest"
      CACHE PATH "GoogleTest sources, used when no GTest package is found")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory("${ZARNIK_GTEST_SOURCE_DIR}" googletest EXCLUDE_FROM_ALL)
  # Unoptimized: GoogleTest is a tool of the tests, not code under test, and
  # gtest-all.cc is compiled in every cross tree.
  zarnik_test_tool(-O0 gtest gtest_main)
  # GoogleTest 1.11 and later define these names themselves.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()
