# Cross-compiles for 64-bit little-endian POWER Linux (ELFv2) with Debian's
# g++-powerpc64le-linux-gnu; programs run under qemu-ppc64le.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(ZARNIK_CROSS_TRIPLE powerpc64le-linux-gnu)
set(ZARNIK_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
