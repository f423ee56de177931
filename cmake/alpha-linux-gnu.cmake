# Cross-compiles for Alpha Linux (64-bit little-endian) with Debian's
# g++-alpha-linux-gnu; programs run under qemu-alpha.
set(CMAKE_SYSTEM_PROCESSOR alpha)
set(ZARNIK_CROSS_TRIPLE alpha-linux-gnu)
set(ZARNIK_QEMU qemu-alpha)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
