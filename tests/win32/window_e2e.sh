#!/usr/bin/env bash
# Drives the real Radixmill.exe under Wine on a real X server under a real
# window manager with keyboard and mouse: typing before any click, Tab and
# Enter, every case of the window's shared table (tests/e2e/window_cases.txt,
# which the Linux program answers too), a field's length limit and Alt+F4.
# window_e2e.sh PROGRAM BUILD LAYOUT: LAYOUT is the build's MainLayout.sh.
set -euo pipefail
app=$1
build=$2
. "$3"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/xsession.sh"
. "$here/../e2e/window_cases.sh"
. "$here/wine_session.sh"
xsession_start 1024x768
wine_prefix wineprefix-e2e

log=$work/app.log
wine_start "$log" "$app"
app_pid=$wine_pid
win=$(wine_window Radixmill "$log" "$app_pid") || exit 1
activate "$win"

# Wine's window is its client area: the controls stand at their design places.
client

expect "title" "$(xdotool getwindowname "$win")" Radixmill

# The focus starts in Base: typing at once goes there.
xdotool type --delay 20 7
expect "typing first goes to Base" "$(copy_focused)" 7

# Keyboard only: Tab through the fields to "To String", Enter converts;
# Enter in an edit clicks nothing. Each read back comes after every key
# before it was handled.
type_into base 2; type_into number 5; type_into text ""
base; xdotool key Tab Tab Return
expect "Enter in an edit clicks nothing" "$(read_back text)" ""
base; xdotool key Tab Tab Tab Return
expect "Tab to To String, Enter converts" "$(read_back text)" 101
type_into text 11; text; xdotool key Tab Tab space
expect "Tab to To Number, Space converts" "$(read_back number)" 3
# A field reached by Tab is selected whole, as in a dialog: typing replaces it.
text; xdotool key shift+Tab shift+Tab; xdotool type --delay 20 x
expect "Shift+Tab goes back to Base, selected" "$(copy_focused)" x

run_window_cases
run_cut_cases
run_grown_cases

# The scroll bars show exactly while the client area is smaller than the
# design: not after the window is minimised through the window manager and
# restored, nor after it is shrunk and given back its design size.
state() { "$here/wine-run.sh" "$build" "$wine_state_reader" Radixmill 2>/dev/null | tr -d '\r'; }
minimised() { state | grep -q '^minimised '; }
read -r _ _ design_width design_height <<<"$MainLayout_Client"
expect_soon "at its design size it has no scroll bars" "normal none" state
xdotool windowminimize "$win"
wait_for 30 "the window to be minimised" minimised >/dev/null
activate "$win"
expect_soon "minimised and restored, it has no scroll bars" "normal none" state
xdotool windowsize "$win" 300 100
expect_soon "shrunk to 300x100" 300x100 client_size
expect_soon "shrunk to 300x100 it has both scroll bars" "normal horizontal vertical" state
xdotool windowsize "$win" "$design_width" "$design_height"
expect_soon "given back its design size" "${design_width}x${design_height}" client_size
expect_soon "given back its design size it has no scroll bars" "normal none" state

# Alt+F4 closes the window and ends the program.
activate "$win"
xdotool key alt+F4
wine_ended "$app_pid" "Alt+F4 ends the program"
