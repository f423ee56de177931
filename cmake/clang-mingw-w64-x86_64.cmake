# Cross-compiles for 64-bit Windows with clang and lld (Debian's clang and
# lld; the C runtime and libstdc++ of g++-mingw-w64-x86-64), and links as a
# Windows release build does: every function in a section of its own and
# identical code folded, --icf=all being lld's /OPT:ICF. The programs run
# under Wine, as with cmake/mingw-w64-x86_64.cmake.
set(ZARNIK_MINGW_CLANG ON)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)

string(APPEND CMAKE_CXX_FLAGS_INIT " -ffunction-sections -fdata-sections")
foreach(kind IN ITEMS EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS_INIT " -Wl,--icf=all")
endforeach()
