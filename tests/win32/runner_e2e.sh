#!/usr/bin/env bash
# Drives the real RadixmillTests.exe under Wine on a real X server under
# openbox, with the keyboard only: F9 runs the four cases and the status
# bar counts them, the report goes to the clipboard, unticking a suite runs
# only the other, and the next start has the ticks and the window's place.
# Then at 144 and 192 DPI on a 1280x800 screen it fits and is scaled.
# runner_e2e.sh PROGRAM STATUSBARTEXT BUILD
set -euo pipefail
program=$1
status_reader=$2
build=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/xsession.sh"
. "$here/../e2e/checks.sh"

# A copy of the program in a folder of its own, so that its settings land there.
mkdir -p "$work/app"
cp "$program" "$work/app/RadixmillTests.exe"
settings=$work/app/RadixmillTests.ini
title=RadixmillTests.exe
export WINE_RUN_PREFIX=wineprefix-runner-e2e
end_wine() { WINEPREFIX="$build/$WINE_RUN_PREFIX" timeout 30 wineserver -k 2>/dev/null || true; }
trap 'end_wine; xsession_cleanup' EXIT

start_runner() {
    "$here/wine-run.sh" "$build" "$work/app/RadixmillTests.exe" >/dev/null 2>&1 &
    runner=$!
    pids+=("$runner")
    win=$(timeout 120 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    xdotool windowactivate --sync "$win"
    sleep 1
}
# The client area's place and size: Wine's X window is its client area.
place() {
    xwininfo -id "$win" | sed -n -e 's/^ *Absolute upper-left X: *//p' -e 's/^ *Absolute upper-left Y: *//p' \
        -e 's/^ *Width: *//p' -e 's/^ *Height: *//p' | paste -sd' '
}
status() { "$here/wine-run.sh" "$build" "$status_reader" "$title" 2>/dev/null | tr -d '\r' | paste -sd'|'; }
clipboard() { xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true; }
close_runner() {
    # Escape is no way out of the main window; Alt+F4 is.
    xdotool key Escape; sleep 0.3
    kill -0 "$runner" 2>/dev/null || fail "Escape closed the runner"
    xdotool key alt+F4
    for _ in $(seq 100); do kill -0 "$runner" 2>/dev/null || return 0; sleep 0.1; done
    fail "the runner did not close"
}

xsession_start 1024x768
start_runner
expect "title" "$(xdotool getwindowname "$win")" "$title"
expect "status bar before a run" "$(status)" "Tests: 4|Run: 0|Failures: 0|Errors: 0|"

xdotool key F9; sleep 1
expect "status bar after F9" "$(status)" \
    "Tests: 4|Run: 4|Failures: 0|Errors: 0|Tests: 4, Run: 4, Failures: 0, Errors: 0"
xclip -selection clipboard </dev/null >/dev/null 2>&1
xdotool key ctrl+shift+c; sleep 0.5
expect "report of a run of all four cases" "$(clipboard)" "PASS $title/TestTRadixmill/TestToString
PASS $title/TestTRadixmill/TestToNumber
PASS $title/TestTRadixmill1/TestToString
PASS $title/TestTRadixmill1/TestToNumber
Tests: 4, Run: 4, Failures: 0, Errors: 0"

# The tree has the focus with the root selected: Down to the first suite,
# Space unticks it with its cases, F9 runs the other two.
xdotool key Down space; sleep 0.3
xdotool key F9; sleep 1
expect "status bar after unticking a suite" "$(status)" \
    "Tests: 4|Run: 2|Failures: 0|Errors: 0|Tests: 4, Run: 2, Failures: 0, Errors: 0"
xdotool key ctrl+shift+c; sleep 0.5
expect "only the ticked suite ran" "$(clipboard)" "PASS $title/TestTRadixmill1/TestToString
PASS $title/TestTRadixmill1/TestToNumber
Tests: 4, Run: 2, Failures: 0, Errors: 0"

xdotool windowmove --sync "$win" 130 90; sleep 1
before=$(place)
close_runner
grep -q '^TestTRadixmill/TestToString=0$' "$settings" && echo "ok ticks kept beside the program" \
    || fail "ticks not saved: $(cat "$settings" 2>/dev/null)"

start_runner
expect "the window's place and size come back" "$(place)" "$before"
xdotool key F9; sleep 1
expect "the ticks come back" "$(status)" \
    "Tests: 4|Run: 2|Failures: 0|Errors: 0|Tests: 4, Run: 2, Failures: 0, Errors: 0"

# Maximised by the window manager, it opens maximised the next time, and
# goes back to its normal size when the user restores it. Where it goes is
# openbox's choice for a window mapped maximised: a frame's width off.
maximised() { xprop -id "$win" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT.*_NET_WM_STATE_MAXIMIZED_HORZ\|_NET_WM_STATE_MAXIMIZED_HORZ.*_NET_WM_STATE_MAXIMIZED_VERT'; }
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz; sleep 1
close_runner
grep -q '^Maximized=1' "$settings" && echo "ok maximised is kept" || fail "maximised not saved: $(cat "$settings")"
start_runner
maximised && echo "ok it opens maximised" || fail "it opened unmaximised: $(xprop -id "$win" _NET_WM_STATE)"
wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz; sleep 1
expect "restored, it has its normal size" "$(place | cut -d' ' -f3,4)" "$(cut -d' ' -f3,4 <<<"$before")"
close_runner
end_wine

# At 144 and 192 DPI (Wine's LogPixels, a prefix each) on a 1280x800
# screen, without settings: the client area is the first size scaled, as
# far as the screen lets it, and lies on the screen.
xsession_start 1280x800
for dpi in 144 192; do
    rm -f "$settings"
    export WINE_RUN_PREFIX=wineprefix-runner-dpi$dpi
    "$here/wine-run.sh" "$build" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1
    # The DPI counts from the next start of the prefix's server.
    WINEPREFIX="$build/$WINE_RUN_PREFIX" wineserver -w
    start_runner
    read -r x y width height <<<"$(place)"
    wanted=$((720 * dpi / 96))
    [ "$wanted" -gt 1280 ] && wanted_text="at most 1280" || wanted_text=$wanted
    if [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1280 ] && [ $((y + height)) -le 800 ] &&
        { [ "$width" -eq "$wanted" ] || { [ "$wanted" -gt 1280 ] && [ "$width" -ge 1200 ]; }; }; then
        echo "ok $dpi DPI: a client area of ${width}x$height at $x,$y, on the screen"
    else
        fail "$dpi DPI: a client area of ${width}x$height at $x,$y (width wanted $wanted_text) on a 1280x800 screen"
    fi
    xdotool key F9; sleep 1
    expect "$dpi DPI: F9 runs the four cases" "$(status | cut -d'|' -f2)" "Run: 4"
    close_runner
    end_wine
done
