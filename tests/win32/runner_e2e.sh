#!/usr/bin/env bash
# Drives the real RadixmillTests.exe under Wine on a real X server under
# openbox, with the keyboard only: F9 runs the four cases and the status
# bar counts them, the report goes to the clipboard, unticking a suite runs
# only the other, and the next start has the ticks and the window's place;
# Exit at the end of the File menu ends it. Its splitter bars tell a
# screen reader their names and keys.
# Then at 144 and 192 DPI on a 1280x800 screen it fits and is scaled.
# runner_e2e.sh PROGRAM STATUSBARTEXT BUILD: STATUSBARTEXT reads the status
# bar as automation does.
set -euo pipefail
program=$1
status_reader=$2
build=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/xsession.sh"
. "$here/wine_session.sh"
. "$here/../e2e/runner_session.sh"
runner_copy "$program"
# The window is titled without the extension; the tree's root, and the
# report's lines with it, keep the file's whole name.
title=RadixmillTests
root=RadixmillTests.exe

# The client area's place and size: Wine's X window is its client area.
place() {
    xwininfo -id "$win" | sed -n -e 's/^ *Absolute upper-left X: *//p' -e 's/^ *Absolute upper-left Y: *//p' \
        -e 's/^ *Width: *//p' -e 's/^ *Height: *//p' | paste -sd' '
}
place_is_not() { [ "$(place)" != "$1" ]; }
size() { place | cut -d' ' -f3,4; }
# The status bar's parts, read by another program as automation reads them.
status() { "$here/wine-run.sh" "$build" "$status_reader" "$title" 2>/dev/null | tr -d '\r' | paste -sd'|'; }
run_count() { status | cut -d'|' -f2; }
after_run() { printf 'Tests: 4|Run: %s|Failures: 0|Errors: 0|Tests: 4, Run: %s, Failures: 0, Errors: 0' "$1" "$1"; }
# Ctrl+Shift+C copies the last run's report.
copy_report() { clipboard_clear; xdotool key ctrl+shift+c; }

xsession_start 1024x768
wine_prefix wineprefix-runner-e2e
start_runner
expect "title" "$(xdotool getwindowname "$win")" "$title"
expect_soon "status bar before a run" "Tests: 4|Run: 0|Failures: 0|Errors: 0|" status
# Each splitter bar as a screen reader, another process, reads it: its
# name, and the keys that move it.
bars() { "$here/wine-run.sh" "$build" "$wine_state_reader" --bars "$title" 2>/dev/null | tr -d '\r'; }
bar_keys="Up and Down move it a line, Ctrl with them 4 lines"
expect_soon "the splitter bars as a screen reader reads them" "Between tests and results: $bar_keys
Between results and details: $bar_keys" bars

xdotool key F9
expect_soon "status bar after F9" "$(after_run 4)" status
copy_report
expect_soon "report of a run of all four cases" "PASS $root/TestTRadixmill/TestToString
PASS $root/TestTRadixmill/TestToNumber
PASS $root/TestTRadixmill1/TestToString
PASS $root/TestTRadixmill1/TestToNumber
Tests: 4, Run: 4, Failures: 0, Errors: 0" clipboard

# Escape is no way out of the main window: a copy asked after it arrives
# with the runner still there.
clipboard_clear
xdotool key Escape ctrl+shift+c
wait_for 30 "a report copied after Escape" clipboard >/dev/null &&
    if kill -0 "$runner" 2>/dev/null && [ "$(windows_titled "$title")" -eq 1 ]; then
        ok "Escape leaves the runner open"
    else
        fail "Escape closed the runner"
    fi

# The tree has the focus with the root selected: Down to the first suite,
# Space unticks it with its cases, F9 runs the other two.
xdotool key Down space F9
expect_soon "status bar after unticking a suite" "$(after_run 2)" status
copy_report
expect_soon "only the ticked suite ran" "PASS $root/TestTRadixmill1/TestToString
PASS $root/TestTRadixmill1/TestToNumber
Tests: 4, Run: 2, Failures: 0, Errors: 0" clipboard

moved_from=$(place)
xdotool windowmove "$win" 130 90
wait_for 30 "the window to move to 130,90 from $moved_from" place_is_not "$moved_from" >/dev/null
before=$(place)
quit_runner "moved"
if tr -d '\r' <"$settings" 2>/dev/null | grep -q '^TestTRadixmill/TestToString=0$' 2>/dev/null; then
    ok "ticks kept beside the program"
else
    fail "ticks kept beside the program: $(cat "$settings" 2>/dev/null || echo "no $settings")"
fi

start_runner
expect_soon "the window's place and size come back" "$before" place
xdotool key F9
expect_soon "the ticks come back" "$(after_run 2)" status

# Maximised by the window manager, it opens maximised the next time, and
# goes back to its normal size when the user restores it. Where it goes is
# openbox's choice for a window mapped maximised: a frame's width off.
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
wait_for 30 "the runner to be maximised" has_state "$win" MAXIMIZED_HORZ MAXIMIZED_VERT &&
    wait_for 30 "the maximised runner to grow" place_is_not "$before" >/dev/null
quit_runner "maximised"
if grep -q '^Maximized=1' "$settings" 2>/dev/null; then
    ok "maximised is kept"
else
    fail "maximised is kept: $(cat "$settings" 2>/dev/null || echo "no $settings")"
fi
start_runner
wait_for 30 "it opens maximised" has_state "$win" MAXIMIZED_HORZ MAXIMIZED_VERT && ok "it opens maximised"
wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
wait_for 30 "the runner to be maximised no more" lacks_state "$win" MAXIMIZED_HORZ
expect_soon "restored, it has its normal size" "$(cut -d' ' -f3,4 <<<"$before")" size
quit_by_file_menu "restored"
wine_end

# At 144 and 192 DPI (Wine's LogPixels, a prefix each) on a 1280x800
# screen, without settings: the client area is the first size scaled, as
# far as the screen lets it, and lies on the screen.
xsession_start 1280x800
# Says where the window is, and succeeds once it is all on the screen
# with the width wanted.
fits() {
    local x y width height
    read -r x y width height <<<"$(place)"
    echo "a client area of ${width}x$height at $x,$y"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1280 ] && [ $((y + height)) -le 800 ] &&
        { [ "$width" -eq "$wanted" ] || { [ "$wanted" -gt 1280 ] && [ "$width" -ge 1200 ]; }; }
}
# The first at 144 DPI with no settings, 45 lines of its text wide; the
# place it keeps, in the design's 96-DPI pixels, opens at 192 as wide in
# those pixels.
rm -f "$settings"
for dpi in 144 192; do
    wine_prefix wineprefix-runner-dpi$dpi
    wine_dpi "$dpi"
    kept=$(sed -n 's/^Geometry=[^,]*,[^,]*,\([0-9]*\),.*/\1/p' "$settings" 2>/dev/null || true)
    start_runner
    if [ -n "$kept" ]; then
        wanted=$((kept * dpi / 96))
    else
        # The first size is 45 lines of its text, in the system's message font there.
        line=$("$here/wine-run.sh" "$build" "$wine_state_reader" --line "$title" 2>/dev/null | tr -d '\r')
        [ -n "$line" ] || die "$dpi DPI: the height of a line of its text: WindowState.exe --line gave nothing"
        wanted=$((45 * line))
    fi
    [ "$wanted" -gt 1280 ] && wanted_text="at most 1280" || wanted_text=$wanted
    if where=$(wait_for 30 "$dpi DPI: a width of $wanted_text, all on a 1280x800 screen" fits); then
        ok "$dpi DPI: $where, on the screen"
    fi
    # Fitted onto the screen after it showed: the focus may have gone with the move.
    activate "$win"
    xdotool key F9
    expect_soon "$dpi DPI: F9 runs the four cases" "Run: 4" run_count
    shown=$(size | cut -d' ' -f1)
    quit_runner "$dpi DPI"
    expect "$dpi DPI: its width is kept in the design's 96-DPI pixels" \
        "$(sed -n 's/^Geometry=[^,]*,[^,]*,\([0-9]*\),.*/\1/p' "$settings")" \
        "$(((shown * 96 * 2 + dpi) / (2 * dpi)))"
    wine_end
done
