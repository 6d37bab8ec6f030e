#!/bin/bash
# display.sh start|stop BUILD [WxH]
# The X server the Windows tests run on: started in the background, its
# display written to BUILD/wine-display and its process id beside it, and
# ended by that id. Started twice, the first is ended first.
set -euo pipefail
build=$2
size=${3:-1280x800}
pidfile=$build/wine-display.pid
stop() {
    if [ -s "$pidfile" ]; then
        kill "$(cat "$pidfile")" 2>/dev/null || true
    fi
    rm -f "$pidfile" "$build/wine-display"
    WINEPREFIX="$build/wineprefix" timeout 30 wineserver -k 2>/dev/null || true
}
case $1 in
    start)
        stop
        fifo=$(mktemp -u)
        mkfifo "$fifo"
        Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
        echo $! >"$pidfile"
        read -r -t 20 display <"$fifo"
        rm -f "$fifo"
        echo ":$display" >"$build/wine-display"
        echo "Xvfb on :$display, process $(cat "$pidfile")"
        # The shared prefix made, and its server and desktop up on this
        # display, before any test starts: tests that started them together
        # on a new prefix hung at their end.
        export WINEPREFIX="$build/wineprefix"
        "$(dirname "$0")/wine-run.sh" "$build" cmd /c exit >/dev/null 2>&1
        # No window manager runs here: Wine, managing its windows, would
        # wait for one to answer at every window's map and unmap, a second
        # or two for each error box.
        "$(dirname "$0")/wine-run.sh" "$build" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
            >/dev/null 2>&1
        wineserver -w
        wineserver -p </dev/null >/dev/null 2>&1
        "$(dirname "$0")/wine-run.sh" "$build" cmd /c exit >/dev/null 2>&1
        echo "Wine's server for $WINEPREFIX up until the tests end"
        ;;
    stop) stop ;;
    *) echo "display.sh start|stop BUILD" >&2; exit 2 ;;
esac
