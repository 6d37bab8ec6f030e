#!/usr/bin/env bash
# Installs the build into a staging folder and checks what lands where.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null

fail() { echo "FAIL $*"; exit 1; }
for program in Radixmill RadixmillTests; do
    [ -x "$stage/usr/bin/$program" ] || fail "bin/$program missing or not executable"
done
desktop=$stage/usr/share/applications/radixmill.desktop
[ -f "$desktop" ] || fail "desktop entry missing"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'Exec=Radixmill' "$desktop" || fail "desktop entry does not start Radixmill"
icon=$(sed -n 's/^Icon=//p' "$desktop")
png=$stage/usr/share/icons/hicolor/32x32/apps/$icon.png
svg=$stage/usr/share/icons/hicolor/scalable/apps/$icon.svg
[ -f "$png" ] || fail "32x32 icon $icon.png missing"
[ -f "$svg" ] || fail "scalable icon $icon.svg missing"
file "$png" | grep -q '32 x 32' || fail "icon is not 32 x 32: $(file "$png")"
unexpected=$(cd "$stage" && find . -type f | sort | grep -v -x -e ./usr/bin/Radixmill -e ./usr/bin/RadixmillTests \
    -e ./usr/share/applications/radixmill.desktop -e "./usr/share/icons/hicolor/32x32/apps/$icon.png" \
    -e "./usr/share/icons/hicolor/scalable/apps/$icon.svg" || true)
[ -z "$unexpected" ] || fail "unexpected files installed: $unexpected"
echo "ok install layout"
