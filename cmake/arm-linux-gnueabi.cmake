# Cross-compiles for 32-bit ARM Linux, soft-float (base AAPCS: float
# arguments and results in integer registers) with Debian's
# g++-arm-linux-gnueabi; programs run under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv5te)
set(ZARNIK_CROSS_TRIPLE arm-linux-gnueabi)
set(ZARNIK_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
