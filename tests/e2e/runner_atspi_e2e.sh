#!/usr/bin/env bash
# What a screen reader gets of the real runner window over AT-SPI, on X11
# under openbox and natively on Wayland under weston's headless backend:
# each tick box checkable with its state, a partly ticked suite
# indeterminate, Toggle ticking as Space does and selecting nothing else,
# the change events of every row whose tick changed, each row's result as
# its description, (on X11) the current row told focused as the focus
# comes back and the root closed and opened with Left and Right, a
# progress bar whose value is read and not set, the menus with their
# keys, the bars with what their keys do, and (on X11, where there
# is a keyboard) no row left reading focused once Tab has moved on. What
# was ticked through the accessibility interface is what the runner keeps.
# runner_atspi_e2e.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
. "$here/runner_session.sh"

runner_copy "$program"
fresh_settings() { printf '[Ticks]\nTestTRadixmill/TestToString=0\n' >"$settings"; }

# The screen reader's side, read twice: on X11, then on Wayland.
read_over_atspi() { atspi_checks --as "$1" runner_atspi.py RadixmillTests "$(($(checks_left) / 8))" "${@:2}"; }
# What the toggles left: TestTRadixmill whole again, TestTRadixmill1/TestToNumber off.
expect_kept() {
    wait_for 30 "the runner to close on $2" ended || exit 1
    wait "$runner" 2>/dev/null || true
    expect "$1: what Toggle ticked is kept" \
        "$(grep -E '^TestTRadixmill1?/' "$settings" | tr '\n' ' ')" \
        "TestTRadixmill/TestToString=1 TestTRadixmill/TestToNumber=1 TestTRadixmill1/TestToString=1 TestTRadixmill1/TestToNumber=0 "
}

# --- X11, under openbox.
atspi_session 1024x768
fresh_settings
runner_env=(QT_QPA_PLATFORM=xcb)
start_runner
read_over_atspi X11 --tab
activate "$win"
xdotool key ctrl+q
expect_kept X11 Ctrl+Q

# --- Wayland: weston's headless backend has no seat, so no keys.
weston_start radixmill-atspi 1024x768
fresh_settings
runner_env=(-u DISPLAY QT_QPA_PLATFORM=wayland)
launch_runner
# No keyboard: closed through its Quit command as a screen reader would.
read_over_atspi Wayland --quit
expect_kept Wayland Quit
