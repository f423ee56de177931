# Shared part of the Linux cross toolchains: Debian's cross compiler for
# ZARNIK_CROSS_TRIPLE, the target's own libraries and headers, and its
# programs run under qemu-user (ZARNIK_QEMU, e.g. qemu-aarch64) with the
# target's dynamic loader and libraries taken from /usr/<triple>.
#
# A toolchain file sets CMAKE_SYSTEM_PROCESSOR, ZARNIK_CROSS_TRIPLE and
# ZARNIK_QEMU, then includes this one.
set(CMAKE_SYSTEM_NAME Linux)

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
find_program(ZARNIK_QEMU_PROGRAM ${ZARNIK_QEMU})
if(ZARNIK_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${ZARNIK_QEMU_PROGRAM}" -L
                                    "${ZARNIK_CROSS_SYSROOT}")
endif()
