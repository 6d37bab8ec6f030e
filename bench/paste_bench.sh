#!/bin/bash
# A huge paste into the running converter window as a person makes it, on an
# Xvfb display under openbox: xclip owns a text of MEGABYTES million digits,
# the mouse clicks the field, the keyboard gives Ctrl+A, Ctrl+V. Reports
#   - the seconds from Ctrl+V until the window answers: it shows a notice
#     that text was cut, or it has taken the paste and then Ctrl+A, Ctrl+C
#     in Base, so xclip reads Base's text; polled, so the figure of a
#     one-kilobyte paste is the floor of what it can tell;
#   - the program's CPU use over 5 s of idling with the field focused;
#   - its peak memory against its peak after normal use (a short paste, a
#     click, an error box) before.
#   paste_bench.sh RADIXMILL [MEGABYTES=10] [Number|Text]    MEGABYTES may be a fraction
set -u
program=$1 megabytes=${2:-10} field=${3:-Number}
. "$(dirname "$0")/../tests/e2e/xsession.sh"
xsession_start

clock() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }
kib() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$app/status"; }
ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
clipboard() { xclip -o -selection clipboard 2>/dev/null; }

QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
app=$!
pids+=("$app")
window=$(xdotool search --sync --onlyvisible --pid "$app" --name '^Radixmill$' | head -1)
xdotool windowactivate --sync "$window"
sleep 0.5
# Client-area places of the design layout: Base, the field, To String.
base_x=60 base_y=30
if [ "$field" = Text ]; then field_x=320; else field_x=180; fi
field_y=30

# Normal use: Base "1" typed, a short paste into the field, a click that
# fails on the base, its box closed with Enter, then Base made "10".
xdotool mousemove --window "$window" "$base_x" "$base_y" click 1 type 1
printf 255 | xclip -selection clipboard -quiet >/dev/null 2>&1 &
pids+=($!)
sleep 0.3
xdotool mousemove --window "$window" "$field_x" "$field_y" click 1 key ctrl+a ctrl+v
xdotool mousemove --window "$window" 170 88 click 1
sleep 0.5
xdotool key Return
sleep 0.5
xdotool mousemove --window "$window" "$base_x" "$base_y" click 1 key End type 0
sleep 0.3
normal=$(kib VmHWM)

head -c "$(calc "int($megabytes * 1000000)")" /dev/zero | tr '\0' 7 | xclip -selection clipboard -quiet >/dev/null 2>&1 &
pids+=($!)
until [ "$(clipboard | head -c 1)" = 7 ]; do sleep 0.1; done
xdotool mousemove --window "$window" "$field_x" "$field_y" click 1 key ctrl+a
start=$(clock)
xdotool key ctrl+v
xdotool mousemove --window "$window" "$base_x" "$base_y" click 1 key ctrl+a ctrl+c
# It answers with Base's text, or first with a notice that text was cut,
# which is then closed.
until [ "$(clipboard | head -c 3)" = 10 ]; do
    if [ "$(xdotool search --onlyvisible --pid "$app" --name '^Radixmill$' | wc -l)" -gt 1 ]; then
        answered=$(clock)
        xdotool key Return
        xdotool mousemove --window "$window" "$base_x" "$base_y" click 1 key ctrl+a ctrl+c
    fi
    sleep 0.02
done
answered=${answered:-$(clock)}

xdotool mousemove --window "$window" "$field_x" "$field_y" click 1
sleep 1
before=$(ticks) idle_start=$(clock)
sleep 5
idle=$(calc "($(ticks) - $before) / $(getconf CLK_TCK) / ($(clock) - $idle_start) * 100")
peak=$(kib VmHWM)

printf 'real program, paste of %s MB into %s\n' "$megabytes" "$field"
printf '  until the window answers   %8.3f s\n' "$(calc "$answered - $start")"
printf '  idle CPU, field focused    %8.1f %%\n' "$idle"
printf '  peak memory                %8.1f MB, %.2fx the normal peak of %.1f MB\n' \
    "$(calc "$peak / 1024")" "$(calc "$peak / $normal")" "$(calc "$normal / 1024")"
