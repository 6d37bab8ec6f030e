# Sourced by the runner's end-to-end tests of both builds, after
# xsession.sh, and after wine_session.sh for the Windows build: a copy of
# the check program in a folder of its own, so that its settings land
# beside it; its start, its windows and its end.
#   runner_copy PROGRAM [DIR]   the copy, in DIR ($work/app) under the
#                               program's own name; sets settings to the
#                               settings file beside it
#   launch_runner [FILE]        starts the copy FILE in that folder (the
#                               program's), with runner_env before it on
#                               Linux; its process id in runner
#   start_runner [FILE [TITLE]] the same, and its window, titled TITLE
#                               (RadixmillTests), in win, activated
#   running, ended, runner_windows_are N
#   runner_menu WHAT SECONDS COMMAND...
#                               COMMAND (xdotool key alt+e) opens a menu,
#                               asked again once if it did not
#   runner_answers [WHAT]       the runner has handled every key before
#   wait_ended WHAT             waits for it to end; its status in status
#   quit_runner [WHAT]          closes it as its user does, and waits
#   quit_by_file_menu [WHAT]    the same through its File menu's keys
#   frozen                      the settings a user froze, as a text
runner_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runner_env=()
runner_log=$work/runner.log
frozen=$(cat "$runner_here/runner_frozen.ini")

runner_copy() {
    runner_dir=${2:-$work/app}
    runner_file=$(basename "$1")
    mkdir -p "$runner_dir"
    cp "$1" "$runner_dir/$runner_file"
    settings=$runner_dir/RadixmillTests.ini
}
# The value of KEY in the settings file, whichever line ends it has.
kept() { tr -d '\r' <"$settings" 2>/dev/null | sed -n "s/^$1=//p"; }
# Under Wine when its session is loaded.
launch_runner() {
    local file=${1:-$runner_file}
    if declare -F wine_start >/dev/null; then
        wine_start "$runner_log" "$runner_dir/$file"
        runner=$wine_pid
    else
        env "${runner_env[@]}" "$runner_dir/$file" >>"$runner_log" 2>&1 &
        runner=$!
        pids+=("$runner")
    fi
}
start_runner() {
    local title=${2:-RadixmillTests}
    launch_runner "${1:-}"
    if declare -F wine_window >/dev/null; then
        win=$(wine_window "$title" "$runner_log" "$runner") || exit 1
    else
        win=$(wait_window 30 "$title" "$runner") || exit 1
    fi
    activate "$win"
}
running() { kill -0 "$runner" 2>/dev/null; }
ended() { ! running; }
# Says how many it saw, for a FAIL line.
runner_windows_are() {
    local shown
    shown=$(xdotool search --onlyvisible --pid "$runner" 2>/dev/null | wc -l)
    echo "$shown of its windows shown"
    [ "$shown" -eq "$1" ]
}
# The menu is a second window of its own. Where it has not opened within
# SECONDS, Escape and COMMAND again, once: a key the window never got is
# not its fault, and a window that ignores two is. Then a FAIL line names
# WHAT, and it returns 1.
runner_menu() {
    local what=$1 seconds=$2
    shift 2
    "$@"
    checks_poll "$seconds" runner_windows_are 2 && return 0
    xdotool key Escape
    "$@"
    wait_for "$seconds" "$what, asked twice" runner_windows_are 2 >/dev/null
}
# Alt+E, which it answers with its Edit menu, and Escape, which closes it.
runner_answers() {
    runner_menu "${1:+$1: }the runner to open its Edit menu on Alt+E" 30 xdotool key alt+e || exit 1
    xdotool key Escape
    wait_for 30 "${1:+$1: }the runner to close its Edit menu on Escape" runner_windows_are 1 >/dev/null || exit 1
}
wait_ended() {
    wait_for 30 "the runner to end $1" ended >/dev/null || exit 1
    status=0
    wait "$runner" 2>/dev/null || status=$?
}
# quit_runner [WHAT]: closes it as its user does, with Alt+F4 under Wine
# and Quit's Ctrl+Q on Linux, and waits for its end, with status 0.
quit_runner() {
    local what=${1:+$1: } key=ctrl+q label=Ctrl+Q
    if declare -F wine_ended >/dev/null; then
        key=alt+F4 label=Alt+F4
        wine_settled "$win"
    fi
    activate "$win"
    xdotool key "$key"
    if ! checks_poll 30 ended; then
        # Asked again, once: a key the window never got is not its fault,
        # and a window that ignores two is.
        local first
        first=$(runner_seen)
        activate "$win"
        xdotool key "$key"
        checks_poll 30 ended ||
            die "${what}the runner to end on $label: not within 30 s, nor 30 s after $label again; first $first; then $(runner_seen)"
    fi
    status=0
    wait "$runner" 2>/dev/null || status=$?
    expect "${what}$label ends the runner with status 0" "$status" 0
}
# quit_by_file_menu [WHAT]: closes it from the keyboard through the File
# menu, where each platform's users look for it: Alt+F, then Quit's Q on
# Linux and Exit's X under Wine; and waits for its end, with status 0.
quit_by_file_menu() {
    local what=${1:+$1: } item=q label="File > Quit"
    if declare -F wine_ended >/dev/null; then
        item=x label="File > Exit"
        wine_settled "$win"
    fi
    local attempt first=""
    for attempt in 1 2; do
        activate "$win"
        # Wine's menus are no windows of the process xdotool can find.
        if declare -F wine_ended >/dev/null; then
            xdotool key alt+f
        else
            runner_menu "${what}the File menu to open on Alt+F" 30 xdotool key alt+f || exit 1
        fi
        xdotool key "$item"
        checks_poll 30 ended && break
        # Asked again, once, from a closed menu: a key the window never got
        # is not its fault, and a window that ignores two is.
        [ "$attempt" -eq 2 ] &&
            die "${what}the runner to end on $label (Alt+F, ${item^^}): not within 30 s, nor 30 s after it again; first $first; then $(runner_seen)"
        first=$(runner_seen)
        xdotool key Escape Escape
    done
    status=0
    wait "$runner" 2>/dev/null || status=$?
    expect "${what}$label from the keyboard ends the runner with status 0" "$status" 0
}
# What is on the screen when the runner did not end: whether its window
# was closed, which one is active and, where the session can tell,
# whether the program still answers (runner_answering).
runner_seen() {
    local active answering=""
    active=$(xdotool getactivewindow 2>/dev/null) || active=none
    if declare -F runner_answering >/dev/null; then answering="; $(runner_answering "$win")"; fi
    if xwininfo -id "$win" 2>/dev/null | grep -q IsViewable; then
        echo "its window $win still shown; active: $active ($(xdotool getwindowname "$active" 2>/dev/null))$answering"
    else
        echo "its window gone, its process still running; active: $active"
    fi
}
