#!/usr/bin/env bash
# Drives the real window program on a real X server under a real window
# manager with keyboard and mouse: its place and first size, a size the
# user gives it, maximising, converting both ways (results read back
# through the clipboard), a paste that ends in a line break, an error
# box's text read with Ctrl+C, every case of the table both platforms
# answer (window_cases.txt), a field's length limit, the window on a
# small screen at 2x, and its client area at fractional scales.
# window_e2e.sh PROGRAM LAYOUT: LAYOUT is the build's MainLayout.sh, the
# places and sizes main.ui gives (cmake/RadixmillLayout.cmake).
set -euo pipefail
app=$1
. "$2"
. "$(dirname "$0")/xsession.sh"
. "$(dirname "$0")/window_cases.sh"
xsession_start 1024x768

"$app" >"$work/app.log" 2>&1 &
pids+=($!)
win=$(wait_window 30 Radixmill $!) || exit 1
activate "$win"

# The outer rectangle, frame included, as "X,Y WxH".
outer() {
    local left right top bottom
    client
    read -r left right top bottom < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed -e 's/.*= //' -e 's/,//g')
    echo "$((X - left)),$((Y - top)) $((WIDTH + left + right))x$((HEIGHT + top + bottom))"
}
size_is_not() { [ "$(client_size)" != "$1" ]; }
reactivate() { activate "$other"; activate "$win"; }
# Sizes the window through the window manager and waits until it has its
# new size (what the window manager makes of it: its least size, say).
resize() {
    local before
    before=$(client_size)
    xdotool windowsize "$win" "$1" "$2"
    [ "$before" = "$1x$2" ] || wait_for 30 "the window to take a size of $1x$2" size_is_not "$before" >/dev/null
}

expect "title" "$(xdotool getwindowname "$win")" Radixmill
# The design's client area, the window manager's frame around it.
read -r _ _ design_width design_height <<<"$MainLayout_Client"
expect_soon "opens at its place" "$(printf '%d,%d' $MainLayout_DesignPosition)" eval 'outer | cut -d" " -f1'
expect "opens with the design's client area" "$(client_size)" "${design_width}x${design_height}"
first=$(client_size)

# A second window to switch to and back from.
xmessage -geometry +600+400 other >/dev/null 2>&1 &
pids+=($!)
# xmessage names no process on its window: it is told by its title.
other=$(wait_window 30 xmessage) || exit 1

resize 520 240
given=$(client_size)
reactivate
expect "keeps the size it was given after re-activation" "$(client_size)" "$given"

wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
wait_for 30 "the window to be maximised" has_state "$win" MAXIMIZED_HORZ MAXIMIZED_VERT
wait_for 30 "the maximised window to grow" size_is_not "$given" >/dev/null
maximised=$(client_size)
reactivate
expect "stays maximised after re-activation" "$(xprop -id "$win" _NET_WM_STATE | grep -c MAXIMIZED_HORZ)" 1
expect "keeps its maximised size" "$(client_size)" "$maximised"
wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
wait_for 30 "the window to be maximised no more" lacks_state "$win" MAXIMIZED_HORZ
resize "${first%x*}" "${first#*x}"
activate "$win"
client

# The focus starts in Base: typing at once goes there.
xdotool type --delay 10 7
expect "typing first goes to Base" "$(copy_focused)" 7

type_into base 2; type_into number 11; to_string
expect "2 and 11 to text" "$(read_back text)" 1011

type_into base 16; type_into text FF; to_number
expect "FF in base 16 to number" "$(read_back number)" 255

# Keyboard only: Tab from the Text field to "To String", Enter converts.
type_into number 255; type_into text ""
text; xdotool key Tab Return
expect "Enter on the focused button converts" "$(read_back text)" FF

# A paste keeps its first line, so no line break reaches the conversion.
clipboard_set $'255\n'
type_into base 16; type_into text ""; type_into number ""; xdotool key ctrl+v; to_string
converted=$(read_back text)
# Read back, the window had handled the click: a box would have been open by then.
expect "a pasted line ending shows no box" "$(windows_titled Radixmill)" 1
expect "a pasted line ending converts" "$converted" FF

type_into base ""; to_string
box_expect "error box text and caption" "'' is not a valid integer value." || exit 1

# Still usable after the box.
type_into base 36; type_into number 2147483647; to_string
expect "window usable after the box" "$(read_back text)" ZIK0ZJ

# The window's shared table, which the Windows build answers too.
run_window_cases
run_cut_cases
run_grown_cases

# A small screen at 2x, 1.75x and 3x: the window moves, so that all of it
# is on the screen, and its client area is the design's at that scale. At
# 3x the design is wider than the screen: the window takes the screen's
# width and the design's height with the horizontal scroll bar below it,
# so that no vertical one shows.
xsession_start 1024x600
expect "the small screen" "$(xwininfo -root | sed -n 's/^ *-geometry \([0-9]*x[0-9]*\).*/\1/p')" 1024x600
# All of the frame on the 1024x600 screen, and the frame known. Qt rounds
# the frame to whole logical pixels: openbox's border of one device pixel
# is none at 3x, so a window put at the screen's left edge has that border
# off the screen.
on_small_screen() {
    local place size left top width height slack
    xprop -id "$win" _NET_FRAME_EXTENTS | grep -q '=' || return 1
    read -r place size < <(outer)
    IFS=, read -r left top <<<"$place"
    IFS=x read -r width height <<<"$size"
    echo "$place $size"
    slack=$(awk -v s="$scale" 'BEGIN { print (s == int(s) ? s : int(s) + 1) - 1 }')
    ((left >= -slack && top >= 0 && left + width <= 1024 && top + height <= 600))
}
higher_than_design() {
    client
    echo "${WIDTH}x$HEIGHT"
    ((HEIGHT > 3 * design_height))
}
for scale in 2 1.75 3; do
    QT_SCALE_FACTOR=$scale "$app" >>"$work/app.log" 2>&1 &
    scaled=$!
    pids+=($scaled)
    win=$(wait_window 30 Radixmill $scaled) || exit 1
    activate "$win"
    if where=$(wait_for 30 "on 1024x600 at ${scale}x all of it is on the screen" on_small_screen); then
        ok "on 1024x600 at ${scale}x all of it is on the screen ($where)"
    fi
    # At 1.75x the design's client area is not a whole number of pixels.
    [ "$scale" != 2 ] || expect_soon "on 1024x600 at 2x the client area is the design's" \
        "$((2 * design_width))x$((2 * design_height))" client_size
    if [ "$scale" = 3 ] && held=$(wait_for 30 "on 1024x600 at 3x a client area higher than the design" \
        higher_than_design); then
        ok "on 1024x600 at 3x a client area higher than the design ($held)"
    fi
    kill "$scaled"
    wait "$scaled" 2>/dev/null || true
done

# At every scale the client area holds the design scaled, rounded up to
# whole pixels, so no scroll bar shows: X window managers round a size
# down to the steps Qt gives them, which are 2 pixels at 1.5x.
xsession_start 1280x800
# Prints the client size and the least that holds the design at $scale.
holds_design() {
    local least
    client
    least=$(awk -v w="$design_width" -v h="$design_height" -v s="$scale" \
        'function up(x) { return x == int(x) ? x : int(x) + 1 } BEGIN { print up(w * s) "x" up(h * s) }')
    echo "${WIDTH}x${HEIGHT}, at least $least"
    ((WIDTH >= ${least%x*} && HEIGHT >= ${least#*x}))
}
for scale in 1.25 1.5 1.75 2.5 3; do
    QT_SCALE_FACTOR=$scale "$app" >>"$work/app.log" 2>&1 &
    scaled=$!
    pids+=($scaled)
    win=$(wait_window 30 Radixmill $scaled) || exit 1
    activate "$win"
    if held=$(wait_for 30 "on 1280x800 at ${scale}x the client area holds the design" holds_design); then
        ok "on 1280x800 at ${scale}x the client area holds the design ($held)"
    fi
    kill "$scaled"
    wait "$scaled" 2>/dev/null || true
done
