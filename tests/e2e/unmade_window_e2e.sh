#!/usr/bin/env bash
# A program whose main window cannot be made, started on a desktop under
# openbox, natively or, given the Windows build's folder, under Wine: it
# says so on standard error and in a box, and once the box is closed it
# ends with status 1, where it used to end on an uncaught exception with
# nothing shown.
# unmade_window_e2e.sh PROGRAM [BUILD]
set -euo pipefail
program=$1
build=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
[ -z "$build" ] || . "$here/../win32/wine_session.sh"
name=$(basename "$program")
# The title a program gives its boxes: its name, the rest in lower case.
stem=${name%%.*}
title=$(cut -c1 <<<"$stem")$(cut -c2- <<<"$stem" | tr '[:upper:]' '[:lower:]')

xsession_start 1024x768
if [ -n "$build" ]; then
    wine_prefix wineprefix-unmade-window
    wine_start "$work/err" "$program"
    app=$wine_pid
    box=$(wine_window "$title" "$work/err" "$app") || exit 1
else
    "$program" >"$work/out" 2>"$work/err" </dev/null &
    app=$!
    pids+=("$app")
    box=$(wait_window 30 "$title" "$app") || exit 1
fi
ok "a box tells that its window cannot be made"
activate "$box"
xdotool key Return
wait_for 30 "the program to end once its box is closed" eval '! kill -0 '"$app"' 2>/dev/null' >/dev/null || exit 1
status=0
wait "$app" 2>/dev/null || status=$?
expect "it ends with status 1" "$status" 1
said=$(grep -m 1 "Cannot create" "$work/err" | tr -d '\r' || true)
[[ $said == "$name: Cannot create the form's window ("*")" ]] && ok "it says so on standard error: $said" ||
    fail "it says so on standard error: expected '$name: Cannot create the form's window (...)', received '$said'"
