# Cross-compiles for 64-bit SPARC Linux (big-endian; misaligned loads
# fault) with Debian's g++-sparc64-linux-gnu; programs run under
# qemu-sparc64.
set(CMAKE_SYSTEM_PROCESSOR sparc64)
set(ZARNIK_CROSS_TRIPLE sparc64-linux-gnu)
set(ZARNIK_QEMU qemu-sparc64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
