#!/usr/bin/env bash
# Drives the real check program on a real X server under a window manager,
# with the keyboard only: title and icon, a run of all cases, the report
# through the clipboard, Quit at the end of the File menu, the settings
# kept beside a copy of the program (and what killed saves left there
# removed), the panes kept, and the title of a copy under another name.
# Where the window goes is runner_place_e2e.sh's.
set -euo pipefail
program=$1
# The runner window's tests, run here again under GTK's dark theme.
window_tests=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
. "$here/runner_session.sh"
runner_copy "$program"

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
runner_menu "the Edit menu to open on Alt+E" 30 xdotool key alt+e || exit 1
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

# Under GTK's dark theme, as a user of a GNOME desktop sets it: every tick
# box stands out from its row, measured on the rows as drawn.
if [ -n "$window_tests" ]; then
    unset QT_SCALE_FACTOR
    QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark \
        "$window_tests" --gtest_filter='RunnerWindow.TickBoxFrames*' >"$work/gtk-dark.log" 2>&1 \
        && ok "tick boxes stand out under GTK's dark theme" \
        || fail "tick boxes under GTK's dark theme: $(grep -A3 Failure "$work/gtk-dark.log")"
fi
