#!/usr/bin/env bash
# Starts the real Radixmill.exe under Wine at each DPI given (Wine's
# LogPixels, in a prefix of its own per DPI) on a screen of SCREEN (1280x800
# unless set) under openbox: the window fits the screen, its client area
# holds the scaled design, and a conversion typed at its scaled places works.
# SCREEN=WxH hidpi_e2e.sh PROGRAM BUILD DPI...
set -euo pipefail
app=$1
build=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/xsession.sh"
. "$here/../e2e/checks.sh"
screen=${SCREEN:-1280x800}
screen_width=${screen%x*}
screen_height=${screen#*x}
xsession_start "$screen"
for dpi in "$@"; do
    export WINE_RUN_PREFIX=wineprefix-dpi$dpi-$screen
    prefix=$build/$WINE_RUN_PREFIX
    trap 'WINEPREFIX="$prefix" timeout 30 wineserver -k 2>/dev/null || true; xsession_cleanup' EXIT
    "$here/wine-run.sh" "$build" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1
    # The DPI counts from the next start of the prefix's server.
    WINEPREFIX="$prefix" wineserver -w
    "$here/wine-run.sh" "$build" "$app" >/dev/null 2>&1 &
    app_pid=$!
    pids+=($app_pid)
    win=$(timeout 120 xdotool search --sync --onlyvisible --name '^Radixmill$' | head -n 1)
    xdotool windowactivate --sync "$win"; sleep 1
    eval "$(xwininfo -id "$win" | sed -n -e 's/^ *Absolute upper-left X: *\([0-9-]*\)/X=\1/p' \
        -e 's/^ *Absolute upper-left Y: *\([0-9-]*\)/Y=\1/p' -e 's/^ *Width: *\([0-9]*\)/WIDTH=\1/p' \
        -e 's/^ *Height: *\([0-9]*\)/HEIGHT=\1/p')"
    scaled() { echo $(($1 * dpi / 96)); }
    # The controls reach 389 across and 101 down in the design.
    [ "$WIDTH" -ge "$(scaled 389)" ] && [ "$HEIGHT" -ge "$(scaled 101)" ] ||
        fail "$dpi DPI: a client area of ${WIDTH}x$HEIGHT clips the controls"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_width" ] &&
        [ $((Y + HEIGHT)) -le "$screen_height" ] || fail "$dpi DPI: off the $screen screen at $X,$Y"
    echo "ok $dpi DPI on $screen: a client area of ${WIDTH}x$HEIGHT at $X,$Y holds the controls and fits the screen"
    # Typing at once goes to Base; Tab, Tab, Tab and Enter press To String.
    xdotool type --delay 20 2; xdotool key Tab; xdotool type --delay 20 11; xdotool key Tab Tab Return; sleep 0.5
    xdotool mousemove --sync $((X + $(scaled 328))) $((Y + $(scaled 30))) click 1; sleep 0.2
    xclip -selection clipboard </dev/null >/dev/null 2>&1
    xdotool key ctrl+a ctrl+c; sleep 0.3
    expect "$dpi DPI: 2 and 11 to text, read where Text is scaled to" "$(xclip -o -selection clipboard 2>/dev/null || true)" 1011
    xdotool key alt+F4
    for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    WINEPREFIX="$prefix" timeout 30 wineserver -k 2>/dev/null || true
done
