# Sourced by the end-to-end tests and their fixtures (bash).
#
# Each check prints one line, "ok WHAT" or "FAIL WHAT: ...". A failed check
# is counted and the test goes on, so that one failure hides no other; at
# its end a test with failures exits 1 with a last FAIL line counting them.
# A step the rest cannot do without (a window that never showed) ends the
# test at once: die, or "wait_for ... || exit 1". A command that fails where
# no check looks at it ends the test too, with a FAIL line that names it,
# its status and its line, so that no test ends without saying why.
#
# Waits poll for a condition with a deadline (wait_for, expect_soon), never
# for a fixed time. Every deadline is cut to what is left of the test's own
# time, CHECKS_SECONDS (its CTest timeout less a margin): a test that runs
# out of it says so and where, before CTest would kill it silently.
#
#   at_exit COMMAND    run on exit, the last added first; the exit status stays
#   work               a folder of the test's own, removed on exit, which
#                      holds the XDG folders of everything the test starts
[ -z "${checks_loaded:-}" ] || return 0
checks_loaded=1
set -E
work=$(mktemp -d)
checks_log=$work/.checks
: >"$checks_log"
checks_start=$SECONDS
checks_seconds=${CHECKS_SECONDS:-270}
checks_hooks=()
# What the programs and tools a test starts write of settings, caches and
# logs stays in the test's folder, not in the user's home.
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
# ok and FAIL lines go to the test's output even from inside $(...).
exec {checks_out}>&1

checks_say() { printf '%s\n' "$*" >>"$checks_log"; printf '%s\n' "$*" >&"$checks_out"; }
ok() { checks_say "ok $*"; }
fail() { checks_say "FAIL $*"; }
die() { fail "$@"; exit 1; }
# expect WHAT RECEIVED EXPECTED
expect() {
    if [ "$2" = "$3" ]; then ok "$1"; else fail "$1: expected '$3', received '$2'"; fi
}

# The seconds left of the test's own time.
checks_left() { echo $((checks_seconds - (SECONDS - checks_start))); }

# checks_poll SECONDS COMMAND [ARG...]: runs COMMAND again and again until it
# succeeds, at most SECONDS (or what is left of the test's time);
# its last output is in $checks_polled.
checks_poll() {
    local seconds=$1 left
    shift
    left=$(checks_left)
    [ "$seconds" -le "$left" ] || seconds=$left
    local deadline=$((SECONDS + seconds))
    checks_polled=$work/.poll.$BASHPID
    local tries=0
    while :; do
        "$@" >"$checks_polled" 2>&1 && return 0
        [ "$SECONDS" -lt "$deadline" ] || return 1
        # Often at once, then every tenth of a second.
        if ((++tries < 25)); then sleep 0.02; else sleep 0.1; fi
    done
}
# What the deadline was, for a FAIL line.
checks_ran_out() {
    if [ "$(checks_left)" -le 0 ]; then echo "the test's $checks_seconds s ran out"; else echo "not within $1 s"; fi
}

# wait_for SECONDS WHAT COMMAND [ARG...]: polls COMMAND until it succeeds,
# then prints what it printed. Past the deadline a FAIL line names WHAT
# with COMMAND's last output, and it returns 1.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    if checks_poll "$seconds" "$@"; then
        cat "$checks_polled"
        return 0
    fi
    local last
    last=$(tail -n 3 "$checks_polled" | tr '\n' ' ')
    fail "$what: $(checks_ran_out "$seconds")${last:+; last: $last}"
    return 1
}

# expect_soon WHAT EXPECTED COMMAND [ARG...]: polls until COMMAND prints
# EXPECTED, for CHECKS_WAIT seconds (30 unless set); ok, or FAIL with what
# it printed last.
checks_prints() {
    local expected=$1
    shift
    local received
    received=$("$@" 2>/dev/null) || true
    printf '%s' "$received"
    [ "$received" = "$expected" ]
}
expect_soon() {
    local what=$1 expected=$2 seconds=${CHECKS_WAIT:-30}
    shift 2
    if checks_poll "$seconds" checks_prints "$expected" "$@"; then
        ok "$what"
    else
        fail "$what: expected '$expected', received '$(cat "$checks_polled")' ($(checks_ran_out "$seconds"))"
    fi
}

# run WHAT COMMAND [ARG...]: a step that must succeed; its output is kept and
# shown, with its status, in the FAIL line that ends the test.
run() {
    local what=$1 out=$work/.run.$BASHPID status=0
    shift
    "$@" >"$out" 2>&1 || status=$?
    [ "$status" -eq 0 ] || die "$what: '$*' exited with status $status: $(tail -n 5 "$out" | tr '\n' ' ')"
    rm -f "$out"
}

at_exit() { checks_hooks+=("$1"); }

checks_on_error() {
    # Once, in the test's own shell: a failing $(...) is reported where it is used.
    [ "$BASH_SUBSHELL" -eq 0 ] || return 0
    fail "$3: '$2' exited with status $1"
}
trap 'checks_on_error $? "$BASH_COMMAND" "${BASH_SOURCE[0]##*/}:$LINENO"' ERR

checks_exit() {
    local status=$? i
    trap - ERR
    set +e
    for ((i = ${#checks_hooks[@]} - 1; i >= 0; i--)); do eval "${checks_hooks[i]}" >/dev/null 2>&1; done
    local failed passed
    failed=$(grep -c '^FAIL' "$checks_log")
    passed=$(grep -c '^ok' "$checks_log")
    if [ "$status" -eq 0 ] && [ "$failed" -gt 0 ]; then
        status=1
    elif [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
        echo "FAIL ended with status $status after $passed checks, without a word"
        failed=1
    fi
    [ "$failed" -eq 0 ] || echo "FAIL $failed failed, $passed passed"
    rm -rf "$work"
    exit "$status"
}
trap checks_exit EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# Under CTest (CHECKS_SECONDS set), a command that still runs when the
# test's time is out is ended, and said: CTest, ending the whole test a
# little later, would say nothing of what hung. The test's own lines then
# name the step it was in.
# The processes below PID, each after its parent, all but the watchdog's own.
checks_below() {
    local child
    for child in $(pgrep -P "$1"); do
        [ "$child" = "${checks_watchdog:-}" ] || [ "$child" = "$BASHPID" ] && continue
        echo "$child"
        checks_below "$child"
    done
}
if [ -n "${CHECKS_SECONDS:-}" ]; then
    checks_shell=$$
    (
        trap - ERR
        sleep "$checks_seconds" &
        wait $!
        below=$(checks_below "$checks_shell")
        # What hung is at the bottom of the tree: processes with no child.
        hung=$(for pid in $below; do [ -n "$(pgrep -P "$pid")" ] || ps -o args= -p "$pid"; done | head -n 5 |
            cut -c 1-120 | paste -sd ';' || true)
        echo "FAIL the test's $checks_seconds s ran out; ending what still ran: ${hung:-nothing}" |
            tee -a "$checks_log" >&"$checks_out"
        # shellcheck disable=SC2086
        [ -z "$below" ] || kill $below 2>/dev/null || true
    ) &
    checks_watchdog=$!
    at_exit "pkill -P $checks_watchdog; kill $checks_watchdog"
fi
