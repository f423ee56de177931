# Cross-compiles for m68k Linux (pointers and wider types 2-byte aligned;
# floats pass through the 68881 FPU's registers) with Debian's
# g++-m68k-linux-gnu; programs run under qemu-m68k.
set(CMAKE_SYSTEM_PROCESSOR m68k)
set(ZARNIK_CROSS_TRIPLE m68k-linux-gnu)
set(ZARNIK_QEMU qemu-m68k)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
