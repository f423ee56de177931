# Cross-compiles for 32-bit PA-RISC Linux (big-endian; the stack grows
# upward; the quiet bit of a NaN is inverted; 8-byte long double) with
# Debian's g++-hppa-linux-gnu; programs run under qemu-hppa.
set(CMAKE_SYSTEM_PROCESSOR hppa)
set(ZARNIK_CROSS_TRIPLE hppa-linux-gnu)
set(ZARNIK_QEMU qemu-hppa)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
