#!/usr/bin/env bash
# tests/in_empty_home.sh COMMAND [ARG...]
# Runs COMMAND (a test run) with HOME an empty folder of its own and no
# XDG folder set, as a fresh user's session has it, and fails if anything
# was left there: tests keep their settings, caches and sockets in folders
# of their own, never in the home of whoever runs them.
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
exit "$status"
