# Cross-compiles for 64-bit big-endian MIPS Linux (n64 ABI; legacy NaN
# encoding) with Debian's g++-mips64-linux-gnuabi64; programs run under
# qemu-mips64.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(ZARNIK_CROSS_TRIPLE mips64-linux-gnuabi64)
set(ZARNIK_QEMU qemu-mips64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
