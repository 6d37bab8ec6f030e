#!/usr/bin/env bash
# Drives the real RadixmillTests.exe under Wine on a real X server under
# openbox: its title is its file's name without the extension, and the
# splitters, moved with the keys, come back where they were the next time.
# runner_panes_e2e.sh PROGRAM BUILD
set -euo pipefail
program=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/xsession.sh"
. "$here/wine_session.sh"
. "$here/../e2e/runner_session.sh"
runner_copy "$program"

# The window's size within its frame.
size() { xwininfo -id "$win" | sed -n -e 's/^ *Width: *//p' -e 's/^ *Height: *//p' | paste -sd'x'; }

xsession_start 1024x768
wine_prefix wineprefix-runner-panes
start_runner
expect "the title is the file's name without .exe" "$(xdotool getwindowname "$win")" RadixmillTests
quit_runner "first start"
first=$(kept Panes)
[ -n "$first" ] && ok "the panes' heights are kept: $first" || fail "the panes' heights are kept: no Panes= line"

# A click in the tree gives it the focus, whatever had it: Tab to the
# first bar, down by eight steps; Tab twice to the second, up by four.
start_runner
click_in "$win" 200 100
xdotool key Tab ctrl+Down ctrl+Down Tab Tab ctrl+Up
quit_runner "splitters moved"
moved=$(kept Panes)
if [ -n "$moved" ] && [ "$moved" != "$first" ]; then
    ok "moved splitters are kept: $moved"
else
    fail "moved splitters are kept: expected other heights than $first, received '$moved'"
fi
place=$(kept Geometry)

# Opened and closed untouched, it keeps what it came back with.
start_runner
quit_runner "opened untouched"
expect "the splitters come back where they were" "$(kept Panes)" "$moved"
expect "the window's place comes back" "$(kept Geometry)" "$place"

# Maximised, closed, opened again maximised and then restored: the window
# goes back to its normal size, and that is what is kept, not the
# maximised size. Where it goes is openbox's choice for a window mapped
# maximised (it centres it), so only the size is compared.
start_runner
# With the menu bar, which Wine's X window holds too.
normal=$(size)
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
wait_for 30 "the runner to be maximised" has_state "$win" MAXIMIZED_HORZ MAXIMIZED_VERT >/dev/null
size_is_not() { [ "$(size)" != "$1" ]; }
wait_for 30 "the maximised runner to grow from $normal" size_is_not "$normal" >/dev/null
quit_runner "maximised"
expect "maximised is kept" "$(kept Maximized)" 1
start_runner
wait_for 30 "it opens maximised" has_state "$win" MAXIMIZED_HORZ MAXIMIZED_VERT >/dev/null
wait_for 30 "it opens at more than its normal size" size_is_not "$normal" >/dev/null
wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
wait_for 30 "the runner to be maximised no more" lacks_state "$win" MAXIMIZED_HORZ >/dev/null
expect_soon "restored, it has its normal size" "$normal" size
quit_runner "restored"
expect "restored, its normal size is kept" "$(kept Geometry | cut -d, -f3,4)" "$(cut -d, -f3,4 <<<"$place")"
expect "restored, it is not kept as maximised" "$(kept Maximized)" 0

cp "$program" "$runner_dir/My Checks.EXE"
start_runner "My Checks.EXE" "My Checks"
expect "a copy's title is its own name" "$(xdotool getwindowname "$win")" "My Checks"
quit_runner "a copy"
wine_end
