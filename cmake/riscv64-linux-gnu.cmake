# Cross-compiles for RISC-V 64 Linux (LP64D: float arguments NaN-boxed in
# FPU registers) with Debian's g++-riscv64-linux-gnu; programs run under
# qemu-riscv64.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(ZARNIK_CROSS_TRIPLE riscv64-linux-gnu)
set(ZARNIK_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
