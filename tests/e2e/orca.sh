# Sourced by the end-to-end tests after xsession.sh: the screen reader
# Orca on the test's own display, session bus and accessibility bus, with
# settings of the test's own, and what it speaks, read from its debug log.
# Its speech reaches no sound device (orca_run.py). It is ended, and what
# it started with it, by its own process id when the test ends.
#   orca_start           once xsession_start has set DISPLAY: turns
#                        assistive technology on and starts Orca
#   orca_hears WINDOW TITLE
#                        once Orca has heard the window be activated
#   orca_mark            remembers how far Orca has spoken
#   orca_said_since MARK [TO]
#                        what Orca spoke after line MARK of its log (up to
#                        line TO), an utterance a line; orca_marked is the
#                        last mark's line
#   orca_expect WHAT EXPECTED [OTHER...]
#                        waits until Orca has spoken an utterance holding
#                        EXPECTED (or an OTHER) since the last mark, each read in quotes
#                        ("'checked'" is that word alone): ok, or a FAIL
#                        line with what it did speak; orca_found is the
#                        utterance's line of the log
#   orca_said WHAT [TO]  prints "SAID WHAT: ..." with what Orca spoke
#                        since the last mark (up to line TO), for what is
#                        recorded but not yet checked
orca_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
orca_log=$work/orca/debug.out
orca_marked=0
orca_found=0

orca_start() {
    atspi_on
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    mkdir -p "$work/orca"
    : >"$orca_log"
    # Its preferences in the test's folder, not in the user's data folder.
    /usr/bin/python3 "$orca_here/orca_run.py" "$work/orca/prefs" "$orca_log" >"$work/orca/stderr" 2>&1 &
    orca_pid=$!
    pids+=("$orca_pid")
    at_exit orca_end
    wait_for 60 "Orca to start listening to the desktop" orca_listens || exit 1
}
# It listens once it has started its registry's loop.
orca_listens() {
    grep -q 'ORCA: Starting ATSPI registry' "$orca_log" && return 0
    kill -0 "$orca_pid" 2>/dev/null || echo "Orca ended: $(tail -n 3 "$work/orca/stderr" | tr '\n' ' ')"
    return 1
}
# By its own id, never by its name: everyone's processes named orca would
# go too. It ends on SIGTERM once it has said goodbye; what is left then
# (a stuck Orca) is killed, and what it started and left running (its
# children, by their parent's id) after it.
orca_end() {
    [ -n "${orca_pid:-}" ] || return 0
    local children
    children=$(pgrep -P "$orca_pid" || true)
    kill "$orca_pid" 2>/dev/null || true
    checks_poll 20 orca_gone || kill -KILL "$orca_pid" 2>/dev/null || true
    wait "$orca_pid" 2>/dev/null || true
    # shellcheck disable=SC2086
    [ -z "$children" ] || kill $children 2>/dev/null || true
    orca_pid=
}
orca_gone() { ! kill -0 "$orca_pid" 2>/dev/null || [ "$(sed 's/.*) \(.\).*/\1/' "/proc/$orca_pid/stat" 2>/dev/null)" = Z ]; }

# orca_hears WINDOW TITLE: returns once Orca has heard that WINDOW (titled
# TITLE) was activated. A program that starts tells the accessibility bus
# of itself first, and of its events once it has learnt who listens: a
# window the window manager activates in between (as a loaded machine has
# it) is never heard of. Until Orca has heard it, the window is activated
# again, from a window of no program Orca reads (xmessage's).
orca_hears() {
    local from=$orca_marked
    checks_poll 5 orca_heard "$2" "$from" && return 0
    if [ -z "${orca_other:-}" ]; then
        xmessage -geometry +700+500 other >/dev/null 2>&1 &
        pids+=($!)
        orca_other=$(wait_window 30 xmessage) || exit 1
    fi
    local deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        activate "$orca_other"
        activate "$1"
        checks_poll 5 orca_heard "$2" "$from" && return 0
    done
    die "Orca to hear window '$2' activated: not within 60 s of activating it again and again"
}
orca_heard() { sed -n "$(($2 + 1)),\$p" "$orca_log" | grep -qF "EVENT MANAGER: window:activate for [frame | $1]"; }

# The log's complete lines: a line being written is counted once whole.
orca_lines() { wc -l <"$orca_log"; }
orca_mark() { orca_marked=$(orca_lines); }
# What Orca spoke after line FROM of its log, up to line TO, each
# utterance as "LINE<tab>TEXT", without its time and voice. The log is
# line-buffered (orca_run.py): a line is in it as soon as it is spoken.
orca_utterances() {
    awk -v from="$1" -v to="${2:-0}" '
        NR > from && (to == 0 || NR <= to) && / - SPEECH OUTPUT: '\''/ {
            text = $0
            sub(/^[^ ]* - SPEECH OUTPUT: '\''/, "", text)
            sub(/'\''( voice=[^ {]*)? ?[{].*$/, "", text)
            print NR "\t" text
        }' "$orca_log"
}
orca_said_since() { orca_utterances "$@" | cut -f 2-; }
# orca_spoke EXPECTED [FROM]: the line of the first utterance after FROM
# (the last mark) that holds EXPECTED, each utterance read in quotes:
# "'checked'" is an utterance of that word alone.
orca_spoke() {
    orca_utterances "${2:-$orca_marked}" | ORCA_EXPECTED=$1 awk -F '\t' '
        index("'\''" $2 "'\''", ENVIRON["ORCA_EXPECTED"]) { print $1; found = 1; exit }
        END { exit !found }'
}
orca_quoted() { orca_said_since "$@" | sed "s/.*/'&'/" | paste -sd ' '; }
orca_spoke_any() {
    local expected
    for expected; do orca_spoke "$expected" && return 0; done
    return 1
}
orca_expect() {
    local seconds=${CHECKS_WAIT:-30} what=$1 expected
    shift
    expected=$(printf '"%s" or ' "$@")
    expected=${expected% or }
    if checks_poll "$seconds" orca_spoke_any "$@"; then
        orca_found=$(cat "$checks_polled")
        ok "$what: Orca speaks $expected"
    else
        orca_found=$(orca_lines)
        fail "$what: Orca to speak $expected: $(checks_ran_out "$seconds"); it spoke: $(orca_quoted "$orca_marked")"
    fi
}
orca_said() {
    local said
    said=$(orca_quoted "$orca_marked" "${2:-}")
    echo "SAID $1: ${said:-nothing}"
}
