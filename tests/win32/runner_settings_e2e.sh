#!/usr/bin/env bash
# The runner's settings file where its user meets it: the real
# RadixmillTests.exe under Wine on an X server under openbox, beside a copy
# of the program. A file made read-only survives closing as it was; a
# folder in its place too, and a box says why it was not saved; any
# other keeps its Unix mode; the end of the session (WM_ENDSESSION, which
# 'wineboot --end-session' sends) saves as closing the window does.
# runner_settings_e2e.sh PROGRAM STATUSBARTEXT BUILD
set -euo pipefail
program=$1
status_reader=$2
build=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/xsession.sh"
. "$here/wine_session.sh"
. "$here/../e2e/runner_session.sh"
runner_copy "$program"
title=RadixmillTests

status() { "$here/wine-run.sh" "$build" "$status_reader" "$title" 2>/dev/null | tr -d '\r' | paste -sd'|'; }
run_count() { status | cut -d'|' -f2; }
# Down to the first suite, Space unticks it, F9 runs the other: once the
# status bar counts two, the runner has had the keys.
untick_first_suite() {
    xdotool key Down space F9
    expect_soon "$1: F9 runs the two cases still ticked" "Run: 2" run_count
}
mode() { stat -c %a "$1"; }
others() { find "$work/app" -mindepth 1 ! -name RadixmillTests.exe ! -name RadixmillTests.ini -printf '%f ' | sort; }

xsession_start 1024x768
wine_prefix wineprefix-runner-settings

# Made read-only (a-w, which Wine shows as the read-only attribute):
# closing leaves it as it was, and nothing beside it.
printf '%s\n' "$frozen" >"$settings"
chmod 444 "$settings"
start_runner
quit_runner "read-only"
expect "a read-only file survives closing unchanged" "$(cat "$settings")" "$frozen"
expect "a read-only file keeps its mode 0444" "$(mode "$settings")" 444
expect "nothing left beside a read-only file" "$(others)" ""

# A folder in its place is left alone, and closing says so in a box that
# names the file and the reason; its OK ends the runner.
box_of_runner() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
        [ "$id" = "$win" ] && continue
        is_active "$id" >/dev/null && { echo "$id"; return 0; }
        xdotool windowactivate "$id" 2>/dev/null || true
    done
    return 1
}
box_copy() { xdotool key ctrl+c; [ -n "$(clipboard)" ] && clipboard; }
rm -f "$settings"
mkdir "$settings"
start_runner
wine_settled "$win"
activate "$win"
xdotool key alt+F4
if wait_for 30 "a folder in its place: a box on closing" box_of_runner >/dev/null; then
    clipboard_clear
    told=$(wait_for 30 "a folder in its place: the box's text to copy" box_copy) || told=
    case $told in
        *"The settings were not saved to "*'\RadixmillTests.ini: something that is not a plain file stands in its place.'*)
            ok "a folder in its place: the box says where and why" ;;
        *) fail "a folder in its place: the box says where and why: received '$told'" ;;
    esac
    xdotool key Return
fi
wine_ended "$runner" "a folder in its place: OK on the box ends the runner"
expect "a folder in its place is left as it was" "$(find "$settings" -printf '%y %P\n')" "d "
rmdir "$settings"

# Any other is saved: a 0644 file stays 0644, with the settings in it.
printf '[Ticks]\n' >"$settings"
chmod 644 "$settings"
start_runner
untick_first_suite "0644"
quit_runner "0644"
if grep -q '^TestTRadixmill/TestToString=0' "$settings"; then
    ok "0644: the ticks saved on closing"
else
    fail "0644: the ticks saved on closing: $(tr '\r\n' '  ' <"$settings")"
fi
expect "0644: the file keeps its mode" "$(mode "$settings")" 644

# The session's end: the settings are saved as on closing, and the runner ends.
rm -f "$settings"
start_runner
untick_first_suite "session end"
wine_do "ending the session" wineboot --end-session
wine_ended "$runner" "the session's end ends the runner"
if grep -q '^TestTRadixmill/TestToString=0' "$settings" 2>/dev/null && grep -q '^Geometry=' "$settings"; then
    ok "the session's end saves the settings"
else
    fail "the session's end saves the settings: $(tr '\r\n' '  ' <"$settings" 2>/dev/null || echo "no $settings")"
fi
expect "the session's end leaves nothing beside the settings" "$(others)" ""
wine_end
