# How a release build is hardened: as Debian hardens its packages, by
# dpkg-buildflags with hardening=+all. The one place of these settings:
# debian/rules includes this file for the package build, and
# packaging/hardening-flags.sh reads the flags they give for every other
# release build (cmake/RadixmillBuildFlags.cmake) and for the check of the
# package's build log (tests/package_check.sh).
include /usr/share/dpkg/architecture.mk

export DEB_BUILD_MAINT_OPTIONS = hardening=+all
# Debian 12's dpkg (1.21) has no "stackclash" and "branch" features yet;
# dpkg 1.22 adds them to hardening=+all with these flags on x86, the one
# kind of machine with control-flow protection (cet).
cet := $(filter amd64 i386,$(DEB_HOST_ARCH))
ifneq (,$(cet))
export DEB_CFLAGS_MAINT_APPEND = -fstack-clash-protection -fcf-protection
export DEB_CXXFLAGS_MAINT_APPEND = -fstack-clash-protection -fcf-protection
endif
