# Shared part of the mingw-w64 toolchains: a cross compiler for
# ZARNIK_MINGW_TRIPLE, the target's own libraries and headers, programs
# linked statically. A toolchain file sets CMAKE_SYSTEM_PROCESSOR and
# ZARNIK_MINGW_TRIPLE (and ZARNIK_MINGW_CLANG to build with clang), then
# includes this one.
set(CMAKE_SYSTEM_NAME Windows)

if(ZARNIK_MINGW_CLANG)
  # Debian's clang and lld for the triple, with mingw-w64's headers, C
  # runtime and GCC's libstdc++ (posix thread model), as LLVM's MinGW
  # environments pair them. The sysroot keeps the host's /usr/include out;
  # libstdc++'s headers are then named, and GCC's own folder gives the
  # linker libstdc++, libgcc and libgcc_eh.
  file(GLOB zarnik_mingw_gcc_dirs
       "/usr/lib/gcc/${ZARNIK_MINGW_TRIPLE}/*-posix/include/c++")
  list(SORT zarnik_mingw_gcc_dirs COMPARE NATURAL ORDER DESCENDING)
  list(GET zarnik_mingw_gcc_dirs 0 zarnik_mingw_cxx_include)
  get_filename_component(zarnik_mingw_gcc_lib "${zarnik_mingw_cxx_include}/../.."
                         ABSOLUTE)
  set(CMAKE_C_COMPILER clang)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_C_COMPILER_TARGET ${ZARNIK_MINGW_TRIPLE})
  set(CMAKE_CXX_COMPILER_TARGET ${ZARNIK_MINGW_TRIPLE})
  set(CMAKE_SYSROOT /usr/${ZARNIK_MINGW_TRIPLE})
  set(CMAKE_CXX_FLAGS_INIT
      "-isystem ${zarnik_mingw_cxx_include} -isystem ${zarnik_mingw_cxx_include}/${ZARNIK_MINGW_TRIPLE} -isystem ${zarnik_mingw_cxx_include}/backward")
  # -pthread puts winpthreads into the group of runtime libraries, after
  # libstdc++, whose posix thread model needs it.
  set(zarnik_mingw_link_flags "-fuse-ld=lld -pthread -L${zarnik_mingw_gcc_lib}")
  set(CMAKE_AR llvm-ar)
  set(CMAKE_RANLIB llvm-ranlib)
  # The tests read a DLL's export table as binutils' objdump lists it.
  set(CMAKE_OBJDUMP ${ZARNIK_MINGW_TRIPLE}-objdump)
else()
  # The posix thread model: GoogleTest needs std::mutex, which the win32
  # model of GCC 12 lacks.
  set(CMAKE_C_COMPILER ${ZARNIK_MINGW_TRIPLE}-gcc-posix)
  set(CMAKE_CXX_COMPILER ${ZARNIK_MINGW_TRIPLE}-g++-posix)
  set(zarnik_mingw_link_flags "")
endif()
set(CMAKE_RC_COMPILER ${ZARNIK_MINGW_TRIPLE}-windres)

# Libraries, headers and packages come from the target's tree only; tools
# from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ZARNIK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes are linked in, so a program needs no DLL beyond
# the system's own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static ${zarnik_mingw_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${zarnik_mingw_link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${zarnik_mingw_link_flags}")
