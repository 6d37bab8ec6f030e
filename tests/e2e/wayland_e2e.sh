#!/usr/bin/env bash
# Runs the installed programs natively on Wayland, under weston's headless
# backend, with no X server: each window's app id names its desktop entry,
# the converter's window opens with its title and the design's client area, converts both
# ways, and shows an error box after which it still works.
# The headless backend has no seat (no wl_seat global: no keyboard, pointer
# or touch) and Debian's weston has no test module to inject input, so the
# fields and buttons are worked through the accessibility bus, as a screen
# reader or switch access does. Wayland lets no client place a window, so
# its place is not checked.
# wayland_e2e.sh BUILD LAYOUT: LAYOUT is the build's MainLayout.sh.
set -euo pipefail
build=$1
. "$2"

# Its work folder and session bus, which takes the accessibility bus with
# it, and every process in pids ended on exit; no X server.
. "$(dirname "$0")/xsession.sh"

run "installing the build" cmake --install "$build" --prefix "$work/usr"
weston_start radixmill-e2e 1024x768

atspi_on
a11y_bus=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress |
    sed -e "s/^('//" -e "s/',)$//")

# Starts an installed program on Wayland as a desktop would, neither X nor
# a platform forced; the protocol it speaks goes to $work/PROGRAM.wayland.
start() {
    env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DEBUG=client "$work/usr/bin/$1" >/dev/null 2>"$work/$1.wayland" &
    started=$!
    pids+=("$started")
    wait_for 60 "$1 to show a window on Wayland" attached "$1" || exit 1
}
# A buffer attached to a surface; else what the program said, protocol aside.
attached() {
    grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$work/$1.wayland" || { grep -v '^\[' "$work/$1.wayland" | head -n 5; return 1; }
}
# The arguments PROGRAM last sent with the request xdg_OBJECT.REQUEST.
sent() { sed -n "s/.*-> xdg_$2@[0-9]*\.$3(\(.*\))$/\1/p" "$work/$1.wayland" | tail -n 1; }

# The program's objects on the accessibility bus, as "PATH<tab>ROLE<tab>NAME"
# lines, the object at PATH first.
call() { gdbus call --address "$a11y_bus" --dest "$app" --object-path "$1" --method "$2" "${@:3}"; }
# The one string of a reply: ('text',), (<'text'>,) or with double quotes.
string() { sed -e "s/^(<\?['\"]//" -e "s/['\"]>\?,)$//"; }
# An object that goes while it is read (a closing box) is left out.
objects() {
    local path=$1 role name child
    role=$(call "$path" org.a11y.atspi.Accessible.GetRoleName 2>/dev/null | string) || return 0
    name=$(call "$path" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name 2>/dev/null | string) ||
        return 0
    printf '%s\t%s\t%s\n' "$path" "$role" "$name"
    for child in $(call "$path" org.a11y.atspi.Accessible.GetChildren 2>/dev/null | grep -o '/org/a11y/atspi/accessible/[0-9a-z_]*'); do
        objects "$child"
    done
}
# Sets app to the application on the accessibility bus that a screen
# reader knows as NAME.
find_application() {
    wait_for 60 "an application named $1 on the accessibility bus" application_named "$1" >/dev/null || exit 1
}
application_named() {
    for app in $(gdbus call --address "$a11y_bus" --dest org.a11y.atspi.Registry --object-path $root \
        --method org.a11y.atspi.Accessible.GetChildren | grep -o "':[0-9.]*'" | tr -d "'"); do
        [ "$(call $root org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name 2>/dev/null |
            string)" = "$1" ] && return 0
    done
    return 1
}
root=/org/a11y/atspi/accessible/root
app=""

# --- Each desktop entry's program: its app id is the entry's name, and a
# screen reader knows it by the name it starts with.
for entry in "$work"/usr/share/applications/*.desktop; do
    name=$(basename "$entry" .desktop)
    program=$(sed -n 's/^Exec=//p' "$entry")
    start "$program"
    expect "$program: app id names its desktop entry" "$(sent "$program" toplevel set_app_id)" "\"$name\""
    find_application "$program"
    ok "$program: a screen reader gets its name"
    if [ "$program" = Radixmill ]; then
        radixmill=$started
    else
        kill "$started"; wait "$started" 2>/dev/null || true
    fi
done
[ -n "${radixmill:-}" ] || die "no desktop entry starts Radixmill"
find_application Radixmill

# --- The converter's window.
expect "title" "$(sent Radixmill toplevel set_title)" '"Radixmill"'
tree=$(objects $root)
# The client area is the design's; the decoration Qt draws on Wayland is
# around it, in the window's geometry.
read -r _ _ width height <<<"$MainLayout_Client"
window=$(awk -F '\t' '$2 == "frame" { print $1; exit }' <<<"$tree")
[ -n "$window" ] || die "no frame in the tree: $tree"
expect "opens with the design's client area" \
    "$(call "$window" org.a11y.atspi.Component.GetExtents 1 | grep -o '[0-9]*, [0-9]*)' | tr -d ')')" \
    "$width, $height"
read -r _ _ outer_width outer_height <<<"$(sent Radixmill surface set_window_geometry | tr -d ,)"
[ "$outer_width" -ge "$width" ] && [ "$outer_height" -ge "$height" ] &&
    ok "its decoration goes around the client area" ||
    fail "window geometry ${outer_width}x$outer_height is smaller than the client area ${width}x$height"
# The path of the first object of ROLE and NAME in TREE.
find_object() { awk -F '\t' -v role="$2" -v name="$3" '$2 == role && $3 == name { print $1; exit }' <<<"$1"; }
base=$(find_object "$tree" text Base)
number=$(find_object "$tree" text Number)
text=$(find_object "$tree" text Text)
to_string=$(find_object "$tree" "push button" "To String")
to_number=$(find_object "$tree" "push button" "To Number")
for control in base number text to_string to_number; do
    [ -n "${!control}" ] || die "no $control in the window: $tree"
done

put() { call "$1" org.a11y.atspi.EditableText.SetTextContents "$2" >/dev/null; }
read_field() { call "$1" org.a11y.atspi.Text.GetText 0 -- -1 | string; }
# A press clicks a moment later, as a button pressed from the keyboard does.
press() { call "$1" org.a11y.atspi.Action.DoAction 0 >/dev/null; }
# The error box the program shows, if any.
alert() { objects $root | awk -F '\t' '$2 == "alert message" { print $1; exit }'; }
alert_shown() { [ -n "$(alert)" ] && echo shown || echo none; }

put "$base" 2; put "$number" 11; put "$text" ""; press "$to_string"
expect_soon "2 and 11 to text" 1011 read_field "$text"
put "$base" 16; put "$text" FF; press "$to_number"
expect_soon "FF in base 16 to number" 255 read_field "$number"

put "$base" ""; press "$to_string"
expect_soon "an empty base shows an error box" shown alert_shown
box_tree=$(objects "$(alert)")
case "$box_tree" in
    *"'' is not a valid integer value."*) ok "error box text" ;;
    *) fail "error box: $box_tree" ;;
esac
expect "error box caption" "$(head -n 1 <<<"$box_tree" | cut -f 3)" Radixmill
expect "a failed click changes no field" "$(read_field "$base")|$(read_field "$number")|$(read_field "$text")" "|255|FF"
press "$(find_object "$box_tree" "push button" OK)"
expect_soon "OK closes the error box" none alert_shown

put "$base" 36; put "$number" 2147483647; press "$to_string"
expect_soon "window usable after the box" ZIK0ZJ read_field "$text"
