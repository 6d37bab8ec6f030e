#!/usr/bin/env bash
# tests/package_check.sh SOURCE BUILD
# Checks the Debian packages that packaging/build-deb.sh left in BUILD from
# the tree SOURCE, with the tools Debian itself uses: lintian, hardening-check
# (and the build log for what it cannot see), appstreamcli, desktop-file-validate,
# man; then what the package installs where, that both programs start, that
# a second build of the same sources in another folder, at another time,
# gives the same files byte for byte, and (as root) that the package
# installs with apt into a fresh Debian root of its own, serves an ordinary
# user and root there, and purges cleanly; this machine's own dpkg is not
# used, so an installed copy of the package here stays as it was. Every
# finding is reported with the tool's own line; any finding fails the check.
# Findings are counted in this shell: fail_lines reads its lines from a
# redirection, never from a pipe, whose subshell would lose the count.
set -euo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)

name=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Source)
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
deb=$build/${name}_${version}_$arch.deb
log=$build/${name}_${version}_$arch.build
dbgsym=$build/${name}-dbgsym_${version}_$arch.deb
[ -f "$dbgsym" ] || dbgsym=$build/${name}-dbgsym_${version}_$arch.ddeb

work=$(mktemp -d)
installed_pid=
cleanup() {
    [ -z "$installed_pid" ] || { kill "$installed_pid" 2>/dev/null; wait "$installed_pid" 2>/dev/null; } || true
    rm -rf "$work"
}
trap cleanup EXIT

findings=0
passes=0
fail() {
    echo "FAIL $*"
    findings=$((findings + 1))
}
ok() {
    echo "ok   $*"
    passes=$((passes + 1))
}
# Each line of a tool's output, as a finding of CHECK.
fail_lines() {
    local check=$1 line any=no
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        fail "$check: $line"
        any=yes
    done
    [ $any = yes ] || fail "$check: failed without a message"
}

for tool in lintian hardening-check blhc appstreamcli desktop-file-validate man dpkg-deb readelf strings file cmp \
    Xvfb openbox xdotool xprop mmdebstrap unshare chroot; do
    command -v "$tool" >/dev/null || { echo "FAIL $tool is not installed; make package installs it"; exit 1; }
done

for file in "$deb" "$dbgsym" "$log"; do
    [ -f "$file" ] || { echo "FAIL missing $file; run make package"; exit 1; }
done

# The installed package's check spends most of its minute fetching
# packages, so it runs beside the others; its lines come at the end.
if [ "$(id -u)" -eq 0 ]; then
    CHECKS_SECONDS=1500 "$src/tests/e2e/installed_e2e.sh" "$deb" >"$work/installed.txt" 2>&1 &
    installed_pid=$!
fi

# --- lintian: no error, no warning, and every override in use.
lintian_out=$(lintian --display-info --show-overrides "$deb" "$dbgsym" 2>&1) || true
bad=$(grep -E '^[EW]: |unused-override|mismatched-override' <<<"$lintian_out" || true)
if [ -n "$bad" ]; then
    fail_lines lintian <<<"$bad"
else
    ok "lintian: no error, no warning ($(grep -c '^O: ' <<<"$lintian_out" || true) overridden, $(grep -c '^I: ' <<<"$lintian_out" || true) info)"
fi
grep -E '^[IO]: ' <<<"$lintian_out" | sed 's/^/     /' || true

# --- What the package installs, and where.
root=$work/root
dpkg-deb -x "$deb" "$root"
# The window icon's sizes, each installed for the desktop.
icon_sizes="16 22 24 32 48 64 128 256"
expected=$(sort <<EOF
./usr/bin/Radixmill
./usr/bin/RadixmillTests
./usr/share/applications/invalid.radixmill.Radixmill.desktop
./usr/share/applications/invalid.radixmill.RadixmillTests.desktop
./usr/share/doc/radixmill/changelog.gz
./usr/share/doc/radixmill/copyright
$(for size in $icon_sizes; do echo "./usr/share/icons/hicolor/${size}x$size/apps/radixmill.png"; done)
./usr/share/icons/hicolor/scalable/apps/radixmill.svg
./usr/share/lintian/overrides/radixmill
./usr/share/man/man1/Radixmill.1.gz
./usr/share/man/man1/RadixmillTests.1.gz
./usr/share/metainfo/invalid.radixmill.Radixmill.metainfo.xml
EOF
)
actual=$(cd "$root" && find . -type f -o -type l | sort)
if [ "$actual" = "$expected" ]; then
    ok "contents: the $(wc -l <<<"$expected") expected files"
else
    fail_lines contents < <(diff <(echo "$expected") <(echo "$actual") | grep '^[<>]' |
        sed -e 's/^</missing:/' -e 's/^>/unexpected:/')
fi
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$root/usr/share/doc/radixmill/copyright" || fail "copyright: not in the machine-readable format"
for program in Radixmill RadixmillTests; do
    [ -x "$root/usr/bin/$program" ] || fail "contents: usr/bin/$program is not executable"
done

# --- Stripped programs, their symbols in the -dbgsym package.
dbgroot=$work/dbgsym
dpkg-deb -x "$dbgsym" "$dbgroot"
for program in Radixmill RadixmillTests; do
    binary=$root/usr/bin/$program
    description=$(file -b "$binary")
    case $description in
        *", stripped"*) ;;
        *) fail "strip: usr/bin/$program: $description" ;;
    esac
    id=$(readelf -n "$binary" | sed -n 's/^ *Build ID: //p')
    debug=$dbgroot/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    if [ -n "$id" ] && [ -f "$debug" ] && grep -q '\.debug_info' <<<"$(readelf -S "$debug" 2>/dev/null)"; then
        ok "strip: $program stripped, its debug symbols in $(basename "$dbgsym")"
    else
        fail "strip: no debug symbols for $program (build id '${id}') in $(basename "$dbgsym")"
    fi
done

# --- Hardening, on the installed programs. hardening-check cannot pass two
# of its tests on Debian 12 whatever the flags, so those two are read off
# the build log instead (below):
# - control flow: the linker marks a program IBT/SHSTK only if every input
#   is; glibc's Scrt1.o, crti.o and crtn.o are not (Debian 12's /usr/bin/ls
#   fails this test too);
# - fortify: it looks for __*_chk calls, and _FORTIFY_SOURCE=2 makes one only
#   where the size is known at build time and not proved safe; neither
#   program has such a call, so it finds only plain memcpy and the like.
for program in Radixmill RadixmillTests; do
    if report=$(hardening-check --nocfprotection --nofortify "$root/usr/bin/$program" 2>&1); then
        ok "hardening-check: $program"
    else
        { grep -E ': no|unknown-elf' <<<"$report" | grep -v '(ignored)' || echo "$report"; } |
            fail_lines "hardening-check $program"
    fi
    sed -n 's/^ */     /p' <<<"$report" | tail -n +2
done
# Every compiler call on the project's sources had every hardening flag:
# those of debian/hardening.mk for this machine (packaging/hardening-flags.sh),
# and debian/rules' own cet-report for the linker.
compiles=$(grep -E '/usr/bin/c\+\+ .* -c [^ ]+\.cpp$' "$log" | grep -v -- ' -E ' || true)
links=$(grep -E '/usr/bin/c\+\+ .* -o (Radixmill|RadixmillTests) ' "$log" || true)
[ "$(wc -l <<<"$compiles")" -ge 10 ] || fail "build log: fewer compiler calls than sources in $log"
[ "$(wc -l <<<"$links")" -eq 2 ] || fail "build log: not one link of each program in $log"
hardening=$("$src/packaging/hardening-flags.sh" "$arch")
for flag in $(sed -n 1p <<<"$hardening"); do
    missing=$(grep -v -e " $flag " <<<"$compiles" | sed 's/.* -c //' || true)
    [ -z "$missing" ] || fail "build log: $flag missing in the compilation of $missing"
done
for flag in $(sed -n 2p <<<"$hardening") -Wl,-z,cet-report=warning; do
    missing=$(grep -v -e " $flag " <<<"$links" || true)
    [ -z "$missing" ] || fail "build log: $flag missing in: $missing"
done
# With cet-report the linker names every input without IBT and SHSTK.
unmarked=$(grep 'missing IBT and SHSTK properties' "$log" | grep -v -E '/(Scrt1|crti|crtn)\.o: ' || true)
[ -z "$unmarked" ] || fail_lines "control flow" <<<"$unmarked"
blhc_out=$(blhc --bindnow "$log" 2>&1) || true
[ -z "$blhc_out" ] || fail_lines blhc <<<"$blhc_out"
[ -n "$unmarked$blhc_out" ] ||
    ok "build log: every compile and link hardened; only glibc's crt files lack IBT/SHSTK"

# --- Recorded paths: relative to the tree, never the build folder. (In
# RadixmillTests the linker keeps "Convertor.cpp" as the tail of
# "Test/TestConvertor.cpp", so it is looked for in Radixmill only.)
for program in Radixmill RadixmillTests; do
    recorded=$(strings -a "$root/usr/bin/$program" | grep -E '\.(c|cc|cpp|h|hpp)$' || true)
    [ "$program" = RadixmillTests ] || grep -qx 'Convertor.cpp' <<<"$recorded" ||
        fail "paths: usr/bin/$program does not record Convertor.cpp as its relative path"
    absolute=$(grep '^/' <<<"$recorded" || true)
    [ -z "$absolute" ] || fail_lines "paths: usr/bin/$program records an absolute source path" <<<"$absolute"
done
held=$(grep -rl -a -F -e "$build" -e "$src/" "$root" "$dbgroot" || true)
[ -z "$held" ] && ok "paths: source paths relative to the tree; no file holds the build folder" ||
    fail_lines "paths: holds the build folder's absolute path" <<<"$held"

# --- Desktop entries and AppStream metadata, and their one id. Each
# program has an entry whose StartupWMClass is its window's class (the
# program's name), so docks match its window to the entry; the runner's
# is kept out of the menus.
desktop=$root/usr/share/applications/invalid.radixmill.Radixmill.desktop
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
for program in Radixmill RadixmillTests; do
    entry=$root/usr/share/applications/invalid.radixmill.$program.desktop
    desktop_out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$desktop_out" ] &&
        ok "desktop-file-validate: $(basename "$entry")" || fail_lines desktop-file-validate <<<"$desktop_out"
    grep -qx "Exec=$program" "$entry" && grep -qx "StartupWMClass=$program" "$entry" ||
        fail "desktop entry $(basename "$entry") does not start $program or name its window class"
done
grep -qx 'NoDisplay=true' "$root/usr/share/applications/invalid.radixmill.RadixmillTests.desktop" ||
    fail "desktop entry of RadixmillTests is shown in the menus"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in $icon_sizes; do
    png=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ -f "$png" ] && grep -q "$size x $size" <<<"$(file -b "$png")" || fail "icon: $icon.png missing or not $size x $size"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "icon: scalable $icon.svg missing"
if appstream_out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1); then
    ok "appstreamcli validate --no-net: $(basename "$metainfo")"
    grep -E '^[IP]: ' <<<"$appstream_out" | sed 's/^/     /' || true
else
    fail_lines appstreamcli < <(grep -E '^[EW]: ' <<<"$appstream_out" || echo "$appstream_out")
fi
component=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ "$component.desktop" = "$(basename "$desktop")" ] && [ "$launchable" = "$(basename "$desktop")" ] &&
    ok "ids: desktop entry, component id and launchable agree ($component)" ||
    fail "ids: desktop entry $(basename "$desktop"), component id $component, launchable $launchable"

# --- Manual pages: groff's warnings, and the sections the pages promise.
for page in Radixmill RadixmillTests; do
    file=$root/usr/share/man/man1/$page.1.gz
    man_out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >"$work/$page.txt") || true
    [ -z "$man_out" ] || fail_lines "man --warnings $page.1" <<<"$man_out"
    for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT FILES 'EXIT STATUS'; do
        grep -qx "$section" "$work/$page.txt" || fail "man $page.1: no $section section"
    done
    [ -n "$man_out" ] || ok "man --warnings: $page.1"
done
grep -q 'RadixmillTests.ini' "$work/RadixmillTests.txt" || fail "man RadixmillTests.1: settings file not named"

# --- The version: the changelog's, which the build takes too, in every
# file that restates it.
stated=$(zcat "$root"/usr/share/man/man1/*.1.gz | sed -n 's/^\.TH .* "Radixmill \([^"]*\)".*/\1/p'
    sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
wrong=$(grep -v -x -F "$version" <<<"$stated" || true)
[ "$(wc -l <<<"$stated")" -eq 3 ] && [ -z "$wrong" ] &&
    ok "version: both manual pages and the AppStream release say $version, as debian/changelog" ||
    fail "version: debian/changelog says $version, the manual pages and AppStream release: $(echo $stated)"

# --- Both installed programs start (offscreen) and keep running.
for program in Radixmill RadixmillTests; do
    status=0
    HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen \
        timeout 3 "$root/usr/bin/$program" >"$work/$program.out" 2>&1 || status=$?
    [ $status -eq 124 ] && ok "starts: $program" ||
        fail "starts: $program ended with status $status: $(head -c 300 "$work/$program.out")"
done

# --- Reproducible: the same sources again, in another folder, checked out
# later (every file's time is now), with another umask, time zone and
# locale, and SOURCE_DATE_EPOCH as the first build recorded it.
buildinfo=$build/${name}_${version}_$arch.buildinfo
epoch=$(sed -n 's/^ SOURCE_DATE_EPOCH="\([0-9]*\)"$/\1/p' "$buildinfo")
[ -n "$epoch" ] || fail "reproducible: no SOURCE_DATE_EPOCH in $buildinfo"
again=$work/elsewhere/$RANDOM/radixmill-again
copy=$again/source
mkdir -p "$copy"
if [ -d "$src/.git" ] || [ -f "$src/.git" ]; then
    (cd "$src" && git ls-files -z --cached --others --exclude-standard \
        | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done \
        | tar --null -T - -cf -) | (umask 002 && tar -C "$copy" --no-same-permissions -m -xf -)
else
    tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | (umask 002 && tar -C "$copy" -m -xf -)
fi
if (umask 002 && SOURCE_DATE_EPOCH=$epoch TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 \
    "$src/packaging/build-deb.sh" "$copy" "$again") >"$work/again.txt" 2>&1; then
    for package in "$deb" "$dbgsym"; do
        other=$again/$(basename "$package")
        if [ ! -f "$other" ]; then
            fail "reproducible: the second build made no $(basename "$package")"
        elif difference=$(cmp "$package" "$other" 2>&1); then
            ok "reproducible: $(basename "$package") byte for byte the same from $again"
        else
            fail "reproducible: $difference (diffoscope shows where)"
        fi
    done
else
    fail_lines "second build" < <(tail -n 20 "$work/again.txt")
fi

# --- Installed with apt in a Debian root of its own, used there by an
# ordinary user and by root, and purged.
if [ -n "$installed_pid" ]; then
    status=0
    wait "$installed_pid" || status=$?
    installed_pid=
    installed_out=$(cat "$work/installed.txt")
    grep '^ok' <<<"$installed_out" | sed 's/^/     /' || true
    if [ $status -eq 0 ]; then
        ok "installed: apt-get install in a fresh Debian root, both programs used by nobody and by root, dpkg --purge"
    else
        fail_lines installed < <({ grep -E '^FAIL' <<<"$installed_out" || tail -n 5 <<<"$installed_out"; } |
            sed 's/^FAIL //')
    fi
else
    echo "skip installed: making a Debian root and installing there needs root"
fi

echo "package: $passes passed, $findings failed"
[ $findings -eq 0 ]
