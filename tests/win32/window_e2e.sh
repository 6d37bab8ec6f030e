#!/usr/bin/env bash
# Drives the real Radixmill.exe under Wine on a real X server under a real
# window manager with keyboard and mouse: typing before any click, Tab and
# Enter, every case of the window's shared table (tests/e2e/window_cases.txt,
# which the Linux program answers too) and Alt+F4.
# window_e2e.sh PROGRAM BUILD LAYOUT: LAYOUT is the build's MainLayout.sh.
set -euo pipefail
app=$1
build=$2
. "$3"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/xsession.sh"
. "$here/../e2e/checks.sh"
. "$here/../e2e/window_cases.sh"
xsession_start 1024x768
export WINE_RUN_PREFIX=wineprefix-e2e
end_wine() { WINEPREFIX="$build/$WINE_RUN_PREFIX" timeout 30 wineserver -k 2>/dev/null || true; }
trap 'end_wine; xsession_cleanup' EXIT

"$here/wine-run.sh" "$build" "$app" >/dev/null 2>&1 &
app_pid=$!
pids+=($app_pid)
win=$(timeout 120 xdotool search --sync --onlyvisible --name '^Radixmill$' | head -n 1)
xdotool windowactivate --sync "$win"
sleep 1

client() {
    eval "$(xwininfo -id "$win" | sed -n -e 's/^ *Absolute upper-left X: *\([0-9-]*\)/X=\1/p' \
        -e 's/^ *Absolute upper-left Y: *\([0-9-]*\)/Y=\1/p')"
}
client
# Wine's window is its client area: the controls stand at their design places.
click() { xdotool mousemove --sync $((X + $1 + $3 / 2)) $((Y + $2 + $4 / 2)) click 1; sleep 0.2; }
base() { click $MainLayout_leBase; }
number() { click $MainLayout_leNumber; }
text() { click $MainLayout_leText; }
to_string() { click $MainLayout_BtnToString; }
to_number() { click $MainLayout_btnToNumber; }
type_into() { "$1"; xdotool key ctrl+a BackSpace; type_text "$2"; sleep 0.1; }
# The clipboard emptied first: an empty field copies nothing.
copy_focused() {
    xclip -selection clipboard </dev/null >/dev/null 2>&1
    xdotool key ctrl+a ctrl+c; sleep 0.3
    xclip -o -selection clipboard 2>/dev/null || true
}
read_back() { "$1"; copy_focused; }

expect "title" "$(xdotool getwindowname "$win")" Radixmill

# The focus starts in Base: typing at once goes there.
xdotool type --delay 20 7
expect "typing first goes to Base" "$(copy_focused)" 7

# Keyboard only: Tab through the fields to "To String", Enter converts;
# Enter in an edit clicks nothing.
type_into base 2; type_into number 5; type_into text ""
base; xdotool key Tab Tab Return; sleep 0.3
expect "Enter in an edit clicks nothing" "$(read_back text)" ""
base; xdotool key Tab Tab Tab Return; sleep 0.3
expect "Tab to To String, Enter converts" "$(read_back text)" 101
text; xdotool key Tab Tab space; sleep 0.3
type_into text 11; text; xdotool key Tab Tab space; sleep 0.3
expect "Tab to To Number, Space converts" "$(read_back number)" 3
# A field reached by Tab is selected whole, as in a dialog: typing replaces it.
text; xdotool key shift+Tab shift+Tab; xdotool type --delay 20 x
expect "Shift+Tab goes back to Base, selected" "$(copy_focused)" x

run_window_cases

# Alt+F4 closes the window and ends the program.
xdotool windowactivate --sync "$win"; sleep 0.3
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "Alt+F4 did not end the program"
echo "ok Alt+F4 ends the program"
