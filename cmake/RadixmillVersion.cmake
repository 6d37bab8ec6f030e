# The project's version has one place: the latest entry of debian/changelog,
# "radixmill (1.0.0) unstable; ...". An epoch or a Debian revision, should
# the entry ever have one, is not part of it. Included before project().
set(radixmill_changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
file(STRINGS ${radixmill_changelog} radixmill_changelog_head LIMIT_COUNT 1)
if(NOT radixmill_changelog_head MATCHES "^[a-z0-9][a-z0-9.+-]* \\(([0-9]+:)?([0-9]+(\\.[0-9]+)*)[^)]*\\)")
    message(FATAL_ERROR "debian/changelog: no version in its first line: ${radixmill_changelog_head}")
endif()
set(RADIXMILL_VERSION ${CMAKE_MATCH_2})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${radixmill_changelog})
