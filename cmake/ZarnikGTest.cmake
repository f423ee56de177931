# Provides GTest::gtest and GTest::gtest_main: the system package for native
# builds; built from the system's sources when cross-compiling.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  set(ZARNIK_GTEST_SOURCE_DIR "/usr/src/googletest"
      CACHE PATH "GoogleTest sources, used when no GTest package is found")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory("${ZARNIK_GTEST_SOURCE_DIR}" googletest EXCLUDE_FROM_ALL)
  # The tests' tool, not code under test, and no test measures its speed:
  # light optimization builds it in two thirds of the time, in every cross
  # tree.
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(gtest PRIVATE -O1)
    target_compile_options(gtest_main PRIVATE -O1)
  endif()
  # GoogleTest 1.11 and later define these names themselves.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()
