#!/usr/bin/env bash
# Each program started with no display at all: exit status 1 and one line
# that names the variables to set, instead of the toolkit's abort.
set -uo pipefail
fail=0
for program in "$@"; do
    name=$(basename "$program")
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program" 2>&1 </dev/null)
    status=$?
    expected="$name: no display could be opened; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display"
    if [ "$status" -ne 1 ]; then
        echo "FAIL $name: exit status $status, expected 1"; fail=1
    fi
    if [ "$out" != "$expected" ]; then
        printf 'FAIL %s: output\n  expected: %s\n  received: %s\n' "$name" "$expected" "$out"; fail=1
    fi
    [ $fail -eq 0 ] && echo "ok $name"
done
exit $fail
