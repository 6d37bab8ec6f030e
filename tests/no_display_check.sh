#!/usr/bin/env bash
# Each program started with no display at all, left to choose its platform
# or forced to one (as a user's profile forces X11 or Wayland): exit status
# 1 and one line that names the problem and what to set, instead of the
# toolkit's abort with its advice to reinstall. XDG_RUNTIME_DIR is set as
# in any login session, and unset, where the Wayland library writes a line
# of its own about it.
set -uo pipefail
. "$(dirname "$0")/e2e/checks.sh"
runtime=$work/runtime
mkdir -m 700 "$runtime"

x11="forces X11, but no X display could be opened; set DISPLAY to a running X display"
wayland="forces Wayland, but no Wayland display could be opened; set WAYLAND_DISPLAY to a running Wayland display"
# QT_QPA_PLATFORM | arguments | XDG_RUNTIME_DIR (set or unset) | the line after "PROGRAM: ", a pattern
cases=(
    "||set|no display could be opened; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display"
    "||unset|no display could be opened; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display"
    "xcb||set|QT_QPA_PLATFORM=xcb $x11, or unset QT_QPA_PLATFORM"
    "wayland||set|QT_QPA_PLATFORM=wayland $wayland, or unset QT_QPA_PLATFORM"
    "wayland||unset|QT_QPA_PLATFORM=wayland $wayland, or unset QT_QPA_PLATFORM"
    "wayland;xcb||set|QT_QPA_PLATFORM=wayland;xcb forces Wayland or X11, but no display could be opened; set WAYLAND_DISPLAY (Wayland) or DISPLAY (X11) to a running display, or unset QT_QPA_PLATFORM"
    "wayland;xcb||unset|QT_QPA_PLATFORM=wayland;xcb forces Wayland or X11, but no display could be opened; set WAYLAND_DISPLAY (Wayland) or DISPLAY (X11) to a running display, or unset QT_QPA_PLATFORM"
    "|-platform xcb|set|-platform xcb $x11, or leave out -platform"
    "|--platform wayland|set|--platform wayland $wayland, or leave out --platform"
    "|--platform wayland|unset|--platform wayland $wayland, or leave out --platform"
    # The argument is what Qt takes, over the variable.
    "wayland|-platform xcb|set|-platform xcb $x11, or leave out -platform"
    # A plugin that is not there is no missing display.
    "nosuch||set|QT_QPA_PLATFORM=nosuch names no Qt platform plugin that is installed (installed: *xcb*); unset QT_QPA_PLATFORM"
)
for program in "$@"; do
    name=$(basename "$program")
    for row in "${cases[@]}"; do
        IFS='|' read -r platform arguments session line <<<"$row"
        if [ "$session" = set ]; then runtime_env=(XDG_RUNTIME_DIR="$runtime"); else runtime_env=(-u XDG_RUNTIME_DIR); fi
        status=0
        # shellcheck disable=SC2086 # the arguments are words
        out=$(env -u DISPLAY -u WAYLAND_DISPLAY "${runtime_env[@]}" QT_QPA_PLATFORM="$platform" \
            "$program" $arguments 2>&1 </dev/null) || status=$?
        what="$name with QT_QPA_PLATFORM='$platform', arguments '$arguments' and XDG_RUNTIME_DIR $session"
        if [ "$status" -ne 1 ]; then
            fail "$what: exit status $status, expected 1; output: $out"
        elif [ "$(wc -l <<<"$out")" -ne 1 ] || [[ $out != $name:\ $line ]]; then
            fail "$what: output"$'\n'"  expected: $name: $line"$'\n'"  received: $out"
        else
            ok "$what"
        fi
    done
done
