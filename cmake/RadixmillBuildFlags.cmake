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

# Release builds are hardened as Debian hardens its packages: with the flags
# of dpkg-buildflags under debian/hardening.mk's settings (hardening=+all),
# which packaging/hardening-flags.sh reads for the machine built for. PIE,
# one of them, is the compiler's default on Debian, so dpkg-buildflags adds
# no flag for it. The Debian package build (debian/rules) turns this off
# because dpkg-buildflags hands it the same flags itself. The sanitizer and
# fuzzing builds keep theirs alone: _FORTIFY_SOURCE and the sanitizers check
# the same calls in two ways.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT RADIXMILL_SANITIZE AND NOT RADIXMILL_FUZZ)
    set(radixmill_hardening_default ON)
else()
    set(radixmill_hardening_default OFF)
endif()
option(RADIXMILL_HARDENING "Harden like dpkg-buildflags with hardening=+all" ${radixmill_hardening_default})

function(radixmill_harden)
    set(script ${PROJECT_SOURCE_DIR}/packaging/hardening-flags.sh)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script} ${PROJECT_SOURCE_DIR}/debian/hardening.mk)
    # The Debian architecture of the compiler's target, this machine's unless cross-compiling.
    set(arch "")
    if(CMAKE_LIBRARY_ARCHITECTURE)
        execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
            OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    execute_process(COMMAND bash ${script} ${arch}
        OUTPUT_VARIABLE flags ERROR_VARIABLE error RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT flags MATCHES "^([^\n]+)\n([^\n]+)\n$")
        message(FATAL_ERROR "No hardening flags from dpkg-buildflags (packages.txt [build] has dpkg-dev); "
            "-DRADIXMILL_HARDENING=OFF builds without them.\n${error}")
    endif()
    separate_arguments(compile UNIX_COMMAND "${CMAKE_MATCH_1}")
    separate_arguments(link UNIX_COMMAND "${CMAKE_MATCH_2}")
    add_compile_options(${compile})
    add_link_options(${link})
endfunction()

if(RADIXMILL_HARDENING)
    radixmill_harden()
endif()
