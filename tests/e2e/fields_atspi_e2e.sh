#!/usr/bin/env bash
# What a screen reader reads of the converter's fields over AT-SPI, on X11
# under openbox: the item at, before and after every offset from 0 to the
# length, at every boundary, answered at once and as AT-SPI defines it,
# and one run of attributes over the whole text (fields_atspi.py). A call
# that gets no answer ends the program with SIGKILL, and the test with a
# FAIL line naming the call.
# fields_atspi_e2e.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"

atspi_session 1024x768

"$program" >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
# A program frozen in a call ignores SIGTERM, which ends the session: it
# is killed first, if still there.
app_gone() { ! kill -0 "$app" 2>/dev/null; }
app_end() {
    kill "$app" 2>/dev/null || true
    checks_poll 10 app_gone || kill -KILL "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
}
at_exit app_end
wait_window 30 Radixmill "$app" >/dev/null || exit 1

atspi_checks fields_atspi.py Radixmill "$app" "$(($(checks_left) / 4))" 10
kill -0 "$app" 2>/dev/null && ok "the converter still runs" || fail "the converter no longer runs; its output: $(tail -n 3 "$work/app.log" | tr '\n' ' ')"
