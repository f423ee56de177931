# Cross-compiles for Linux on another processor with Debian's cross compiler
# for ZARNIK_CROSS_TRIPLE (g++-<triple>), the target's own libraries and
# headers from /usr/<triple>, and runs its programs under ZARNIK_QEMU, the
# qemu-user program for that processor. Both are cache variables, which the
# cross presets set (one line per processor in cmake/cross-linux.txt); by
# hand:
#
#   cmake -S . -B build/s390x -DCMAKE_TOOLCHAIN_FILE=cmake/linux-gnu-cross.cmake \
#     -DZARNIK_CROSS_TRIPLE=s390x-linux-gnu -DZARNIK_QEMU=qemu-s390x
set(ZARNIK_CROSS_TRIPLE "" CACHE STRING
    "The Debian triple to cross-compile for, such as aarch64-linux-gnu")
set(ZARNIK_QEMU "" CACHE STRING
    "The qemu-user program that runs the target's programs, such as qemu-aarch64")
if(NOT ZARNIK_CROSS_TRIPLE)
  message(FATAL_ERROR "cmake/linux-gnu-cross.cmake needs -DZARNIK_CROSS_TRIPLE=<triple> "
                      "(and -DZARNIK_QEMU=<qemu-user program> to run the tests)")
endif()
# try_compile's projects read this file again, with a cache of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZARNIK_CROSS_TRIPLE ZARNIK_QEMU)

set(CMAKE_SYSTEM_NAME Linux)
# The triple's first part: aarch64, i686, s390x, arm, ...
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${ZARNIK_CROSS_TRIPLE}")

set(ZARNIK_CROSS_SYSROOT /usr/${ZARNIK_CROSS_TRIPLE})
set(CMAKE_C_COMPILER ${ZARNIK_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ZARNIK_CROSS_TRIPLE}-g++)

# Libraries, headers and packages come from the target's tree only; tools
# from the host.
set(CMAKE_FIND_ROOT_PATH ${ZARNIK_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -L makes qemu look up the target's absolute paths (its dynamic loader,
# libc, libstdc++) under the sysroot first, so the programs run as built.
if(ZARNIK_QEMU)
  find_program(ZARNIK_QEMU_PROGRAM ${ZARNIK_QEMU})
  if(ZARNIK_QEMU_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${ZARNIK_QEMU_PROGRAM}" -L
                                      "${ZARNIK_CROSS_SYSROOT}")
  endif()
endif()
