# Cross build for s390x Linux (IBM Z, big-endian), run under qemu-s390x
# (see CrossToolchain.cmake).
set(RADIXMILL_CROSS_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/CrossToolchain.cmake)
