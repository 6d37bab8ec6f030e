#!/usr/bin/env bash
# tests/build_depends_faults.sh SOURCE
# build_depends_check.sh on copies of debian/control and packages.txt, each
# with one fault: each must fail with the line that names its package.
set -euo pipefail
src=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# case @ file @ sed edit @ the FAIL line expected
cases=(
    "dropped from Build-Depends@debian/control@/librsvg2-bin,/d@FAIL packages.txt's [build] has librsvg2-bin, and debian/control's Build-Depends lacks it"
    "added to Build-Depends@debian/control@s/cmake,/cmake, libfoo-dev (>= 1) [amd64] | libbar,/@FAIL debian/control's Build-Depends has libfoo-dev, and packages.txt's [build] lacks it"
    "dropped from [build]@packages.txt@/^qt6-base-dev-tools\$/d@FAIL debian/control's Build-Depends has qt6-base-dev-tools, and packages.txt's [build] lacks it"
    "added to [build]@packages.txt@s/^qt6-base-dev\$/qt6-base-dev\nlibfoo-dev/@FAIL packages.txt's [build] has libfoo-dev, and debian/control's Build-Depends lacks it"
    "dropped from an included section@packages.txt@/^cmake\$/d@FAIL debian/control's Build-Depends has cmake, and packages.txt's [build] lacks it"
    "real package of a virtual one dropped@packages.txt@/^debhelper\$/d@FAIL debian/control's Build-Depends has debhelper-compat, which debhelper gives, and packages.txt's [package] lacks debhelper"
)
failed=0
for row in "${cases[@]}"; do
    IFS='@' read -r name file edit expected <<<"$row"
    rm -rf "$work/tree"
    mkdir -p "$work/tree/debian" "$work/tree/scripts"
    cp "$src/debian/control" "$work/tree/debian/"
    cp "$src/packages.txt" "$work/tree/"
    cp "$src/scripts/install-deps.sh" "$work/tree/scripts/"
    sed -i "$edit" "$work/tree/$file"
    if cmp -s "$src/$file" "$work/tree/$file"; then
        echo "FAIL $name: the edit '$edit' changed nothing in $file"
        failed=1
        continue
    fi
    status=0
    output=$(bash "$src/tests/build_depends_check.sh" "$work/tree") || status=$?
    if [ $status -eq 0 ] || ! grep -qxF "$expected" <<<"$output"; then
        echo "FAIL $name: expected status 1 and the line \"$expected\"; received status $status and:"
        echo "$output"
        failed=1
    else
        echo "ok   $name"
    fi
done
exit $failed
