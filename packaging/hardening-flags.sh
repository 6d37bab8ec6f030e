#!/usr/bin/env bash
# packaging/hardening-flags.sh [DEB_HOST_ARCH]
# The flags that harden a release build as Debian hardens its packages, for
# the machine DEB_HOST_ARCH (default: this one's): those that dpkg-buildflags
# gives with the settings of debian/hardening.mk and not with all hardening
# off. Two lines: the compiler's (CPPFLAGS, CXXFLAGS), then the linker's
# (LDFLAGS). cmake/RadixmillBuildFlags.cmake builds with them;
# tests/package_check.sh looks for them in the package's build log.
set -euo pipefail
shopt -s inherit_errexit
command -v dpkg-buildflags >/dev/null ||
    { echo "dpkg-buildflags is missing (packages.txt [build] has dpkg-dev)" >&2; exit 1; }
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 0 ] || export DEB_HOST_ARCH=$1
# Only debian/hardening.mk's settings count: none that a caller exported,
# and nothing of a make that runs this one.
while read -r name; do unset "$name"; done < <(compgen -e | grep -E '^DEB_(.*_MAINT_.*|BUILD_MAINT_OPTIONS)$' || true)
unset MAKEFLAGS MFLAGS MAKELEVEL

hardened() {
    make -s --no-print-directory -f "$here/debian/hardening.mk" \
        --eval "radixmill-flags: ; @dpkg-buildflags --get $1" radixmill-flags
}
plain() { DEB_BUILD_MAINT_OPTIONS=hardening=-all dpkg-buildflags --get "$1"; }

# The words of the flags VARIABLE... that hardening adds, in their order.
added() {
    local name word flags
    local -a with without
    local -A plain_words=()
    for name in "$@"; do
        flags=$(hardened "$name")
        read -r -a with <<<"$flags"
        flags=$(plain "$name")
        read -r -a without <<<"$flags"
        for word in "${without[@]}"; do plain_words[$word]=1; done
        for word in "${with[@]}"; do [ -n "${plain_words[$word]:-}" ] || printf '%s ' "$word"; done
    done
}
compile=$(added CPPFLAGS CXXFLAGS)
link=$(added LDFLAGS)
[ -n "$compile" ] && [ -n "$link" ] || { echo "dpkg-buildflags gave no hardening flags" >&2; exit 1; }
echo "${compile% }"
echo "${link% }"
