# Cross-compiles for 32-bit little-endian MIPS Linux (o32 ABI: float
# arguments in FPU registers while they lead; 8-byte long double) with
# Debian's g++-mipsel-linux-gnu; programs run under qemu-mipsel.
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(ZARNIK_CROSS_TRIPLE mipsel-linux-gnu)
set(ZARNIK_QEMU qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
