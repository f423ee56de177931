# Cross-compiles for 32-bit POWER Linux (System V PowerPC, big-endian)
# with Debian's g++-powerpc-linux-gnu; programs run under qemu-ppc.
set(CMAKE_SYSTEM_PROCESSOR powerpc)
set(ZARNIK_CROSS_TRIPLE powerpc-linux-gnu)
set(ZARNIK_QEMU qemu-ppc)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
