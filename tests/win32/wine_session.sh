# Sourced by the Windows build's end-to-end tests after xsession.sh, with
# build set to the build folder: Windows programs started under Wine
# (wine-run.sh) in prefixes of the test's own, and the waits for them.
#   wine_prefix NAME          later programs run in BUILD/NAME, made anew,
#                             whose Wine server is ended, and which is
#                             removed, on exit
#   wine_start LOG PROGRAM [ARGUMENT...]
#                             in the background, its output added to LOG,
#                             after Wine itself is up in the prefix;
#                             its process id in wine_pid, and in pids
#   wine_window TITLE LOG [PID]
#                             prints the id of its window once it shows;
#                             ends the test, with LOG's last lines, if it
#                             never does or PID ends first
#   wine_do WHAT PROGRAM [ARGUMENT...]
#                             a program that must end well, and soon
#   wine_ended PID WHAT       ok once the process has ended, else FAIL
#   wine_end                  ends the prefix's server and its programs
#   wine_dpi DPI              the prefix's DPI from its server's next start
#   wine_settled WINDOW       waits until the program's own state of its
#                             window (maximised or normal, as automation
#                             reads it with wine_state_reader, the build's
#                             WindowState.exe) is the one the window manager
#                             gave WINDOW: Wine takes a maximise or a restore
#                             a moment later, and keys sent meanwhile are lost
#   window_took_focus WINDOW  waits until Wine, too, takes WINDOW for the
#                             one keys go to, which activate asks: keys
#                             sent before are lost
wine_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_state_reader=$build/tests/win32/WindowState.exe
wine_log_tail() {
    local last
    last=$(tail -n 3 "$1" 2>/dev/null | tr '\n' ' ')
    echo "${last:-(none)}"
}

wine_prefix() {
    export WINE_RUN_PREFIX=$1
    prefix=$build/$1
    # A fresh copy of the booted one each run: what an earlier run
    # installed or set there (the MSI, a DPI) would change this one.
    WINEPREFIX=$prefix timeout 30 wineserver -k >/dev/null 2>&1 || true
    rm -rf "$prefix"
    # Gone with the test: a prefix is some 700 MB, and a run makes a dozen.
    at_exit "WINEPREFIX='$prefix' timeout 30 wineserver -k; WINEPREFIX='$prefix' timeout 30 wineserver -w;
        rm -rf '$prefix' '$prefix.lock'"
}

wine_start() {
    local log=$1
    shift
    # The prefix made and its server, services and desktop started by a
    # program of their own first: a window program that was the first on
    # a loaded machine once found no desktop to make its window on.
    if [ "${wine_started:-}" != "$prefix" ]; then
        wine_do "starting Wine in $WINE_RUN_PREFIX" cmd /c exit
        wine_started=$prefix
    fi
    "$wine_here/wine-run.sh" "$build" "$@" >>"$log" 2>&1 &
    wine_pid=$!
    pids+=("$wine_pid")
}

# Succeeds with the window's id, or with "ended" once PID has.
wine_window_or_end() {
    window_titled "$1" && return 0
    [ -n "${2:-}" ] && ! kill -0 "$2" 2>/dev/null && echo ended && return 0
    return 1
}
wine_window() {
    local title=$1 log=$2 pid=${3:-} found
    # A prefix's first program starts its server and services too.
    if checks_poll 120 wine_window_or_end "$title" "$pid"; then
        found=$(cat "$checks_polled")
        [ "$found" != ended ] && echo "$found" && return 0
        die "a window titled '$title' to show: its program ended first; its last output: $(wine_log_tail "$log")"
    fi
    local running=""
    [ -z "$pid" ] || { kill -0 "$pid" 2>/dev/null && running=", its program still running"; } ||
        running=", its program ended"
    die "a window titled '$title' to show: $(checks_ran_out 120)$running; its last output: $(wine_log_tail "$log")"
}

# The seconds a step may take: SECONDS, or what is left of the test's time.
wine_seconds() {
    local left
    left=$(checks_left)
    if [ "$1" -le "$left" ]; then echo "$1"; else echo "$left"; fi
}
wine_do() {
    local what=$1 seconds status=0 out=$work/.wine_do
    shift
    seconds=$(wine_seconds 120)
    timeout "$seconds" "$wine_here/wine-run.sh" "$build" "$@" >"$out" 2>&1 || status=$?
    case $status in
        0) return 0 ;;
        124) die "$what: '$*' did not end within $seconds s: $(wine_log_tail "$out")" ;;
        *) die "$what: '$*' exited with status $status: $(wine_log_tail "$out")" ;;
    esac
}

wine_own_state() {
    local given=normal
    has_state "$1" MAXIMIZED_HORZ MAXIMIZED_VERT && given=maximised
    local own
    own=$("$wine_here/wine-run.sh" "$build" "$wine_state_reader" "$(xdotool getwindowname "$1")" 2>&1 | tr -d '\r')
    echo "the window manager's: $given; the program's: ${own:-nothing}"
    [ "${own%% *}" = "$given" ]
}
wine_settled() {
    wait_for 60 "Wine to take the state the window manager gave window $1" wine_own_state "$1" >/dev/null || exit 1
}

# The window manager has given WINDOW the focus; Wine sends keys to its own
# foreground window, which it sets a moment later.
wine_foreground() {
    local own
    own=$("$wine_here/wine-run.sh" "$build" "$wine_state_reader" --foreground "$(xdotool getwindowname "$1")" 2>&1 |
        tr -d '\r')
    echo "${own:-nothing}"
    [ "$own" = foreground ]
}
# Whether the program behind WINDOW handles its messages, for a FAIL line.
runner_answering() {
    "$wine_here/wine-run.sh" "$build" "$wine_state_reader" --answers "$(xdotool getwindowname "$1")" 2>&1 | tr -d '\r'
}
window_took_focus() {
    wait_for 60 "Wine to take window $1 for its foreground window" wine_foreground "$1" >/dev/null || exit 1
}

wine_gone() { ! kill -0 "$1" 2>/dev/null; }
wine_ended() { wait_for 60 "$2" wine_gone "$1" >/dev/null && ok "$2"; }

wine_end() {
    local status=0 seconds
    wine_started=""
    seconds=$(wine_seconds 30)
    WINEPREFIX=$prefix timeout "$seconds" wineserver -k >"$work/.wine_end" 2>&1 || status=$?
    # 1: no server was running.
    [ "$status" -le 1 ] || fail "ending Wine's server for $WINE_RUN_PREFIX: 'wineserver -k' exited with status" \
        "$status: $(wine_log_tail "$work/.wine_end")"
}

# Wine reads LogPixels when its server starts.
wine_dpi() {
    local seconds status=0
    wine_started=""
    wine_do "setting $1 DPI in $WINE_RUN_PREFIX" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$1" /f
    seconds=$(wine_seconds 60)
    WINEPREFIX=$prefix timeout "$seconds" wineserver -w || status=$?
    [ "$status" -eq 0 ] ||
        die "$1 DPI: Wine's server for $WINE_RUN_PREFIX to end after 'reg add':" \
            "'wineserver -w' exited with status $status"
}
