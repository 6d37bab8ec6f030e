#!/bin/sh
# wine-run.sh BUILD PROGRAM [ARGUMENT...]
# Runs a Windows program under Wine in the build folder's own prefix, made
# on first use, without asking for Mono or Gecko and without writing menu
# entries, icons or file types into the user's desktop. The display is the
# one the tests' fixture started (BUILD/wine-display) while it runs, with
# the fixture's session bus (BUILD/wine-bus), else the environment's. A test with an X session of its own names a prefix of
# its own in WINE_RUN_PREFIX (a folder in BUILD) and keeps its display:
# Wine's clipboard and desktop belong to the display a prefix started on.
# A prefix that cannot be made ends this with status 1 and what failed, its
# status and last output lines, on stderr; every wait has a deadline,
# WINE_RUN_SECONDS (150 unless set).
set -eu
# Wine takes no prefix by a relative path.
build=$(cd "$1" && pwd)
shift
export WINEPREFIX="$build/${WINE_RUN_PREFIX:-wineprefix}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG="${WINEDEBUG:--all}"
if [ -z "${WINE_RUN_PREFIX:-}" ] && [ -s "$build/wine-display" ]; then
    DISPLAY=$(cat "$build/wine-display")
    export DISPLAY
    if [ -s "$build/wine-bus" ]; then
        DBUS_SESSION_BUS_ADDRESS=$(cat "$build/wine-bus")
        export DBUS_SESSION_BUS_ADDRESS
    fi
fi
seconds=${WINE_RUN_SECONDS:-150}

say() { echo "wine-run.sh: $*" >&2; }
last_lines() { tail -n 5 "$1" | tr '\n' ' '; }
# must WHAT COMMAND...: COMMAND ends well within the deadline, or this ends
# saying so.
must() {
    what=$1
    shift
    status=0
    timeout "$seconds" "$@" >"$log" 2>&1 || status=$?
    [ "$status" -ne 0 ] || return 0
    if [ "$status" -eq 124 ]; then
        say "$what: '$*' did not end within $seconds s: $(last_lines "$log")"
    else
        say "$what: '$*' exited with status $status: $(last_lines "$log")"
    fi
    exit 1
}
# locked FD PREFIX: waits for the lock on FD of PREFIX, held while it is being made.
locked() {
    flock -w "$seconds" "$1" && return 0
    say "the lock of $2 was held by the test that makes it for more than $seconds s"
    exit 1
}

# Made once the prefix's first start has ended. Not system.reg: wineboot
# writes that early, and a program started on the half-made prefix hangs.
# Each prefix is a copy of one booted once: a boot takes seconds, a copy a
# fraction of one, and every prefix starts the same.
template=$build/wineprefix-template
make_template() {
    [ ! -f "$template/.made" ] || return 0
    exec 8>"$template.lock"
    locked 8 "$template"
    if [ ! -f "$template/.made" ]; then
        log=$template.log
        # What an interrupted boot left.
        WINEPREFIX=$template timeout 30 wineserver -k >/dev/null 2>&1 || :
        rm -rf "$template"
        must "making the Wine prefix $template" env DISPLAY= WINEPREFIX="$template" wineboot -i
        must "waiting for the Wine server of the new prefix $template to end" \
            env WINEPREFIX="$template" wineserver -w
        # Wine links the user's Desktop, Documents and the like to the HOME
        # it was booted under, which a test's is not for long: folders of the
        # prefix's own instead. The shell, making a shortcut, fails on a
        # Desktop that is gone.
        for link in "$template"/drive_c/users/*/*; do
            if [ -L "$link" ]; then
                rm -f "$link"
                mkdir "$link"
            fi
        done
        touch "$template/.made"
        rm -f "$log"
    fi
    exec 8>&-
}
ready=$WINEPREFIX/.made
if [ ! -f "$ready" ]; then
    # Tests start in parallel: one of them makes the prefix, the rest wait.
    exec 9>"$WINEPREFIX.lock"
    locked 9 "$WINEPREFIX"
    if [ ! -f "$ready" ]; then
        make_template
        log=$WINEPREFIX.log
        # Copied beside it and renamed: a copy cut short is never taken for made.
        rm -rf "$WINEPREFIX" "$WINEPREFIX.part"
        must "copying the Wine prefix $template" cp -a "$template" "$WINEPREFIX.part"
        mv "$WINEPREFIX.part" "$WINEPREFIX"
        rm -f "$log"
    fi
    exec 9>&-
fi
# Not exec'd: Wine's own errors are off (WINEDEBUG), and a program that
# Wine could not start or that crashed would end with a status alone.
status=0
case " $* " in
*" --gtest_filter="*)
    # A test program given a filter names it before anything else. Under
    # load Wine has, rarely, ended one at once with status 1 and not a line
    # written: that start is made once more, and said.
    out=$(mktemp "$build/wine-run.XXXXXX")
    trap 'rm -f "$out"' EXIT
    for attempt in 1 2; do
        status=0
        wine "$@" >"$out" 2>&1 || status=$?
        cat "$out"
        [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ "$attempt" -eq 1 ] || break
        say "'$*' ended with status $status before it wrote a line; started once more"
    done
    ;;
*) wine "$@" || status=$? ;;
esac
[ "$status" -eq 0 ] || say "'$*' exited with status $status"
exit "$status"
