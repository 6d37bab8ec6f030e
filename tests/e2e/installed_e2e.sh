#!/usr/bin/env bash
# tests/e2e/installed_e2e.sh PACKAGE
# Installs the package as a user would, with apt-get and its dependencies
# from Debian's archive, into a fresh minimal Debian of this machine's
# release (mmdebstrap) that is thrown away afterwards; runs both installed
# programs there as an ordinary user and as root on a real X server under a
# window manager; and purges the package again. The runner must keep each
# user's settings in that user's configuration folder, never beside the
# installed program, and the purge must leave nothing behind.
#
# The machine's own dpkg is never used, so the check runs the same whether
# or not the package is installed here, and leaves that installation as it
# was. The X server and window manager run on this machine; the programs in
# the root reach the display through X's abstract socket. Needs root (for
# mmdebstrap, chroot and the mounts) and Debian's archive.
set -euo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

[ "$(id -u)" -eq 0 ] || { echo "FAIL installed: needs root to make the Debian root and install the package there"; exit 1; }
# Every mount of this check is made in a mount namespace of its own, so none
# outlives it, whatever ends it.
if [ -z "${RADIXMILL_OWN_MOUNTS:-}" ]; then
    RADIXMILL_OWN_MOUNTS=1 exec unshare --mount --propagation private -- "$0" "$@"
fi
. "$here/xsession.sh"

name=$(dpkg-deb -f "$deb" Package)
# What this machine has of the package, before and after.
host_state() {
    local package state
    for package in "$name" "$name-dbgsym"; do
        state=$(dpkg-query -W -f='${db:Status-Abbrev}${Version}' "$package" 2>/dev/null) || state="not installed"
        echo "$package: $state"
    done
    if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'ok installed'; then
        dpkg --verify "$name" 2>&1 || true
    fi
}
host_before=$(host_state)

root=$work/debian
mkdir "$root"
teardown() {
    # Unmounted first, and removed without crossing into any mount left.
    umount -R "$root/proc" "$root/dev/shm" 2>/dev/null || true
    rm -rf --one-file-system "$root"
}
# After the X session's end, since at_exit runs the last added first.
at_exit teardown

. /etc/os-release
# The machine's own package sources, so the root gets what this machine reaches.
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -s "$file" ] && sources+=("$file")
done
started=$SECONDS
mmdebstrap --variant=apt --skip=cleanup/apt/lists "$VERSION_CODENAME" "$root" "${sources[@]}" \
    >"$work/mmdebstrap.txt" 2>&1 || die "mmdebstrap: $(tail -n 3 "$work/mmdebstrap.txt")"
mount -t proc proc "$root/proc"
mount -t tmpfs tmpfs "$root/dev/shm"
# Packages start no service in the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
ok "a fresh Debian $VERSION_CODENAME in $((SECONDS - started)) s"

# As the README installs it: apt-get, which brings its Depends and Recommends.
cp "$deb" "$root/tmp/"
started=$SECONDS
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")" \
    >"$work/apt.txt" 2>&1 || die "apt-get install: $(tail -n 3 "$work/apt.txt")"
ok "apt-get install ./$(basename "$deb") in $((SECONDS - started)) s: $(grep -E '^[0-9]+ upgraded' "$work/apt.txt")"

# An ordinary user, nobody, and root, each with a home of its own for this check.
mkdir -p "$root/home/nobody" "$root/home/root"
in_root chown nobody: /home/nobody
user=nobody
as_user() {
    in_root setpriv --reuid="$user" --regid="$(in_root id -g "$user")" --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="/home/$user" ${DISPLAY:+DISPLAY="$DISPLAY"} LANG=C.UTF-8 "$@"
}

# With Recommends, as apt installs by default, the Wayland plugin comes too.
plugin=$(in_root dpkg-query -W -f='${db:Status-Abbrev}' qt6-wayland 2>/dev/null || true)
[ "$plugin" = "ii " ] || die "qt6-wayland did not come with the package: '$plugin'"
ok "qt6-wayland, Qt's Wayland plugin, came with it"

# Started with no display, each program says so in one line and ends with
# status 1, as its manual page tells.
unset DISPLAY WAYLAND_DISPLAY
for program in Radixmill RadixmillTests; do
    status=0
    out=$(as_user "/usr/bin/$program" 2>&1 </dev/null) || status=$?
    [ $status -eq 1 ] && [ "$(wc -l <<<"$out")" -eq 1 ] && [[ $out == "$program: "* ]] ||
        die "$program with no display: status $status (1 expected), output: $(head -c 300 <<<"$out")"
done
ok "with no display, each program says so in one line and ends with status 1"

xsession_start 1024x768
# Started by the user, found by its title, ended with the keyboard.
ended() { ! kill -0 "$1" 2>/dev/null; }
# What is on the screen when a program did not end: a close that was lost
# leaves its window shown.
seen() {
    local shown=gone
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable && shown="still shown"
    echo "its window $1 $shown; active: $(xdotool getactivewindow 2>/dev/null || echo none)"
}
run_window() {
    local title=$1 program=$2 win pid
    shift 2
    as_user "$program" >"$work/$title.out" 2>&1 &
    pid=$!
    pids+=("$pid")
    win=$(wait_window 60 "$title") || die "$program showed no window titled $title: $(head -c 300 "$work/$title.out")"
    activate "$win"
    # In order: each key is handled after the one before.
    for keys in "$@"; do
        xdotool key $keys
    done
    wait_for 60 "$program to end when its window was closed" ended "$pid" ||
        die "$program did not end when its window was closed: $(seen "$win")"
    wait "$pid" || die "$program ended with status $?: $(head -c 300 "$work/$title.out")"
    ok "$program ran as $user and closed from the keyboard"
}

# Each user's runner keeps its settings in that user's configuration folder;
# root may write beside the program, and must not either.
for user in nobody root; do
    run_window Radixmill /usr/bin/Radixmill alt+F4
    # The runner: run every case, then close, which saves its settings.
    run_window RadixmillTests /usr/bin/RadixmillTests F9 ctrl+q
    settings=$root/home/$user/.config/RadixmillTests.ini
    [ -f "$settings" ] || die "no settings at ~/.config/RadixmillTests.ini for $user; the home holds: $(cd "$root/home/$user" && find . | tr '\n' ' ')"
    owner=$(in_root stat -c %U "/home/$user/.config/RadixmillTests.ini")
    [ "$owner" = "$user" ] || die "$user's settings file belongs to $owner"
    grep -q '^Geometry=' "$settings" || die "$user's settings file holds no geometry: $(head -c 300 "$settings")"
    ok "the runner kept $user's settings in ~/.config/RadixmillTests.ini"
done
stray=$(find "$root/usr/bin" -maxdepth 1 -name 'Radixmill*.ini')
[ -z "$stray" ] || die "settings written beside the installed program: ${stray//$root/}"
ok "nothing written beside the installed programs"

mapfile -t files < <(in_root dpkg-query -L "$name")
in_root dpkg --purge "$name" >"$work/purge.txt" 2>&1 || die "dpkg --purge: $(tail -n 3 "$work/purge.txt")"
left=()
for f in "${files[@]}"; do
    if [ -f "$root$f" ] || [ -L "$root$f" ]; then left+=("$f"); fi
done
[ ${#left[@]} -eq 0 ] || die "left after the purge: ${left[*]}"
ok "dpkg --purge leaves none of its files"

host_after=$(host_state)
one_line() { paste -s -d ';' <<<"$1" | sed 's/;/; /g'; }
[ "$host_after" = "$host_before" ] ||
    die "this machine's $name changed: before: $(one_line "$host_before"); after: $(one_line "$host_after")"
ok "this machine's own $name as it was ($(one_line "$(head -n 2 <<<"$host_after")"))"
