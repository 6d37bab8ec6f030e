# Sourced after checks.sh: session buses that the tests start and end
# themselves. A program (or a Wine prefix) that finds no session bus on an
# X display has libdbus autolaunch one, which writes into the user's home
# and outlives the test; a bus of the test's own leaves no such trace.
#   bus_start FILE             starts one, detached, its address in FILE and
#                              its process id in FILE.pid
#   bus_end FILE               ends it and every service it started
bus_start() {
    local file=$1 log=$1.log
    rm -f "$file" "$file.pid"
    # Its own process id and address, once it listens; detached from the
    # test's output, which a fixture's bus outlives.
    dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$file.part" 4>"$file.pid" \
        >"$log" 2>&1 </dev/null {checks_out}>&-
    wait_for 30 "the test's session bus to give its address" bus_listens "$file" >/dev/null || exit 1
    head -n 1 "$file.part" >"$file"
    rm -f "$file.part" "$log"
}
bus_listens() { [ -s "$1.part" ] && [ -s "$1.pid" ] || { tail -n 3 "$1.log" 2>/dev/null; return 1; }; }

. "$(dirname "${BASH_SOURCE[0]}")/../processes.sh"
# The services a bus started carry its address as their starter's; the
# accessibility bus's own daemon, a service's child, carries it too.
bus_services() { processes_with "DBUS_STARTER_ADDRESS=$1"; }
bus_daemon() {
    local pid
    pid=$(cat "$1.pid" 2>/dev/null) || return 0
    # A detached daemon's parent is init, which may leave it a zombie: ended.
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = dbus-daemon ] &&
        [ "$(sed 's/.*) \(.\).*/\1/' "/proc/$pid/stat" 2>/dev/null)" != Z ] && echo "$pid"
    return 0
}
bus_gone() { [ -z "$(bus_daemon "$1")$(bus_services "$2")" ]; }
# Ended as a session's end ends them; a FAIL line names what stays.
bus_end() {
    local file=$1 address daemon services
    [ -s "$file" ] || return 0
    address=$(cat "$file")
    daemon=$(bus_daemon "$file")
    services=$(bus_services "$address")
    # shellcheck disable=SC2086
    [ -z "$daemon$services" ] || kill $daemon $services 2>/dev/null || true
    checks_poll 30 bus_gone "$file" "$address" ||
        fail "the test's session bus and its services to end: still running:" \
            "$( (bus_daemon "$file"; bus_services "$address") | xargs -r ps -o pid=,args= -p | tr '\n' ';')"
    rm -f "$file" "$file.pid"
}
