#!/usr/bin/env bash
# The runner's settings file where its user meets it: the real check
# program on an X server under openbox, beside a copy of the program. A
# file made read-only survives Quit as it was; any other is saved with its
# mode; SIGTERM (logout), SIGHUP (its terminal closed) and SIGINT (Ctrl+C)
# save as closing the window does, and the program ends as after a close.
# runner_settings_e2e.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
. "$here/runner_session.sh"
runner_copy "$program"

# Alt+E, then U: Untick all, once the Edit menu has opened and gone.
untick_all() {
    runner_menu "the Edit menu to open on Alt+E" 30 xdotool key alt+e || exit 1
    xdotool key u
    wait_for 30 "the Edit menu to close on U" runner_windows_are 1 >/dev/null || exit 1
}
mode() { stat -c %a "$1"; }
others() { find "$work/app" -mindepth 1 ! -name RadixmillTests ! -name RadixmillTests.ini -printf '%f ' | sort; }

xsession_start 1024x768

# Made read-only (a-w): Quit leaves it as it was, and nothing beside it.
printf '%s\n' "$frozen" >"$settings"
chmod 444 "$settings"
start_runner
quit_runner
expect "a read-only file survives Quit unchanged" "$(cat "$settings")" "$frozen"
expect "a read-only file keeps its mode 0444" "$(mode "$settings")" 444
expect "nothing left beside a read-only file" "$(others)" ""
expect "a read-only file is kept without a word" "$(grep -c 'settings were not saved' "$runner_log" || true)" 0

# Something else in the file's place is left alone, and the save says so,
# naming the file and why, on standard error.
for other in fifo folder; do
    rm -rf "$settings"
    if [ "$other" = fifo ]; then mkfifo "$settings"; else mkdir "$settings"; fi
    : >"$runner_log"
    start_runner
    quit_runner "a $other in its place"
    expect "a $other in its place: the save says why" "$(grep 'settings were not saved' "$runner_log" || true)" \
        "RadixmillTests: The settings were not saved to $settings: something that is not a plain file stands in its place."
done
rm -rf "$settings"
printf '%s\n' "$frozen" >"$settings"

# Any other mode is kept: 0644 and 0640 stay so, with the settings saved.
for kept in 644 640; do
    chmod "$kept" "$settings"
    start_runner
    untick_all
    quit_runner
    if grep -q '^TestTRadixmill1/TestToString=0$' "$settings"; then
        ok "0$kept: the ticks saved on Quit"
    else
        fail "0$kept: the ticks saved on Quit: $(tr '\n' ' ' <"$settings")"
    fi
    expect "0$kept: the file keeps its mode" "$(mode "$settings")" "$kept"
done

# SIGTERM, as at logout, SIGHUP, as when the terminal it was started from
# closes, and SIGINT, Ctrl+C there: the settings are saved as on a close,
# and the runner ends with status 0, as after one. The keys are handled
# first. Started with SIGINT as a terminal leaves it, not ignored as a
# script's background job has it.
for signal in TERM HUP INT; do
    rm -f "$settings"
    runner_env=(--default-signal=INT)
    start_runner
    runner_env=()
    untick_all
    kill -"$signal" "$runner"
    wait_ended "on SIG$signal"
    expect "SIG$signal ends the runner with status 0, as a close does" "$status" 0
    if grep -q '^TestTRadixmill/TestToString=0$' "$settings" 2>/dev/null &&
        grep -q '^Geometry=' "$settings"; then
        ok "SIG$signal saves the settings"
    else
        fail "SIG$signal saves the settings: $(tr '\n' ' ' <"$settings" 2>/dev/null || echo "no $settings")"
    fi
    expect "SIG$signal leaves nothing beside the settings" "$(others)" ""
done

# Its display goes in the middle of a session, last, as it ends this
# one: the toolkit ends the program at once (status 1), and the settings
# are saved first.
rm -f "$settings"
start_runner
untick_all
kill "$xsession_xvfb"
wait_ended "when its display went"
expect "its display gone, the runner ends with status 1" "$status" 1
if grep -q '^TestTRadixmill/TestToString=0$' "$settings" 2>/dev/null && grep -q '^Geometry=' "$settings"; then
    ok "its display gone, the settings were saved first"
else
    fail "its display gone, the settings were saved first: $(tr '\n' ' ' <"$settings" 2>/dev/null || echo "no $settings")"
fi
