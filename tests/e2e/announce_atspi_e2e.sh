#!/usr/bin/env bash
# What a screen reader hears over AT-SPI of the converter's results, on
# X11 under openbox: one notification a converting click, with the field's
# new text, and none for a click whose error box shows (announce_atspi.py).
# announce_atspi_e2e.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"

atspi_session 1024x768

"$program" >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
win=$(wait_window 30 Radixmill "$app") || exit 1
activate "$win"

atspi_checks announce_atspi.py Radixmill "$(($(checks_left) / 4))"
