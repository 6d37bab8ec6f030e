#!/usr/bin/env bash
# Drives the real window program on a real X server with keyboard and mouse:
# converts both ways, reads results back through the clipboard, and reads
# an error box's text with Ctrl+C. Ends every process it started, by its id.
set -euo pipefail
app=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

"$app" >/dev/null 2>&1 &
pids+=($!)
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Radixmill$' | head -n 1)
xdotool windowfocus --sync "$win"
eval "$(xdotool getwindowgeometry --shell "$win")" # sets X and Y

# Clicks the middle of a control given by its design place and size.
click() { xdotool mousemove --sync $((X + $1 + $3 / 2)) $((Y + $2 + $4 / 2)) click 1; sleep 0.1; }
base() { click 24 20 81 21; }
number() { click 128 20 121 21; }
text() { click 268 20 121 21; }
to_string() { click 132 76 75 25; }
to_number() { click 228 76 75 25; }
type_into() { "$1"; xdotool key ctrl+a BackSpace; [ -z "$2" ] || xdotool type --delay 10 "$2"; }
read_back() { "$1"; xdotool key ctrl+a ctrl+c; sleep 0.2; xclip -o -selection clipboard; }
expect() {
    if [ "$2" != "$3" ]; then echo "FAIL $1: expected '$3', received '$2'"; exit 1; fi
    echo "ok $1"
}

type_into base 2; type_into number 11; to_string
expect "2 and 11 to text" "$(read_back text)" 1011

type_into base 16; type_into text FF; to_number
expect "FF in base 16 to number" "$(read_back number)" 255

type_into base ""; to_string
sleep 0.5
xdotool key ctrl+c; sleep 0.2
box=$(xclip -o -selection clipboard)
case "$box" in
    *"'' is not a valid integer value."*) echo "ok error box text" ;;
    *) echo "FAIL error box: received '$box'"; exit 1 ;;
esac
case "$box" in
    *Radixmill*) echo "ok error box caption" ;;
    *) echo "FAIL error box caption: received '$box'"; exit 1 ;;
esac
xdotool key Return; sleep 0.3

# Still usable after the box.
type_into base 36; type_into number 2147483647; to_string
expect "window usable after the box" "$(read_back text)" ZIK0ZJ
