#!/usr/bin/env bash
# Drives the real check program on a real X server under a window manager,
# with the keyboard only: title and icon, a run of all cases, the report
# through the clipboard, the settings kept beside a copy of the program
# (and what killed saves left there removed), a 2x-scaled window that fits
# a 1280x800 screen, and one that fits 1024x600 at 2x, maximised too.
set -euo pipefail
program=$1
# The runner window's tests, run here again under GTK's dark theme.
window_tests=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
. "$here/checks.sh"

# A copy of the program in a folder of its own, so that its settings land there.
mkdir -p "$work/app"
cp "$program" "$work/app/RadixmillTests"
settings=$work/app/RadixmillTests.ini

start_runner() {
    "$work/app/RadixmillTests" >/dev/null 2>&1 &
    runner=$!
    pids+=("$runner")
    win=$(timeout 20 xdotool search --sync --onlyvisible --name '^RadixmillTests$' | head -n 1)
    xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
    sleep 0.5
}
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
# expect_on_screen WIDTH HEIGHT WHAT: the whole frame lies on the screen.
expect_on_screen() {
    local left top right bottom
    read -r left top right bottom <<<"$(frame_box)"
    if [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$1" ] && [ "$bottom" -le "$2" ]; then
        echo "ok $3 fits the ${1}x$2 screen ($left,$top to $right,$bottom)"
    else
        fail "$3 outside the ${1}x$2 screen: $left,$top to $right,$bottom"
    fi
}
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
close_runner() {
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    # Escape is no way out of the main window; Quit is.
    xdotool key Escape; sleep 0.3
    kill -0 "$runner" 2>/dev/null || fail "Escape closed the runner"
    xdotool key ctrl+q
    for _ in $(seq 50); do kill -0 "$runner" 2>/dev/null || return 0; sleep 0.1; done
    fail "the runner did not close"
}

# What a killed save left beside the settings, and a file of the user's
# under a name of that pattern.
printf stale >"$settings.Stale1"
chmod 600 "$settings.Stale1"
printf mine >"$settings.backup"
chmod 644 "$settings.backup"

xsession_start 1024x768
start_runner
expect "title reads once" "$(xdotool getwindowname "$win")" RadixmillTests
xprop -id "$win" _NET_WM_ICON | grep -q 'Icon (32 x 32)' && echo "ok program icon" || fail "no 32x32 window icon"

# Copy results before a run leaves the clipboard alone.
printf kept | xclip -quiet -selection clipboard >/dev/null 2>&1 &
pids+=($!)
sleep 0.3
xdotool key ctrl+shift+c; sleep 0.3
expect "copy before a run keeps the clipboard" "$(clipboard)" kept

# Run everything with F9, then copy the report.
xdotool key F9; sleep 0.5
xdotool key ctrl+shift+c; sleep 0.3
report=$(clipboard)
expected="PASS RadixmillTests/TestTRadixmill/TestToString
PASS RadixmillTests/TestTRadixmill/TestToNumber
PASS RadixmillTests/TestTRadixmill1/TestToString
PASS RadixmillTests/TestTRadixmill1/TestToNumber
Tests: 4, Run: 4, Failures: 0, Errors: 0"
expect "report of a run of all four cases" "$report" "$expected"

# The menus are reached from the keyboard: Alt+E, then Untick all.
xdotool key alt+e; sleep 0.3
xdotool key u; sleep 0.3
xdotool key F9; sleep 0.3
xdotool key ctrl+shift+c; sleep 0.3
expect "a run with nothing ticked keeps the last report" "$(clipboard)" "$expected"

close_runner
[ -f "$settings" ] || fail "no settings file beside the program"
grep -q '^TestTRadixmill/TestToString=0$' "$settings" && echo "ok ticks kept beside the program" \
    || fail "ticks not saved: $(cat "$settings")"
[ ! -e "$settings.Stale1" ] && echo "ok a killed save's leftover removed" \
    || fail "a killed save's leftover is still there"
expect "the user's own file kept" "$(cat "$settings.backup")" mine

# Back again with nothing ticked: F9 runs nothing, so there is nothing to
# copy (the clipboard went with the runner that owned it).
start_runner
xdotool key F9; sleep 0.3
xdotool key ctrl+shift+c; sleep 0.3
expect "restored ticks run nothing" "$(clipboard)" ""
close_runner

# At 2x on a 1280x800 screen, with no settings: the whole frame is on screen.
rm -f "$settings"
xsession_start 1280x800
export QT_SCALE_FACTOR=2
start_runner
expect_on_screen 1280 800 "2x window"
close_runner

# 1024x600 at 2x, the smallest screen it may meet: the least size the
# window asks of the window manager leaves room for the frame, and
# maximised the whole frame is on screen.
rm -f "$settings"
xsession_start 1024x600
export QT_SCALE_FACTOR=2
start_runner
read -r least_w least_h <<<"$(xprop -id "$win" WM_NORMAL_HINTS |
    sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')"
IFS=, read -r fl fr ft fb <<<"$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')"
if [ -n "$least_w" ] && [ $((least_w + fl + fr)) -le 1024 ] && [ $((least_h + ft + fb)) -le 600 ]; then
    echo "ok least size ${least_w}x${least_h} fits 1024x600 with its frame"
else
    fail "least size '${least_w}x${least_h}' with frame $fl,$fr,$ft,$fb does not fit 1024x600"
fi
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
sleep 1
expect_on_screen 1024 600 "maximised 2x window"
close_runner

# Under GTK's dark theme, as a user of a GNOME desktop sets it: every tick
# box stands out from its row, measured on the rows as drawn.
if [ -n "$window_tests" ]; then
    unset QT_SCALE_FACTOR
    QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark \
        "$window_tests" --gtest_filter='RunnerWindow.TickBoxFrames*' >"$work/gtk-dark.log" 2>&1 \
        && echo "ok tick boxes stand out under GTK's dark theme" \
        || fail "tick boxes under GTK's dark theme: $(grep -A3 Failure "$work/gtk-dark.log")"
fi
