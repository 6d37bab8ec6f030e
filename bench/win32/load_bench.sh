#!/usr/bin/env bash
# A Windows program under Wine on an Xvfb display under openbox, in a prefix
# of its own: its resident memory before and after a paste of MEGABYTES
# million digits into Number (the notice of the cut closed), and again
# after idling; then its CPU use, second by second, after CLICKS clicks on
# To String as fast as xdotool sends them; then its memory once the
# clipboard holds a short text again and once that is pasted. Each figure
# comes with those of the prefix's Wine server and explorer.exe, which
# keep the clipboard's data for Wine.
#   load_bench.sh BUILD [MEGABYTES=100] [CLICKS=10000] [PROGRAM [ARGUMENT...]]
# PROGRAM is Radixmill (the default) or MinimalEdit, the floor: one
# standard edit where Number is and a button where To String is
# (bench/win32/MinimalEdit.cpp).
set -u
build=$(cd "$1" && pwd) megabytes=${2:-100} clicks=${3:-10000} program=${4:-Radixmill}
shift $(($# < 4 ? $# : 4))
case $program in
    Radixmill) exe=Radixmill.exe ;;
    MinimalEdit) exe=bench/win32/MinimalEdit.exe ;;
    *) echo "load_bench.sh: no program $program: Radixmill or MinimalEdit" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tests/e2e/xsession.sh"
. "$here/../../tests/win32/wine_session.sh"
xsession_start 1024x768
wine_prefix wineprefix-load-bench
wine_start "$work/app.log" "$build/$exe" "$@"
win=$(wine_window "$program" "$work/app.log" "$wine_pid") || exit 1
activate "$win"
# The Windows process is the one this bench started, or one below it:
# found by its parent's id, never by its name, which another run shares.
below() {
    local child
    for child in $(pgrep -P "$1"); do echo "$child"; below "$child"; done
}
app=
for pid in "$wine_pid" $(below "$wine_pid"); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" != "$program.exe" ] || app=$pid
done
[ -n "$app" ] || die "no $program.exe process below the one started, $wine_pid"
# Wine's server and explorer.exe are started apart from the program: found
# by the prefix in their environment.
of_prefix() {
    local pid
    for pid in $(pgrep -x "$1"); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$prefix" && echo "$pid" && return
    done
}
server=$(of_prefix "wineserver(64)?") explorer=$(of_prefix explorer.exe)
[ -n "$server" ] && [ -n "$explorer" ] || die "no Wine server ($server) or explorer.exe ($explorer) of $prefix"
resident() { awk '$1 == "VmRSS:" { printf "%.1f MB", $2 / 1024 }' "/proc/$1/status"; }
rss() { echo "$(resident "$app") (Wine's server $(resident "$server"), explorer.exe $(resident "$explorer"))"; }
ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
eval "$(xwininfo -id "$win" | sed -n -e 's/^ *Absolute upper-left X: *\([0-9-]*\)/X=\1/p' \
    -e 's/^ *Absolute upper-left Y: *\([0-9-]*\)/Y=\1/p')"
# Each click landed before the keys after it.
click() { click_at $((X + $1)) $((Y + $2)); }

echo "started: $(rss)"
head -c "$((megabytes * 1000000))" /dev/zero | tr '\0' 7 | xclip -selection clipboard >/dev/null 2>&1
until [ "$(clipboard | head -c 1)" = 7 ]; do sleep 0.2; done
click 180 30
xdotool key ctrl+a ctrl+v
until [ "$(windows_titled "$program")" -gt 1 ]; do sleep 0.2; done
echo "notice shown: $(rss)"
xdotool key Return
until [ "$(windows_titled "$program")" -eq 1 ]; do sleep 0.2; done
echo "notice closed: $(rss)"
sleep 10
echo "10 s later: $(rss)"
# Base 10, Number 255 in place, then the clicks.
click 60 30; xdotool key ctrl+a type 10
click 180 30; xdotool key ctrl+a BackSpace type 255
clipboard_set x
xdotool mousemove $((X + 170)) $((Y + 88)) click --repeat "$clicks" --delay 0 1
sent=$SECONDS
echo "clicks sent: $(rss)"
for second in $(seq 1 40); do
    before=$(ticks)
    sleep 1
    echo "  second $second after the clicks: $(( ($(ticks) - before) * 100 / $(getconf CLK_TCK) )) % of a core"
done
echo "after the clicks: $(rss)"
# A short text on the clipboard, then pasted into Number: the paste went
# in once a copy of the field reads it back.
clipboard_set 42
echo "clipboard holds 42: $(rss)"
click 180 30; xdotool key ctrl+a ctrl+v type 5
xdotool key ctrl+a ctrl+c
wait_for 30 "Number to read 425 after the paste" clipboard_is 425 >/dev/null || exit 1
echo "42 pasted: $(rss)"
