#!/usr/bin/env bash
# tests/e2e/installed_e2e.sh PACKAGE
# Installs the package with dpkg, runs both installed programs as an
# ordinary user and as root on a real X server under a window manager, and
# purges the package again. The runner must keep each user's settings in
# that user's configuration folder, never beside the installed program, and
# the purge must leave nothing behind. Needs root, and a machine where the
# package is not installed yet (it is removed afterwards).
set -euo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"

fail() { echo "FAIL installed: $*"; exit 1; }
ok() { echo "ok   installed: $*"; }

[ "$(id -u)" -eq 0 ] || fail "needs root to install the package"
name=$(dpkg-deb -f "$deb" Package)
if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'ok installed'; then
    fail "$name is installed already; this check installs and purges its own"
fi
purge() { dpkg --purge "$name" >/dev/null 2>&1 || true; }
trap 'purge; xsession_cleanup' EXIT
dpkg -i "$deb" >"$work/dpkg.txt" 2>&1 || fail "dpkg -i: $(tail -n 3 "$work/dpkg.txt")"
ok "dpkg -i $(basename "$deb")"

# An ordinary user, nobody, and root, each with a home of its own for this check.
chmod 755 "$work"
mkdir -p "$work/nobody" "$work/root"
chown nobody: "$work/nobody"
user=nobody
as_user() {
    setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$work/$user" DISPLAY="$DISPLAY" LANG=C.UTF-8 "$@"
}

xsession_start 1024x768
# Started by the user, found by its title, ended with the keyboard.
run_window() {
    local title=$1 program=$2 win pid
    shift 2
    as_user "$program" >"$work/$title.out" 2>&1 &
    pid=$!
    pids+=("$pid")
    win=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) ||
        fail "$program showed no window titled $title: $(head -c 300 "$work/$title.out")"
    xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
    sleep 0.5
    for keys in "$@"; do
        xdotool key $keys
        sleep 0.3
    done
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "$program did not end when its window was closed"
    wait "$pid" || fail "$program ended with status $?: $(head -c 300 "$work/$title.out")"
    ok "$program ran as $user and closed from the keyboard"
}

# Each user's runner keeps its settings in that user's configuration folder;
# root may write beside the program, and must not either.
for user in nobody root; do
    run_window Radixmill /usr/bin/Radixmill alt+F4
    # The runner: run every case, then close, which saves its settings.
    run_window RadixmillTests /usr/bin/RadixmillTests F9 ctrl+q
    settings=$work/$user/.config/RadixmillTests.ini
    [ -f "$settings" ] || fail "no settings at ~/.config/RadixmillTests.ini for $user; the home holds: $(cd "$work/$user" && find . | tr '\n' ' ')"
    [ "$(stat -c %U "$settings")" = "$user" ] || fail "$user's settings file belongs to $(stat -c %U "$settings")"
    grep -q '^Geometry=' "$settings" || fail "$user's settings file holds no geometry: $(head -c 300 "$settings")"
    ok "the runner kept $user's settings in ~/.config/RadixmillTests.ini"
done
stray=$(find /usr/bin -maxdepth 1 -name 'Radixmill*.ini')
[ -z "$stray" ] || fail "settings written beside the installed program: $stray"
ok "nothing written beside the installed programs"

mapfile -t files < <(dpkg-query -L "$name")
dpkg --purge "$name" >"$work/purge.txt" 2>&1 || fail "dpkg --purge: $(tail -n 3 "$work/purge.txt")"
left=()
for f in "${files[@]}"; do
    if [ -f "$f" ] || [ -L "$f" ]; then left+=("$f"); fi
done
[ ${#left[@]} -eq 0 ] || fail "left after the purge: ${left[*]}"
ok "dpkg --purge leaves none of its files"
