#!/usr/bin/env bash
# packaging/build-deb.sh SOURCE OUT
# Builds the Debian packages of the source tree SOURCE with dpkg-buildpackage
# (debhelper, debian/) and leaves them in OUT, with the .buildinfo, .changes
# and the build log (.build). The sources are first copied to
# OUT/radixmill-VERSION, so the tree itself stays clean and the packages do
# not land in the folder above it.
#
# Timestamps come from SOURCE_DATE_EPOCH; unset, it is the time of the
# source's last commit (and without git, dpkg's default: the changelog's
# date). The copied sources get that time too, so what they install carries
# no checkout time.
set -euo pipefail
src=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

name=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Source)
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)

if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$src" rev-parse --show-toplevel >/dev/null 2>&1 \
    && [ "$(git -C "$src" rev-parse --show-toplevel)" = "$src" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct)
fi
: "${SOURCE_DATE_EPOCH:=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)}"
export SOURCE_DATE_EPOCH

# The files of the tree: under git, the tracked ones and new ones not
# ignored (so uncommitted work is packaged too); else all but build folders.
stage=$out/$name-$version
rm -rf "$stage"
mkdir -p "$stage"
if [ -d "$src/.git" ] || [ -f "$src/.git" ]; then
    (cd "$src" && git ls-files -z --cached --others --exclude-standard \
        | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done \
        | tar --null -T - -cf -) | tar -C "$stage" -xf -
else
    tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$stage" -xf -
fi
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

rm -f "$out/${name}"_*"${version}_$arch".* "$out/${name}"-dbgsym_*"${version}_$arch".*
log=$out/${name}_${version}_$arch.build
echo "Building ${name}_$version in $stage (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
set +e
(cd "$stage" && dpkg-buildpackage -b -us -uc -J"$(nproc)") >"$log" 2>&1
status=$?
set -e
if [ $status -ne 0 ]; then
    tail -n 40 "$log"
    echo "dpkg-buildpackage failed ($status); the whole log is $log"
    exit $status
fi
rm -rf "$stage"
ls "$out/${name}"*"_${version}_$arch."*deb
