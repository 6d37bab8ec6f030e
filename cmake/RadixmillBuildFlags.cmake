# Flags for reproducible and hardened builds.
#
# Every build records source paths relative to the source tree, so a
# message built from __FILE__ / __builtin_FILE() reads "Convertor.cpp" and
# two builds in different folders give the same binaries. GCC and clang try
# the last matching map first: files of the tree lose the tree's prefix, a
# build folder outside the tree becomes ".", the tree itself too.
add_compile_options(
    "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
    "-ffile-prefix-map=${PROJECT_BINARY_DIR}=."
    "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")

# Release builds are hardened as Debian's `dpkg-buildflags` hardens with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all. The Debian package build
# (debian/rules) turns this off because dpkg-buildflags hands it the same
# flags itself. The sanitizer and fuzzing builds keep theirs alone:
# _FORTIFY_SOURCE and the sanitizers check the same calls in two ways.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT RADIXMILL_SANITIZE AND NOT RADIXMILL_FUZZ)
    set(radixmill_hardening_default ON)
else()
    set(radixmill_hardening_default OFF)
endif()
option(RADIXMILL_HARDENING "Harden like dpkg-buildflags with hardening=+all" ${radixmill_hardening_default})

if(RADIXMILL_HARDENING)
    add_compile_options(
        -fstack-protector-strong     # hardening=+stackprotectorstrong
        -fstack-clash-protection     # +stackclash
        -Wformat -Werror=format-security) # +format
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
        add_compile_options(-fcf-protection) # +branch, on x86
    endif()
    add_compile_definitions(_FORTIFY_SOURCE=2) # +fortify
    add_link_options(-Wl,-z,relro -Wl,-z,now)  # +relro, +bindnow
    # +pie: position-independent executables.
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
endif()
