#!/usr/bin/env bash
# Each program started with no display at all, left to choose its platform
# or forced to one (as a user's profile forces X11 or Wayland): exit status
# 1 and one line that names the problem and what to set, instead of the
# toolkit's abort with its advice to reinstall.
# XDG_RUNTIME_DIR is set as in any login session: without it the Wayland
# library adds a line of its own that names that.
set -uo pipefail
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
fail=0

x11="forces X11, but no X display could be opened; set DISPLAY to a running X display"
wayland="forces Wayland, but no Wayland display could be opened; set WAYLAND_DISPLAY to a running Wayland display"
# QT_QPA_PLATFORM | arguments | the line after "PROGRAM: ", a pattern
cases=(
    "||no display could be opened; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display"
    "xcb||QT_QPA_PLATFORM=xcb $x11, or unset QT_QPA_PLATFORM"
    "wayland||QT_QPA_PLATFORM=wayland $wayland, or unset QT_QPA_PLATFORM"
    "wayland;xcb||QT_QPA_PLATFORM=wayland;xcb forces Wayland or X11, but no display could be opened; set WAYLAND_DISPLAY (Wayland) or DISPLAY (X11) to a running display, or unset QT_QPA_PLATFORM"
    "|-platform xcb|-platform xcb $x11, or leave out -platform"
    "|--platform wayland|--platform wayland $wayland, or leave out --platform"
    # The argument is what Qt takes, over the variable.
    "wayland|-platform xcb|-platform xcb $x11, or leave out -platform"
    # A plugin that is not there is no missing display.
    "nosuch||QT_QPA_PLATFORM=nosuch names no Qt platform plugin that is installed (installed: *xcb*); unset QT_QPA_PLATFORM"
)
for program in "$@"; do
    name=$(basename "$program")
    for row in "${cases[@]}"; do
        IFS='|' read -r platform arguments line <<<"$row"
        # shellcheck disable=SC2086 # the arguments are words
        out=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM="$platform" \
            "$program" $arguments 2>&1 </dev/null)
        status=$?
        what="$name with QT_QPA_PLATFORM='$platform' and arguments '$arguments'"
        if [ "$status" -ne 1 ]; then
            echo "FAIL $what: exit status $status, expected 1"; fail=1
        elif [ "$(wc -l <<<"$out")" -ne 1 ] || [[ $out != $name:\ $line ]]; then
            printf 'FAIL %s: output\n  expected: %s\n  received: %s\n' "$what" "$name: $line" "$out"; fail=1
        else
            echo "ok $what"
        fi
    done
done
exit $fail
