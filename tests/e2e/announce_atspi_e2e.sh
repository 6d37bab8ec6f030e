#!/usr/bin/env bash
# What a screen reader hears over AT-SPI of the converter's results, on
# X11 under openbox: one notification a converting click, with the field's
# new text, and none for a click whose error box shows (announce_atspi.py).
# announce_atspi_e2e.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"

atspi_on
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
xsession_start 1024x768

"$program" >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
win=$(wait_window 30 Radixmill "$app") || exit 1
activate "$win"

# The screen reader's side, its ok and FAIL lines taken as this test's.
while IFS= read -r line; do
    case $line in
    "ok "*) ok "${line#ok }" ;;
    "FAIL "*) fail "${line#FAIL }" ;;
    *) echo "$line" ;;
    esac
done < <(exec /usr/bin/python3 "$here/announce_atspi.py" Radixmill "$(($(checks_left) / 4))" 2>"$work/atspi.log")
status=0
wait $! || status=$?
[ "$status" -eq 0 ] || [ "$(grep -c '^FAIL' "$checks_log")" -gt 0 ] ||
    fail "the screen reader's side ended with status $status: $(tail -n 3 "$work/atspi.log" | tr '\n' ' ')"
