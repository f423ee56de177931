# Cross-compiles for 32-bit ARM Linux, hard-float (AAPCS VFP: float
# arguments and results in VFP registers; Thumb code, so a function's
# address has its low bit set; 8-byte long double) with Debian's
# g++-arm-linux-gnueabihf; programs run under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7)
set(ZARNIK_CROSS_TRIPLE arm-linux-gnueabihf)
set(ZARNIK_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
