# Sourced by the end-to-end tests: a session bus of the test's own, an
# Xvfb display and a window manager on it, and ends them (and every process
# added to pids) on exit, each by its own id; and the waits for what
# happens on that display.
#   xsession_start [WxH]   sets DISPLAY; the window manager is openbox, or
#                          xsession_manager's when the test sets it
#                          (openbox, xfwm4); again for a further display
#   weston_start NAME WxH [OPTION...]
#                          weston's headless backend instead, at
#                          WAYLAND_DISPLAY=NAME
#   pids+=($!)             for every further process the test starts
#   atspi_session [WxH]    assistive technology on, Qt's programs in it,
#                          then xsession_start
#   atspi_checks [--as LABEL] SCRIPT ARG...
#                          runs the AT-SPI check script SCRIPT of this
#                          folder, its ok and FAIL lines taken as the test's
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
pids=()
xsession_manager=${xsession_manager:-openbox}
# A runtime folder, as a desktop session gives one: without it Qt makes
# one of its own in /tmp, and leaves it there.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR=$work/runtime
fi

# A session bus of the test's own, from the start. What it starts (the
# accessibility bus, dconf) keeps its files in the test's XDG folders.
. "$(dirname "${BASH_SOURCE[0]}")/bus.sh"
bus_start "$work/bus"
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
at_exit 'bus_end "$work/bus"'
# Last started first, each ended before the next: a program ends while its
# display is still there to close its windows on.
xsession_cleanup() {
    local at
    for ((at = ${#pids[@]} - 1; at >= 0; at--)); do
        kill "${pids[at]}" 2>/dev/null || true
        wait "${pids[at]}" 2>/dev/null || true
    done
}
at_exit xsession_cleanup

xsession_start() {
    local size=${1:-1024x768}
    # Not the display number an earlier call read.
    rm -f "$work/display"
    # No auto-repeat (-r): on a loaded machine a key's release may come
    # late enough for the server to repeat the key, as a held key would.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -r 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xsession_xvfb=$!
    pids+=("$xsession_xvfb")
    wait_for 60 "Xvfb ($size) to give its display" xsession_has_display || exit 1
    export DISPLAY=":$(cat "$work/display")"
    : >"$work/wm.log"
    xsession_wm_start
    # The window manager is up once it owns the screen's selection.
    wait_for 60 "the window manager on $DISPLAY to start" xsession_wm_up || exit 1
}
# The test's own configuration folder, so that no user's settings apply;
# xfwm4's come through xfconfd, which the test's bus starts and ends. No
# session manager, and xfwm4 without its compositor, as on a plain X server.
xsession_wm_start() {
    case $xsession_manager in
        openbox) openbox --sm-disable >>"$work/wm.log" 2>&1 & ;;
        xfwm4) xfwm4 --compositor=off --sm-client-disable >>"$work/wm.log" 2>&1 & ;;
        *) die "no such window manager for the session: '$xsession_manager' (openbox or xfwm4)" ;;
    esac
    xsession_wm=$!
    pids+=("$xsession_wm")
}
# Wayland: weston's headless backend, which has no seat (no keyboard, no
# pointer); its socket in a runtime folder of the test's own.
weston_start() {
    local size=$2
    export WAYLAND_DISPLAY=$1 XDG_RUNTIME_DIR=$work/runtime
    shift 2
    [ -d "$XDG_RUNTIME_DIR" ] || mkdir -m 700 "$XDG_RUNTIME_DIR"
    weston --backend=headless-backend.so --use-pixman --width="${size%x*}" --height="${size#*x}" "$@" \
        --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config --log="$work/weston.log" >/dev/null 2>&1 &
    pids+=($!)
    wait_for 60 "weston to open its socket" weston_up || exit 1
}
weston_up() { [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { tail -n 3 "$work/weston.log"; return 1; }; }

# Assistive technology on the test's bus, as a screen reader turns it on.
atspi_on() {
    run "turning assistive technology on" gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>'
}
# Qt's programs made accessible from their start too.
atspi_session() {
    atspi_on
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    xsession_start "$@"
}
# The screen reader's side: its ok and FAIL lines are the test's, after
# "LABEL: "; its other lines are shown, its errors kept in $work/atspi.log.
# A script that ends badly with no FAIL line said (a crash) is a FAIL.
atspi_checks() {
    local label="" line status=0
    if [ "$1" = --as ]; then
        label="$2: "
        shift 2
    fi
    local script=$1
    shift
    while IFS= read -r line; do
        case $line in
        "ok "*) ok "$label${line#ok }" ;;
        "FAIL "*) fail "$label${line#FAIL }" ;;
        *) echo "$line" ;;
        esac
    done < <(exec /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/$script" "$@" 2>"$work/atspi.log")
    wait $! || status=$?
    [ "$status" -eq 0 ] || [ "$(grep -c '^FAIL' "$checks_log")" -gt 0 ] ||
        fail "${label}the screen reader's side ended with status $status: $(tail -n 3 "$work/atspi.log" | tr '\n' ' ')"
}

# Each says what it saw when not yet.
xsession_has_display() { test -s "$work/display" || { tail -n 3 "$work/xvfb.log"; return 1; }; }
xsession_wm_up() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    # On a loaded machine openbox once found the new display not yet
    # answering, and ended: it is started again.
    kill -0 "$xsession_wm" 2>/dev/null || xsession_wm_start
    tail -n 3 "$work/wm.log"
    return 1
}

# click_at X Y: a left click at X,Y on the screen, landed before anything
# else is sent. The window manager takes each click on a window first (to
# focus and raise it) and lets it through once it has handled it, while
# keys sent meanwhile go on and overtake it. A one-pixel move after the
# click waits behind it: once the pointer stands there, the click has
# reached the window.
click_at() {
    xdotool mousemove "$1" "$2" click --delay 0 1 mousemove "$(($1 + 1))" "$2"
    wait_for 30 "a click at $1,$2 to reach its window" pointer_at "$(($1 + 1))" "$2" >/dev/null || exit 1
}
# click_in WINDOW X Y: the same at X,Y in WINDOW.
click_in() {
    local info
    info=$(xwininfo -id "$1")
    click_at $(($(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info") + $2)) \
        $(($(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info") + $3))
}
pointer_at() {
    local where
    where=$(xdotool getmouselocation 2>&1)
    [[ $where == "x:$1 y:$2 "* ]] || { echo "the pointer at ${where:-nowhere}"; return 1; }
}

# The first visible window titled exactly TITLE (an extended regular
# expression's text), of process PID if given.
window_titled() {
    local found
    found=$(xdotool search --onlyvisible ${2:+--all --pid "$2"} --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$found" ] && echo "$found"
}
# How many visible windows are titled TITLE.
windows_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
windows_titled_are() { [ "$(windows_titled "$1")" -eq "$2" ]; }
# wait_window SECONDS TITLE [PID]: prints the window's id once it shows.
wait_window() { wait_for "$1" "a window titled '$2'${3:+ of process $3} to show" window_titled "$2" "${3:-}"; }
# Else says which window is.
is_active() {
    local active
    active=$(xdotool getactivewindow 2>/dev/null) || { echo "no window active"; return 1; }
    [ "$active" = "$1" ] && return 0
    echo "active: $active ($(xdotool getwindowname "$active" 2>/dev/null))"
    return 1
}
# activate WINDOW: asks the window manager to activate it and waits until
# it has, and until the program has taken it too (window_took_focus, when a
# session such as Wine's defines it); ends the test if it never does.
activate() {
    xdotool windowactivate "$1" 2>/dev/null || true
    if ! checks_poll 10 is_active "$1"; then
        # Asked again: a window manager drops a request for a window it has not yet managed.
        xdotool windowactivate "$1" 2>/dev/null || true
        wait_for 30 "window $1 ($(xdotool getwindowname "$1" 2>/dev/null)) to be active" is_active "$1" || exit 1
    fi
    if declare -F window_took_focus >/dev/null; then window_took_focus "$1"; fi
}
# The window's _NET_WM_STATE has every STATE given (MAXIMIZED_HORZ, ...).
has_state() {
    local states
    states=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null) || return 1
    shift
    local state
    for state in "$@"; do grep -q "_NET_WM_STATE_$state" <<<"$states" || return 1; done
}
lacks_state() {
    local states
    states=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null) || return 1
    ! grep -q "_NET_WM_STATE_$2" <<<"$states"
}

# The clipboard's text; empty when nobody holds it. Bounded: xclip waits
# for the holder's answer without end, and a busy Wine program may give none.
clipboard() { timeout 10 xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true; }
# Compared as $(...) reads both, trailing line ends dropped.
clipboard_is() { [ "$(clipboard)" = "$(printf '%s' "$1")" ]; }
# clipboard_set TEXT: xclip holds TEXT, once it answers with it.
clipboard_set() {
    printf '%s' "$1" | xclip -selection clipboard >/dev/null 2>&1
    wait_for 30 "the clipboard to hold '$1'" clipboard_is "$1" >/dev/null || exit 1
}
# Empties it, so that a copy that copies nothing leaves nothing.
clipboard_clear() { clipboard_set ""; }
