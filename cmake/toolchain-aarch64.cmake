# Cross build for aarch64 Linux (64-bit Arm, little-endian), run under
# qemu-aarch64 (see CrossToolchain.cmake).
set(RADIXMILL_CROSS_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/CrossToolchain.cmake)
