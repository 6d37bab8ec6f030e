#!/usr/bin/env bash
# tests/in_empty_home.sh COMMAND [ARG...]
# Runs COMMAND (a test run) with HOME an empty folder of its own and no
# XDG folder set, as a fresh user's session has it, and fails if anything
# was left there, or left running: tests keep their settings, caches and
# sockets in folders of their own, never in the home of whoever runs them,
# and end what they start (a session bus above all: an autolaunched one
# lives on after the display it was started for).
set -euo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
status=0
env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$home" "$@" || status=$?
left=$(cd "$home" && find . -mindepth 1 | head -n 20)
if [ -n "$left" ]; then
    echo "FAIL the tests wrote into their empty HOME: $(tr '\n' ' ' <<<"$left")"
    [ "$status" -ne 0 ] || status=1
fi

. "$(dirname "$0")/processes.sh"
# Every process the run started carries its HOME.
started_by_run() { processes_with "HOME=$home"; }
# What ends a moment after the run (a bus's service) is waited for.
deadline=$((SECONDS + 30))
while running=$(started_by_run) && [ -n "$running" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.2; done
if [ -n "$running" ]; then
    # shellcheck disable=SC2086
    echo "FAIL the tests left running: $(ps -o pid=,args= -p "$(paste -sd, <<<"$running")" | cut -c 1-120 | paste -sd ';')"
    # shellcheck disable=SC2086
    kill $running 2>/dev/null || true
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
