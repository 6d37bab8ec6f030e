#!/usr/bin/env bash
# The runner's bars between its panes, dragged with the mouse and moved
# with the keys many times, at 1x, 1.5x and 2x on an Xvfb display under
# openbox: the runner stays alive and answers, and on Quit its settings are
# saved with the panes' heights. A runner once vanished after both bars
# were dragged, without saving.
# runner_splitters_e2e.sh PROGRAM [KEYS DRAGS]: KEYS key presses on each
# bar and DRAGS drags of each at every scale (1000 and 250).
set -euo pipefail
program=$1
keys=${2:-1000}
drags=${3:-250}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
. "$here/runner_session.sh"

atspi_on
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb

runner_copy "$program"

alive() { running || die "$1: the runner is gone (status $(wait "$runner" 2>/dev/null; echo $?)): $(tail -n 3 "$work/runner.log" | tr '\n' ' ')"; }
# Alive, and it has handled every key and click sent before.
answers() {
    alive "$1"
    runner_answers "$1"
}
# Where a bar is: "X Y WIDTH HEIGHT" in the screen's pixels, from the
# accessibility bus, which tells Qt's scaled pixels.
bar_box() {
    printf '%s\n' "$1" >&"${atspi[1]}"
    local box
    IFS= read -r -t 30 box <&"${atspi[0]}" || box="no answer"
    case $box in
    none | "no answer") echo "$box" ;;
    *) awk -v scale="$QT_SCALE_FACTOR" '{ for (i = 1; i <= NF; i++) $i = int($i * scale + 0.5); print }' <<<"$box" ;;
    esac
}
# moves WHAT COUNT NAME: COUNT key presses on the focused bar NAME, in runs
# of Up and Down long enough to push it against either end.
moves() {
    local left=$2 run sequence
    while [ "$left" -gt 0 ]; do
        run=$((RANDOM % 40 + 1))
        [ "$run" -le "$left" ] || run=$left
        if ((RANDOM % 2)); then sequence=$(printf 'Down %.0s' $(seq "$run")); else sequence=$(printf 'Up %.0s' $(seq "$run")); fi
        # shellcheck disable=SC2086
        xdotool key --delay 1 $sequence
        left=$((left - run))
    done
    alive "$1 after $2 keys"
    # Then against its upper end, and down from there.
    local top below
    xdotool key --delay 1 $(printf 'Up %.0s' $(seq 60))
    # Read until it is read: a walk of the window's objects can meet one
    # gone while the keys still move things.
    top=$(checks_poll 10 bar_at "$3" && cat "$checks_polled") || top="none"
    xdotool key --delay 1 Down Down Down
    below=$(checks_poll 10 bar_below "$3" "$top" && cat "$checks_polled") || below=""
    if [ -n "$below" ]; then ok "$1 moves down with the Down key ($top, then $below)"; else fail "$1: Down moved it not from $top"; fi
}
# bar_at NAME: where NAME stands, once it is read.
bar_at() {
    local box
    box=$(bar_box "$1")
    [[ $box =~ ^-?[0-9]+\ -?[0-9]+\ [0-9]+\ [0-9]+$ ]] && echo "$box"
}
# bar_below NAME BOX: NAME stands lower than it did at BOX, and where.
bar_below() {
    local now
    now=$(bar_box "$1")
    [ "$(cut -d' ' -f2 <<<"$now")" -gt "$(cut -d' ' -f2 <<<"$2")" ] 2>/dev/null && echo "$now"
}
# drags BAR COUNT: COUNT drags of BAR by up to 200 pixels either way, some
# past the window's edge, each from where the bar then is.
drags() {
    local x y w h from to i moved=0 last=""
    for ((i = 0; i < $2; i++)); do
        read -r x y w h <<<"$(bar_box "$1")"
        [ "$x" != none ] && [ -n "$h" ] || die "$1: no place on the accessibility bus after $i drags: $x $y $w $h"
        [ -z "$last" ] || [ "$last" = "$y" ] || moved=$((moved + 1))
        last=$y
        from=$((y + h / 2))
        to=$((from + RANDOM % 401 - 200))
        ((to >= 0)) || to=0
        xdotool mousemove $((x + w / 2)) "$from" mousedown 1 mousemove $((x + w / 2)) $(((from + to) / 2)) \
            mousemove $((x + w / 2)) "$to" mouseup 1
        ((i % 25)) || alive "$1 after $i drags"
    done
    alive "$1 after $2 drags"
    # Drags that start off the bar move nothing: most must have moved it.
    [ $((moved * 2)) -ge "$2" ] || { fail "${scale}x: $1: only $moved of $2 drags moved it"; return 1; }
}

xsession_start 1280x800
for scale in 1 1.5 2; do
    export QT_SCALE_FACTOR=$scale
    rm -f "$settings"
    start_runner
    coproc atspi { exec /usr/bin/python3 "$here/runner_atspi.py" RadixmillTests 30 --extents 2>>"$work/atspi.log"; }
    pids+=("$atspi_PID")
    wait_for 30 "${scale}x: the bars on the accessibility bus" bar_box "Between results and details" | grep -vq none ||
        die "${scale}x: the bars are not on the accessibility bus: $(tail -n 3 "$work/atspi.log" | tr '\n' ' ')"
    # The tree has the focus; Tab goes to the first bar, and on through the
    # results to the second.
    xdotool key Tab
    moves "${scale}x: the first bar" "$keys" "Between tests and results"
    xdotool key Tab Tab
    moves "${scale}x: the second bar" "$keys" "Between results and details"
    answers "${scale}x: after the keys"
    drags "Between tests and results" "$drags" && drags "Between results and details" "$drags" &&
        ok "${scale}x: each bar moved by most of its drags"
    answers "${scale}x: after the drags"
    ok "${scale}x: alive and answering after $keys keys and $drags drags on each bar"
    exec {atspi[1]}>&-
    quit_runner "${scale}x"
    panes=$(sed -n 's/^Panes=//p' "$settings" 2>/dev/null || true)
    if [[ "$panes" =~ ^[1-9][0-9]*,[1-9][0-9]*,[1-9][0-9]*$ ]]; then
        ok "${scale}x: the settings saved with every pane open ($panes)"
    else
        fail "${scale}x: the settings saved: expected three panes' heights, received '$panes' in: $(tr '\n' ' ' <"$settings" 2>/dev/null)"
    fi
done
