# Cross-compiles for s390x Linux (64-bit, big-endian) with Debian's
# g++-s390x-linux-gnu; programs run under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(ZARNIK_CROSS_TRIPLE s390x-linux-gnu)
set(ZARNIK_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
