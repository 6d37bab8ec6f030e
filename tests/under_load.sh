#!/usr/bin/env bash
# tests/under_load.sh BUILD [BUILD...]
# The end-to-end tests (CTest label e2e) of each build, twice in a row,
# while stress-ng keeps every core busy, each with HOME an empty folder
# that must stay empty; then, with an xdotool that fails, every test that
# drives a window with xdotool (label xdotool) must fail with a FAIL line
# that names its step, not by CTest's timeout and not silently.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e/checks.sh"
builds=()
for build in "$@"; do builds+=("$(cd "$build" && pwd)"); done
[ ${#builds[@]} -gt 0 ] || die "usage: under_load.sh BUILD [BUILD...]"
cores=$(nproc)
# The time goes to the builds' tests, each with its own timeout.
checks_seconds=$((24 * 3600))

stress-ng --cpu "$cores" --timeout 4h --quiet >"$work/stress.log" 2>&1 &
stress=$!
at_exit "kill $stress; wait $stress"
stressing() { kill -0 "$stress" 2>/dev/null && [ "$(pgrep -c -P "$stress")" -ge "$cores" ]; }
wait_for 60 "stress-ng to load all $cores cores" stressing >/dev/null || exit 1
ok "stress-ng keeps all $cores cores busy"

# Each run as a fresh user's session has it: an empty home that must stay so.
as_a_user() { "$here/in_empty_home.sh" "$@"; }
for round in 1 2; do
    for build in "${builds[@]}"; do
        log=$work/round$round.$(basename "$build").log
        if (cd "$build" && as_a_user ctest -L e2e --output-on-failure -j "$cores") >"$log" 2>&1; then
            ok "round $round under load: $(basename "$build"): $(grep -E 'tests passed' "$log")"
        else
            cat "$log"
            fail "round $round under load: $(basename "$build"): $(grep -E 'tests passed|tests failed' "$log")"
        fi
    done
done

kill "$stress"
wait "$stress" 2>/dev/null || true

# An xdotool that fails, as when no window ever shows.
mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/xdotool"
chmod +x "$work/bin/xdotool"
for build in "${builds[@]}"; do
    log=$work/faults.$(basename "$build").log
    # Each only waits for a window that never comes: all at once, whatever the cores.
    (cd "$build" && PATH=$work/bin:$PATH as_a_user ctest -L xdotool --output-on-failure -j 16) >"$log" 2>&1 || true
    # Each test's status line, then its output up to the next test's.
    verdicts=$(awk '
        function verdict() {
            if (name == "") return
            if (status ~ /Passed/) print "passed " name
            else if (status ~ /Timeout/) print "timeout " name
            else if (step == "") print "silent " name
            else print "named " name ": " step
        }
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
            verdict(); name = $0; sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", name); status = name
            sub(/ .*/, "", name); step = ""; next
        }
        /^ *Start +[0-9]+: / { next }
        /^FAIL / && step == "" && !/^FAIL [0-9]+ failed, [0-9]+ passed$/ && !/without a word$/ { step = $0 }
        END { verdict() }' "$log")
    [ -n "$verdicts" ] || die "with xdotool failing: $(basename "$build") ran no test: $(tail -n 5 "$log")"
    while IFS= read -r verdict; do
        case $verdict in
            named\ *) ok "with xdotool failing, ${verdict#named }" ;;
            *) fail "with xdotool failing, ${verdict#* } (in $(basename "$build")): ${verdict%% *}" ;;
        esac
    done <<<"$verdicts"
done
