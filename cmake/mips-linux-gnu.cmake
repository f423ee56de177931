# Cross-compiles for 32-bit big-endian MIPS Linux (o32 ABI) with Debian's
# g++-mips-linux-gnu; programs run under qemu-mips.
set(CMAKE_SYSTEM_PROCESSOR mips)
set(ZARNIK_CROSS_TRIPLE mips-linux-gnu)
set(ZARNIK_QEMU qemu-mips)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
