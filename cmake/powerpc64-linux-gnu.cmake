# Cross-compiles for 64-bit big-endian POWER Linux (ELFv1: a function's
# address is that of its descriptor) with Debian's g++-powerpc64-linux-gnu;
# programs run under qemu-ppc64.
set(CMAKE_SYSTEM_PROCESSOR ppc64)
set(ZARNIK_CROSS_TRIPLE powerpc64-linux-gnu)
set(ZARNIK_QEMU qemu-ppc64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
