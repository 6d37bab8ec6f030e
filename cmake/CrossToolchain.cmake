# A build for another Linux processor with Debian's cross compiler, its
# programs run under qemu's user-mode emulator (called by name, so no binfmt
# registration is needed): CTest, GoogleTest's test discovery and the
# tests that start programs prefix it. Included by cmake/toolchain-ARCH.cmake,
# which sets RADIXMILL_CROSS_PROCESSOR (the triplet's and qemu's name).
# Such a build has no Qt: configure it with -DRADIXMILL_BUILD_PROGRAMS=OFF,
# as `make cross-test` does.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${RADIXMILL_CROSS_PROCESSOR})
set(triplet ${RADIXMILL_CROSS_PROCESSOR}-linux-gnu)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
# The target's libraries and loader live under /usr/TRIPLET.
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Cached, so that `make cross-roundtrip` reads it from the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${RADIXMILL_CROSS_PROCESSOR} -L /usr/${triplet}
    CACHE STRING "How the programs built here run on this machine")
