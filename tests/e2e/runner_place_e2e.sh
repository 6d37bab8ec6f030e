#!/usr/bin/env bash
# runner_place_e2e.sh PROGRAM WINDOW-MANAGER
# Where the real check program's window goes, under the window manager
# given (openbox, xfwm4; each tells a window of its maximised state and
# its places in an order of its own): the normal place and size kept apart
# from the maximised state, across a maximise and its restore, a close
# while maximised and an opening maximised; a 2x-scaled window that fits a
# 1280x800 screen, and one that fits 1024x600 at 2x and at 3x, maximised too.
set -euo pipefail
program=$1
xsession_manager=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
. "$here/runner_session.sh"
runner_copy "$program"

# The client area on the screen, as the settings keep it: left,top,width,height.
client_place() {
    xwininfo -id "$win" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x "," y "," w "," h }'
}
client_size() { client_place | cut -d, -f3,4 | tr , x; }
maximised() { has_state "$win" MAXIMIZED_HORZ MAXIMIZED_VERT; }
restored() { lacks_state "$win" MAXIMIZED_HORZ && lacks_state "$win" MAXIMIZED_VERT; }
# The window's maximised state asked of the window manager, and waited for,
# with the maximised size, unless the normal one is as big.
maximise() {
    local normal
    normal=$(client_size)
    wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
    wait_for 30 "$1: the window to be maximised" maximised || exit 1
    wait_for 30 "$1: the maximised window to leave its normal size $normal" size_is_not "$normal" >/dev/null || exit 1
}
size_is_not() { local size; size=$(client_size); echo "$size"; [ "$size" != "$1" ]; }
place_is_not() { local place; place=$(client_place); echo "$place"; [ "$place" != "$1" ]; }
restore() {
    wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
    wait_for 30 "$1: the window to leave its maximised state" restored || exit 1
}
# expect_place WHAT PLACE: the window comes to PLACE and stays there once
# the runner has handled what it was told: a place it puts back comes late.
expect_place() {
    expect_soon "$1" "$2" client_place
    runner_answers "$1"
    expect_soon "$1, and stays there" "$2" client_place
}

# With no settings, maximised and restored: back at the place and size the
# window manager gave it, and a move at that size afterwards is the user's.
rm -f "$settings"
xsession_start 1280x800
start_runner
first=$(client_place)
maximise "opened afresh"
restore "opened afresh"
expect_place "maximised and restored, it comes back to its first place" "$first"
IFS=, read -r x y w h <<<"$first"
xdotool windowmove "$win" $((x + 40)) $((y + 30))
wait_for 30 "the window to move" place_is_not "$first" >/dev/null || exit 1
moved=$(client_place)
quit_runner "moved after a restore"
expect "moved after a restore, the place it was moved to is kept" "$(kept Geometry),$(kept Maximized)" "$moved,0"

# Resized, maximised and closed: the normal size is kept, and the window
# opens maximised; restored, it comes back to that size, which is kept.
start_runner
xdotool windowsize "$win" 700 450
expect_soon "resized to 700x450" 700x450 client_size
resized=$(client_place)
maximise "resized to 700x450"
quit_runner "closed maximised"
expect "closed maximised, its normal place and size are kept, and the maximised state" \
    "$(kept Geometry),$(kept Maximized)" "$resized,1"
start_runner
wait_for 30 "the window to open maximised, as it was closed" maximised || exit 1
restore "opened maximised"
expect_place "opened maximised and restored, it comes back to its kept place and size" "$resized"
maximise "maximised again"
restore "maximised again"
expect_place "maximised and restored again, it comes back to the same place and size" "$resized"
quit_runner "restored"
expect "restored, the normal place and size are kept" "$(kept Geometry),$(kept Maximized)" "$resized,0"

# Opened maximised from a place the window manager did not give, and then
# un-maximised, it comes back to the normal size it kept: a window manager
# may put such a window back elsewhere, or leave it at its maximised size,
# neither of which may overwrite the kept one.
printf '[Window]\nGeometry=100,80,720,560\nMaximized=1\n' >"$settings"
start_runner
wait_for 30 "the window to open maximised" maximised || exit 1
restore "opened maximised at a kept place"
expect_soon "opened maximised, un-maximised it comes back to its kept size" 720x560 client_size
quit_runner "un-maximised"
expect "the kept place and size are not the maximised ones" "$(kept Geometry),$(kept Maximized)" "100,80,720,560,0"

# The outer place and size of the window, frame included: left top right bottom.
frame_box() {
    local info x y w h extents
    info=$(xwininfo -id "$win")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    h=$(sed -n 's/^ *Height: *//p' <<<"$info")
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r fl fr ft fb <<<"${extents:-0,0,0,0}"
    echo $((x - fl)) $((y - ft)) $((x + w + fr)) $((y + h + fb))
}
# on_screen WIDTH HEIGHT: the whole frame lies on the screen.
on_screen() {
    local left top right bottom
    xprop -id "$win" _NET_FRAME_EXTENTS | grep -q '=' || { echo "no frame yet"; return 1; }
    read -r left top right bottom <<<"$(frame_box)"
    echo "$left,$top to $right,$bottom"
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$1" ] && [ "$bottom" -le "$2" ]
}
# expect_on_screen WIDTH HEIGHT WHAT: the whole frame comes to lie on the screen.
expect_on_screen() {
    local where
    where=$(wait_for 30 "$3 on the ${1}x$2 screen" on_screen "$1" "$2") && ok "$3 fits the ${1}x$2 screen ($where)"
}

# At 2x on a 1280x800 screen, with no settings: the whole frame is on screen.
rm -f "$settings"
export QT_SCALE_FACTOR=2
start_runner
expect_on_screen 1280 800 "2x window"
quit_runner "2x"

# 1024x600 at 2x, the smallest screen it may meet, and at 3x, where the
# panes' least is more than the screen: the least size the window asks of
# the window manager leaves room for the frame, and maximised the whole
# frame is on screen.
xsession_start 1024x600
for scale in 2 3; do
    rm -f "$settings"
    export QT_SCALE_FACTOR=$scale
    start_runner
    expect_on_screen 1024 600 "${scale}x window"
    read -r least_w least_h <<<"$(xprop -id "$win" WM_NORMAL_HINTS |
        sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')"
    IFS=, read -r fl fr ft fb <<<"$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')"
    if [ -n "$least_w" ] && [ $((least_w + fl + fr)) -le 1024 ] && [ $((least_h + ft + fb)) -le 600 ]; then
        ok "${scale}x: least size ${least_w}x${least_h} fits 1024x600 with its frame"
    else
        fail "${scale}x: least size '${least_w}x${least_h}' with frame $fl,$fr,$ft,$fb does not fit 1024x600"
    fi
    wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
    wait_for 30 "the ${scale}x window to be maximised" maximised || exit 1
    expect_on_screen 1024 600 "maximised ${scale}x window"
    quit_runner "${scale}x"
done
