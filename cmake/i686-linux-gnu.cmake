# Cross-compiles for 32-bit x86 Linux (System V i386: every argument on the
# stack, a float result in the x87 register) with Debian's
# g++-i686-linux-gnu; programs run under qemu-i386.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZARNIK_CROSS_TRIPLE i686-linux-gnu)
set(ZARNIK_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
