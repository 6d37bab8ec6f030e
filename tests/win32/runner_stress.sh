#!/usr/bin/env bash
# Drags the real RadixmillTests.exe's two splitter bars with the mouse and
# moves them with the arrow keys, ROUNDS rounds (STRESS_ROUNDS, 84 unless
# set) at each DPI given (Wine's LogPixels, a prefix each), on an X server
# of its own under openbox, driven with xdotool. In a round each bar is
# dragged a few pixels away and back, the second time past both ends of
# its room within the drag, then moved up with Up and Ctrl+Up and back
# down: twelve moves a round, by the keys' steps read off the program
# first. SplitterWatch, running beside it, keeps where the bars are and
# which has the focus and the mouse; each move waits for the program to
# have made it before the next, as a user watching the window would. The program must be running after it all,
# with both bars back in their places, and save its settings when closed.
# runner_stress.sh PROGRAM SPLITTERWATCH BUILD DPI...
set -euo pipefail
program=$1
watcher=$2
build=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/xsession.sh"
. "$here/wine_session.sh"
. "$here/../e2e/runner_session.sh"
rounds=${STRESS_ROUNDS:-84}
title=RadixmillTests
log=$runner_log
state=$work/bars
screen_height=800

alive() { kill -0 "$runner" 2>/dev/null && [ "$(windows_titled "$title")" -eq 1 ]; }
watched() { [ -s "$state" ] && [ "$(cat "$state")" != gone ]; }
# bar_is INDEX TOP FOCUS CAPTURE: says what the watcher saw, and succeeds
# once bar INDEX's top is TOP, with the focus and the mouse where given.
bar_is() {
    local left width height top0 top1 focus capture top
    read -r left width height top0 top1 focus capture <"$state" || true
    echo "bar 0 at $top0, bar 1 at $top1, the focus in $focus, the mouse captured by $capture"
    [ "$1" -eq 0 ] && top=$top0 || top=$top1
    [ "$top" = "$2" ] && [ "$focus" = "$3" ] && [ "$capture" = "$4" ]
}
# Bar 0's top as the watcher saw it last; bar_left TOP succeeds once it is elsewhere.
bar_top() { local top; read -r _ _ _ top _ <"$state" || true; echo "$top"; }
bar_left() { local top; top=$(bar_top); echo "bar 0 at $top"; [ -n "$top" ] && [ "$top" != "$1" ]; }
# step WHAT INDEX TOP FOCUS CAPTURE XDOTOOL-ARGUMENT...: one move, and the wait for it.
step() {
    local what=$1 index=$2 top=$3 focus=$4 capture=$5
    shift 5
    xdotool "$@"
    wait_for 30 "$dpi DPI, round $round, bar $index: $what (top $top, the focus in $focus, captured by $capture)" \
        bar_is "$index" "$top" "$focus" "$capture" >/dev/null
}

xsession_start "1280x$screen_height"
for dpi in "$@"; do
    wine_prefix "wineprefix-runner-stress-$dpi"
    [ "$dpi" -eq 96 ] || wine_dpi "$dpi"
    runner_copy "$program" "$work/app$dpi"
    start_runner
    rm -f "$state"
    "$here/wine-run.sh" "$build" "$watcher" "$title" "Z:${state//\//\\}" >>"$log" 2>&1 &
    pids+=($!)
    wait_for 60 "$dpi DPI: the bars watched" watched >/dev/null || exit 1
    read -r left width height top0 top1 _ <"$state"
    tops=("$top0" "$top1")
    x=$((left + width / 2))
    # The keys' steps are the program's, from its font at this DPI: read off
    # bar 0 as Up and Ctrl+Up move it.
    y=$((top0 + height / 2))
    xdotool mousemove "$x" "$y" mousedown 1
    wait_for 30 "$dpi DPI: bar 0 pressed" bar_is 0 "$top0" 0 0 >/dev/null || exit 1
    xdotool mouseup 1
    wait_for 30 "$dpi DPI: bar 0 let go where it was" bar_is 0 "$top0" 0 - >/dev/null || exit 1
    xdotool key Up
    wait_for 30 "$dpi DPI: Up moves bar 0" bar_left "$top0" >/dev/null || exit 1
    key_step=$((top0 - $(bar_top)))
    xdotool key ctrl+Up
    wait_for 30 "$dpi DPI: Ctrl+Up moves bar 0" bar_left $((top0 - key_step)) >/dev/null || exit 1
    ctrl_step=$((top0 - key_step - $(bar_top)))
    # Left a Ctrl step up: the results below it have the room for a round's keys.
    xdotool key Down
    wait_for 30 "$dpi DPI: Down moves bar 0 back a step" bar_is 0 $((top0 - ctrl_step)) 0 - >/dev/null || exit 1
    read -r left width height top0 top1 _ <"$state"
    tops=("$top0" "$top1")
    if ((key_step > 0 && ctrl_step > key_step)); then
        ok "$dpi DPI: a key moves a bar $key_step px, $ctrl_step px with Ctrl"
    else
        fail "$dpi DPI: a key moves a bar more with Ctrl: $key_step px, $ctrl_step px with Ctrl"
        exit 1
    fi
    began=$SECONDS
    round=0
    while ((round < rounds)) && alive; do
        round=$((round + 1))
        for index in 0 1; do
            top=${tops[index]}
            y=$((top + height / 2))
            # 1 to 15 design pixels, down and up by turns: each pane has more room.
            away=$(((1 + round % 15) * dpi / 96))
            ((round % 2)) || away=$((-away))
            step "pressed" "$index" "$top" "$index" "$index" mousemove "$x" "$y" mousedown 1 || break 2
            step "dragged $away px" "$index" $((top + away)) "$index" - \
                mousemove "$x" $((y + away)) mouseup 1 || break 2
            step "pressed again" "$index" $((top + away)) "$index" "$index" mousedown 1 || break 2
            step "dragged past both ends and back" "$index" "$top" "$index" - \
                mousemove "$x" 0 mousemove "$x" $((screen_height - 1)) mousemove "$x" "$y" mouseup 1 || break 2
            # The top bar has the tall tests pane above it, the lower one the results.
            step "Up, Ctrl+Up" "$index" $((top - key_step - ctrl_step)) "$index" - key Up ctrl+Up || break 2
            step "Ctrl+Down, Down" "$index" "$top" "$index" - key ctrl+Down Down || break 2
        done
    done
    if alive && [ "$round" -eq "$rounds" ] &&
        wait_for 30 "$dpi DPI: both bars back where they stood" bar_is 1 "$top1" 1 - >/dev/null &&
        bar_is 0 "$top0" 1 - >/dev/null; then
        ok "$dpi DPI: $rounds rounds of twelve moves in $((SECONDS - began)) s, both bars back where they stood"
    elif ! alive; then
        fail "$dpi DPI: the runner ended in round $round of $rounds; its last output: $(wine_log_tail "$log")"
        wine_end
        continue
    fi
    ok "$dpi DPI: the runner is still running"
    activate "$win"
    xdotool key alt+F4
    wine_ended "$runner" "$dpi DPI: Alt+F4 ends the runner"
    if grep -q '^Geometry=' "$settings" 2>/dev/null; then
        ok "$dpi DPI: its settings saved"
    else
        fail "$dpi DPI: its settings saved: $(cat "$settings" 2>/dev/null || echo "no $settings")"
    fi
    wine_end
done
