#!/usr/bin/env bash
# tests/build_depends_check.sh SOURCE
# debian/control's Build-Depends against the packages that packages.txt's
# [build] installs (with the sections it includes): a package on one side
# only fails the check, named, unless it is listed below as rightly so.
set -euo pipefail
src=$(cd "$1" && pwd)

# Only in packages.txt, each with why:
declare -A only_in_packages=(
    # build-essential's, which Build-Depends must not name (Debian Policy 4.2)
    [g++]=build-essential [make]=build-essential [dpkg-dev]=build-essential
    # the programs' font when they run, which the package recommends
    [fonts-dejavu-core]="run time only"
)
# Only in Build-Depends: a virtual package, and the section of packages.txt
# that installs the real one.
declare -A provided_by=([debhelper-compat]="debhelper package")

findings=0
fail() { echo "FAIL $*"; findings=$((findings + 1)); }

# Build-Depends' names: no versions, architectures, profiles or ":any";
# of alternatives the first, which is what apt installs.
mapfile -t control < <(awk '
    /^Build-Depends:/ { inside = 1; sub(/^Build-Depends:/, ""); print; next }
    inside && /^[ \t]/ { print; next }
    { inside = 0 }' "$src/debian/control" | tr ',' '\n' |
    sed 's/|.*//; s/([^)]*)//g; s/\[[^]]*\]//g; s/<[^>]*>//g; s/:[a-z]*//; s/[[:space:]]//g' | sed '/^$/d' | sort -u)
[ ${#control[@]} -gt 0 ] || { echo "FAIL debian/control: no Build-Depends read"; exit 1; }
section() { "$src/scripts/install-deps.sh" --list "$1" | cut -d' ' -f1 | sort -u; }
mapfile -t build < <(section build)

has() { local want=$1 item; shift; for item; do [ "$item" = "$want" ] && return 0; done; return 1; }

for pkg in "${control[@]}"; do
    if [ -n "${provided_by[$pkg]:-}" ]; then
        read -r real where <<<"${provided_by[$pkg]}"
        has "$real" $(section "$where") ||
            fail "debian/control's Build-Depends has $pkg, which $real gives, and packages.txt's [$where] lacks $real"
    elif ! has "$pkg" "${build[@]}"; then
        fail "debian/control's Build-Depends has $pkg, and packages.txt's [build] lacks it"
    fi
done
for pkg in "${build[@]}"; do
    if [ -n "${only_in_packages[$pkg]:-}" ]; then
        ! has "$pkg" "${control[@]}" ||
            fail "packages.txt's [build] has $pkg ($(printf %s "${only_in_packages[$pkg]}")), and Build-Depends names it too"
    elif ! has "$pkg" "${control[@]}"; then
        fail "packages.txt's [build] has $pkg, and debian/control's Build-Depends lacks it"
    fi
done
for pkg in "${!only_in_packages[@]}"; do
    has "$pkg" "${build[@]}" || fail "$pkg is listed here as in packages.txt only, and its [build] lacks it"
done

[ $findings -eq 0 ] || exit 1
echo "ok   Build-Depends (${control[*]}) agree with packages.txt's [build] (${build[*]})"
