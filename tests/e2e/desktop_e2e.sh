#!/usr/bin/env bash
# Installs the build into a folder of its own and starts each installed
# desktop entry's program on a real X server under a window manager: its
# window's class is the entry's StartupWMClass, which is how a dock or a
# switcher finds the entry's icon and groups the windows; the window's icon
# has the theme's sizes that a window manager draws, 16 to 48, and the
# theme has the larger ones that docks and menus take by the entry's name.
# desktop_e2e.sh BUILD
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"

run "installing the build" cmake --install "$build" --prefix "$work/usr"
xsession_start 1024x768

window_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1 | grep .; }
entries=("$work"/usr/share/applications/*.desktop)
[ -e "${entries[0]}" ] || die "no desktop entry installed"
for entry in "${entries[@]}"; do
    key() { sed -n "s/^$1=//p" "$entry"; }
    name=$(basename "$entry")
    program=$(key Exec)
    icon=$(key Icon)
    [ -x "$work/usr/bin/$program" ] || { fail "$name: Exec=$program is not an installed program"; continue; }
    # The sizes the theme has the entry's icon in, smallest first.
    themed=$(find "$work/usr/share/icons/hicolor" -path "*/apps/$icon.png" | sed 's:.*/hicolor/\([0-9]*x[0-9]*\)/.*:\1:' |
        sort -t x -k 1n | tr '\n' ' ')
    [ -n "$themed" ] || fail "$name: no hicolor image of Icon=$icon"
    drawn=$(tr ' ' '\n' <<<"$themed" | awk -F x '$1 >= 16 && $1 <= 48' | tr '\n' ' ')
    expect "$name: the theme has Icon=$icon for docks at 256x256" "$(grep -o 256x256 <<<"$themed")" 256x256

    "$work/usr/bin/$program" >"$work/$program.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    win=$(wait_for 30 "$name: a window of $program to show" window_of "$pid") || continue
    # WM_CLASS is "instance", "class".
    class=$(xprop -id "$win" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
    expect "$name: window class is StartupWMClass" "$class" "$(key StartupWMClass)"
    sizes=$(xprop -len 100000000 -id "$win" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' |
        sort -t x -k 1n | tr '\n' ' ')
    expect "$name: window icon sizes are the theme's from 16 to 48" "$sizes" "$drawn"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done
