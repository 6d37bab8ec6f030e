# Sourced by the end-to-end tests: starts an Xvfb display and a window
# manager on it, and ends both (and every process added to pids) on exit,
# each by its own id.
#   xsession_start [WxH]   sets DISPLAY; the window manager is openbox;
#                          again for a further display
#   pids+=($!)             for every further process the test starts
work=$(mktemp -d)
pids=()
xsession_cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap xsession_cleanup EXIT

xsession_start() {
    local size=${1:-1024x768}
    # Not the display number an earlier call read.
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    pids+=($!)
    local _
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
    # A private configuration folder, so that no user's openbox settings apply.
    XDG_CONFIG_HOME="$work/config" openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    # The window manager is up once it owns the screen's selection.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "FAIL the window manager did not start"; exit 1
}
