# Cross-compiles for AArch64 Linux (AAPCS64: float arguments and results in
# SIMD registers) with Debian's g++-aarch64-linux-gnu; programs run under
# qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ZARNIK_CROSS_TRIPLE aarch64-linux-gnu)
set(ZARNIK_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
