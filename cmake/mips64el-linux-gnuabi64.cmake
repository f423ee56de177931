# Cross-compiles for 64-bit little-endian MIPS Linux (n64 ABI; legacy NaN
# encoding; misaligned accesses trap) with Debian's
# g++-mips64el-linux-gnuabi64; programs run under qemu-mips64el.
set(CMAKE_SYSTEM_PROCESSOR mips64el)
set(ZARNIK_CROSS_TRIPLE mips64el-linux-gnuabi64)
set(ZARNIK_QEMU qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
