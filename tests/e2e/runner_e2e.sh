#!/usr/bin/env bash
# Drives the real check program on a real X server under a window manager,
# with the keyboard only: title and icon, a run of all cases, the report
# through the clipboard, Quit at the end of the File menu, the settings kept beside a copy of the program
# (and what killed saves left there removed), the normal size kept apart
# from the maximised state, the panes kept, the title of a copy under
# another name, a 2x-scaled window that fits a 1280x800 screen, and one
# that fits 1024x600 at 2x and at 3x, maximised too.
set -euo pipefail
program=$1
# The runner window's tests, run here again under GTK's dark theme.
window_tests=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
. "$here/runner_session.sh"
runner_copy "$program"

client_size() { xwininfo -id "$win" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }'; }
kept() { sed -n "s/^$1=//p" "$settings"; }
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
# Copy results into an emptied clipboard: what it holds once the runner
# has handled the copy, "" for nothing copied.
copy_results() {
    clipboard_clear
    xdotool key ctrl+shift+c
    runner_answers
    clipboard
}
close_runner() {
    activate "$win"
    # Escape is no way out of the main window; Quit is. Escape, then the
    # Edit menu, which must come: the runner has had the Escape by then.
    xdotool key Escape
    runner_answers
    running || fail "Escape closed the runner"
    quit_runner
}

# What a killed save left beside the settings, with the mode a save gives
# its file, and a file of the user's with the mode of a new one.
printf stale >"$settings.saving-Stale1"
chmod 644 "$settings.saving-Stale1"
printf mine >"$settings.backup"
chmod 600 "$settings.backup"

xsession_start 1024x768
start_runner
expect "title reads once" "$(xdotool getwindowname "$win")" RadixmillTests
# Qt may set it a moment after the window shows.
has_icon() { xprop -id "$win" _NET_WM_ICON | grep -q 'Icon (32 x 32)'; }
wait_for 30 "a 32x32 window icon" has_icon && ok "program icon"

# Copy results before a run leaves the clipboard alone.
clipboard_set kept
xdotool key ctrl+shift+c
runner_answers
expect "copy before a run keeps the clipboard" "$(clipboard)" kept

# Run everything with F9, then copy the report.
xdotool key F9
expected="PASS RadixmillTests/TestTRadixmill/TestToString
PASS RadixmillTests/TestTRadixmill/TestToNumber
PASS RadixmillTests/TestTRadixmill1/TestToString
PASS RadixmillTests/TestTRadixmill1/TestToNumber
Tests: 4, Run: 4, Failures: 0, Errors: 0"
expect "report of a run of all four cases" "$(copy_results)" "$expected"

# The menus are reached from the keyboard: Alt+E, then Untick all.
xdotool key alt+e
wait_for 30 "the Edit menu to open on Alt+E" runner_windows_are 2 >/dev/null || exit 1
xdotool key u
wait_for 30 "the Edit menu to close on U" runner_windows_are 1 >/dev/null || exit 1
xdotool key F9
expect "a run with nothing ticked keeps the last report" "$(copy_results)" "$expected"

close_runner
if [ -f "$settings" ]; then
    grep -q '^TestTRadixmill/TestToString=0$' "$settings" && ok "ticks kept beside the program" ||
        fail "ticks not saved: $(cat "$settings")"
else
    fail "no settings file beside the program: $(ls -A "$work/app" | tr '\n' ' ')"
fi
[ ! -e "$settings.saving-Stale1" ] && ok "a killed save's leftover removed" ||
    fail "a killed save's leftover is still there"
expect "the user's own file kept" "$(cat "$settings.backup")" mine

# Back again with nothing ticked: F9 runs nothing, so there is nothing to
# copy (the clipboard went with the runner that owned it).
start_runner
xdotool key F9
expect "restored ticks run nothing" "$(copy_results)" ""
quit_by_file_menu "restored ticks"

# Opened maximised and then un-maximised, it comes back to the normal place
# and size it kept: openbox puts such a window back elsewhere, or leaves it
# at its maximised size, neither of which may overwrite the kept one.
printf '[Window]\nGeometry=100,80,720,560\nMaximized=1\n' >"$settings"
start_runner
wait_for 30 "the window to open maximised" has_state "$win" MAXIMIZED_HORZ MAXIMIZED_VERT || exit 1
wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
expect_soon "opened maximised, un-maximised it comes back to its kept size" 720x560 client_size
close_runner
expect "the kept place and size are not the maximised ones" "$(kept Geometry),$(kept Maximized)" "100,80,720,560,0"

# The panes: a bar moved with the keys (Tab from the tree reaches it), its
# place kept with the window's, and the panes restored as they were.
start_runner
close_runner
first_panes=$(kept Panes)
start_runner
xdotool key Tab Down Down Down Down Down Tab Tab Up Up
runner_answers
close_runner
moved_panes=$(kept Panes)
if [ -n "$moved_panes" ] && [ "$moved_panes" != "$first_panes" ]; then
    ok "the bars moved with the keys are kept ($first_panes, then $moved_panes)"
else
    fail "the bars moved with the keys: panes kept '$first_panes', then '$moved_panes'"
fi
start_runner
close_runner
expect "the panes come back as they were kept" "$(kept Panes)" "$moved_panes"

# A copy under another name: the title is its file name without the
# extension; the report keeps the tree's root, the whole file name.
cp "$program" "$work/app/My Checks.EXE"
start_runner "My Checks.EXE" "My Checks"
# The wait matches a window of the process by its title or its process.
expect "a copy named My Checks.EXE is titled" "$(xdotool getwindowname "$win")" "My Checks"
xdotool key F9
expect "the report names the root by its file name" "$(copy_results | head -n 1)" \
    "PASS My Checks.EXE/TestTRadixmill/TestToString"
close_runner

# At 2x on a 1280x800 screen, with no settings: the whole frame is on screen.
rm -f "$settings"
xsession_start 1280x800
export QT_SCALE_FACTOR=2
start_runner
expect_on_screen 1280 800 "2x window"
close_runner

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
wait_for 30 "the ${scale}x window to be maximised" has_state "$win" MAXIMIZED_HORZ MAXIMIZED_VERT || exit 1
expect_on_screen 1024 600 "maximised ${scale}x window"
close_runner
done

# Under GTK's dark theme, as a user of a GNOME desktop sets it: every tick
# box stands out from its row, measured on the rows as drawn.
if [ -n "$window_tests" ]; then
    unset QT_SCALE_FACTOR
    QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark \
        "$window_tests" --gtest_filter='RunnerWindow.TickBoxFrames*' >"$work/gtk-dark.log" 2>&1 \
        && ok "tick boxes stand out under GTK's dark theme" \
        || fail "tick boxes under GTK's dark theme: $(grep -A3 Failure "$work/gtk-dark.log")"
fi
