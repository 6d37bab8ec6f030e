#!/bin/bash
# display.sh start|stop BUILD [WxH]
# The X server the Windows tests run on: started in the background, its
# display written to BUILD/wine-display and its process id beside it, and
# ended by that id; and the session bus of the programs on it, its address
# in BUILD/wine-bus. Started twice, the first is ended first.
set -euo pipefail
[ $# -ge 2 ] || { echo "display.sh start|stop BUILD [WxH]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/checks.sh"
. "$here/../e2e/bus.sh"
build=$(cd "$2" && pwd)
size=${3:-1280x800}
pidfile=$build/wine-display.pid
xlog=$build/wine-display.log
export WINEPREFIX="$build/wineprefix"

# What outlives this script holds none of its output open: CTest would wait
# for it to close.
detached() { "$@" {checks_out}>&- </dev/null; }
xvfb_alive() { [ "$(cat "/proc/$1/comm" 2>/dev/null)" = Xvfb ]; }
xvfb_gone() { ! xvfb_alive "$1"; }
has_display() { test -s "$work/display" || { tail -n 3 "$xlog"; return 1; }; }
server_ends() {
    local status=0
    timeout 30 wineserver -k >"$work/kill.log" 2>&1 || status=$?
    # 1: there was no server to end.
    [ "$status" -le 1 ] ||
        fail "ending Wine's server for $WINEPREFIX: 'wineserver -k' exited with status $status:" \
            "$(tail -n 3 "$work/kill.log" | tr '\n' ' ')"
}

stop() {
    local pid
    if [ -s "$pidfile" ]; then
        pid=$(cat "$pidfile")
        # By its id, and only if that is still the X server it was.
        if xvfb_alive "$pid"; then
            kill "$pid" 2>/dev/null || true
            wait_for 30 "the X server (process $pid) to end" xvfb_gone "$pid" >/dev/null &&
                ok "the X server of $(cat "$build/wine-display" 2>/dev/null) ended"
        fi
    fi
    rm -f "$pidfile" "$build/wine-display"
    server_ends
    bus_end "$build/wine-bus"
}

case $1 in
    start)
        stop
        bus_start "$build/wine-bus"
        DBUS_SESSION_BUS_ADDRESS=$(cat "$build/wine-bus")
        export DBUS_SESSION_BUS_ADDRESS
        # Started itself, not in a subshell: its id is the X server's.
        Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -r 3>"$work/display" >"$xlog" 2>&1 </dev/null \
            {checks_out}>&- &
        echo $! >"$pidfile"
        wait_for 30 "Xvfb ($size) to give its display" has_display >/dev/null || exit 1
        echo ":$(cat "$work/display")" >"$build/wine-display"
        ok "Xvfb on $(cat "$build/wine-display"), process $(cat "$pidfile")"
        # The shared prefix made, and its server and desktop up on this
        # display, before any test starts: tests that started them together
        # on a new prefix hung at their end. No window manager runs here:
        # Wine, told one does, waits 2 s for it at every window hidden.
        run "making the shared Wine prefix, its windows unmanaged" detached timeout 200 \
            "$here/wine-run.sh" "$build" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
        run "Wine's server for the new shared prefix to end" detached timeout 60 wineserver -w
        run "starting Wine's server for the tests" detached timeout 60 wineserver -p
        run "starting Wine's desktop on $(cat "$build/wine-display")" \
            detached timeout 60 "$here/wine-run.sh" "$build" cmd /c exit
        ok "Wine's server for $WINEPREFIX up until the tests end"
        ;;
    stop) stop ;;
    *) die "display.sh start|stop BUILD [WxH]: no '$1'" ;;
esac
