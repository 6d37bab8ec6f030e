# Flags of the build for Windows: one .exe that needs no DLL beside it,
# hardened and reproducible.
#
# libgcc, libstdc++ and winpthread linked in.
add_link_options(-static)
# Stack canaries and the checked string functions where MinGW-w64 has them
# (libssp, linked in by -static too); ASLR with high-entropy addresses, and
# DEP.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    add_compile_options(-fstack-protector-strong -D_FORTIFY_SOURCE=2)
    add_link_options(-fstack-protector-strong)
endif()
add_link_options(-Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
# A release carries no symbols: Windows' debuggers cannot read GCC's anyway.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    add_link_options(-s)
endif()
# No time in the PE header: two builds of one commit give the same bytes.
add_link_options(-Wl,--no-insert-timestamp)
