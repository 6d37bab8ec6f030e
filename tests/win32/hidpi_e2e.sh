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
. "$here/../e2e/window_cases.sh"
. "$here/wine_session.sh"
screen=${SCREEN:-1280x800}
screen_width=${screen%x*}
screen_height=${screen#*x}
xsession_start "$screen"
log=$work/app.log

geometry() {
    eval "$(xwininfo -id "$win" | sed -n -e 's/^ *Absolute upper-left X: *\([0-9-]*\)/X=\1/p' \
        -e 's/^ *Absolute upper-left Y: *\([0-9-]*\)/Y=\1/p' -e 's/^ *Width: *\([0-9]*\)/WIDTH=\1/p' \
        -e 's/^ *Height: *\([0-9]*\)/HEIGHT=\1/p')"
}
scaled() { echo $(($1 * dpi / 96)); }
# The window's state and scroll bars, as automation reads them.
state() { "$here/wine-run.sh" "$build" "$wine_state_reader" Radixmill 2>/dev/null | tr -d '\r'; }
# Says where the window is, and succeeds once its client area holds the
# controls, which reach 389 across and 101 down in the design, and all of
# it is on the screen. Where the screen is narrower than the controls, it
# holds their height, and only the horizontal scroll bar shows.
holds_and_fits() {
    local bars
    geometry
    bars=$(state)
    echo "a client area of ${WIDTH}x$HEIGHT at $X,$Y, $bars"
    [ "$HEIGHT" -ge "$(scaled 101)" ] && [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] &&
        [ $((X + WIDTH)) -le "$screen_width" ] && [ $((Y + HEIGHT)) -le "$screen_height" ] &&
        { [ "$WIDTH" -ge "$(scaled 389)" ] || [ "$bars" = "normal horizontal" ]; }
}

for dpi in "$@"; do
    wine_prefix "wineprefix-dpi$dpi-$screen"
    wine_dpi "$dpi"
    wine_start "$log" "$app"
    app_pid=$wine_pid
    win=$(wine_window Radixmill "$log" "$app_pid") || exit 1
    activate "$win"
    if where=$(wait_for 30 "$dpi DPI on $screen: a client area that holds the scaled controls, on the screen" \
        holds_and_fits); then
        ok "$dpi DPI on $screen: $where holds the controls and fits the screen"
    fi
    geometry
    # Typing at once goes to Base; Tab, Tab, Tab and Enter press To String.
    xdotool type --delay 20 2; xdotool key Tab; xdotool type --delay 20 11; xdotool key Tab Tab Return
    click_at $((X + $(scaled 328))) $((Y + $(scaled 30)))
    expect "$dpi DPI: 2 and 11 to text, read where Text is scaled to" "$(copy_focused)" 1011
    activate "$win"
    xdotool key alt+F4
    wine_ended "$app_pid" "$dpi DPI: Alt+F4 ends the program"
    wine_end
done
