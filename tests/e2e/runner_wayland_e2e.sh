#!/usr/bin/env bash
# The runner natively on Wayland, under weston's headless backend, on the
# smallest screen it may meet: 1024x600 at 2x, 512x300 in its scaled
# pixels. The window with the frame Qt draws around it fits the screen,
# and the least size it asks for is within it. Wayland tells a client nothing
# of where its window is, so only sizes are checked, as the protocol the
# runner speaks tells them.
# runner_wayland_e2e.sh PROGRAM
set -euo pipefail
program=$1
. "$(dirname "$0")/xsession.sh"

weston_start radixmill-runner 512x300 --scale=2

mkdir -p "$work/app"
cp "$program" "$work/app/RadixmillTests"
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$work/app/RadixmillTests" \
    >/dev/null 2>"$work/runner.wayland" &
pids+=($!)
attached() {
    grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$work/runner.wayland" ||
        { grep -v '^\[' "$work/runner.wayland" | head -n 5; return 1; }
}
wait_for 60 "the runner to show a window on Wayland" attached >/dev/null || exit 1
# The arguments last sent with the request xdg_OBJECT.REQUEST.
sent() { sed -n "s/.*-> xdg_$1@[0-9]*\.$2(\(.*\))$/\1/p" "$work/runner.wayland" | tail -n 1; }
# The window's geometry, frame included, within 512x300.
fits() {
    local x y width height
    IFS=', ' read -r x y width height <<<"$(sent surface set_window_geometry)"
    echo "${width:-?}x${height:-?}"
    [ -n "$height" ] && [ "$width" -le 512 ] && [ "$height" -le 300 ]
}
where=$(wait_for 30 "the window with its frame to fit 512x300" fits) && ok "the window with its frame fits 512x300 ($where)"
# The least size the window asks for is within the screen.
IFS=', ' read -r least_w least_h <<<"$(sent toplevel set_min_size)"
if [ -n "$least_h" ] && [ "$least_h" -le 300 ] && [ "$least_w" -le 512 ]; then
    ok "the least size ${least_w}x$least_h fits 512x300"
else
    fail "the least size '${least_w}x$least_h' does not fit 512x300"
fi
