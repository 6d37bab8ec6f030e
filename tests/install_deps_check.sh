#!/usr/bin/env bash
# tests/install_deps_check.sh SOURCE
# scripts/install-deps.sh waits for another apt or dpkg: while a lock of
# the test's own is held (by fcntl, as apt and dpkg hold theirs), it says
# once what it waits for and who holds it, and goes on once the lock is
# given back; one never given back ends it after its time with status 1,
# naming the lock and its holder. The machine's own locks are never touched.
set -euo pipefail
src=$(cd "$1" && pwd)
. "$src/tests/e2e/checks.sh"

lists=$work/lists-lock
dpkg=$work/dpkg-lock
: >"$lists"
: >"$dpkg"
export RADIXMILL_APT_LOCKS="$lists $dpkg"
# hold LOCK: a process of the test's own holds it as apt does, with fcntl,
# until ended; its process id in holder.
hold() {
    rm -f "$work/holding"
    /usr/bin/python3 -c 'import fcntl, sys, time
lock = open(sys.argv[1], "r+")
fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(600)' "$1" "$work/holding" &
    holder=$!
    at_exit "kill $holder"
    wait_for 30 "the test's lock on $(basename "$1") to be taken" test -e "$work/holding" >/dev/null || exit 1
}
release() { kill "$holder"; wait "$holder" 2>/dev/null || true; }

status=0
out=$(RADIXMILL_APT_LOCK_SECONDS=5 "$src/scripts/install-deps.sh" --wait 2>&1) || status=$?
expect "with every lock free it waits for nothing and says nothing" "$status:$out" "0:"

# Given back after a while: waited for, said once.
hold "$dpkg"
RADIXMILL_APT_LOCK_SECONDS=120 "$src/scripts/install-deps.sh" --wait >"$work/wait.out" 2>&1 &
waiter=$!
wait_for 30 "install-deps.sh to say it waits" test -s "$work/wait.out" >/dev/null || true
waiter_ended() { ! kill -0 "$waiter" 2>/dev/null; }
! checks_poll 3 waiter_ended || fail "install-deps.sh went on while the lock was held: $(cat "$work/wait.out")"
release
wait_for 30 "install-deps.sh to go on once the lock is given back" waiter_ended >/dev/null || exit 1
status=0
wait "$waiter" || status=$?
expect "it goes on once the lock is given back" "$status" 0
expect "it says once what it waits for and who holds it" "$(cat "$work/wait.out")" \
    "Waiting for $dpkg, held by process $holder (python3): another apt or dpkg is at work (up to 120 s)"

# Never given back: it gives up after its time, naming the lock and its holder.
hold "$lists"
status=0
RADIXMILL_APT_LOCK_SECONDS=2 "$src/scripts/install-deps.sh" --wait >"$work/out" 2>"$work/err" || status=$?
expect "a lock held past its time ends it with status 1" "$status" 1
expect "what it says when it gives up" "$(cat "$work/err")" \
    "install-deps.sh: $lists is still held by process $holder (python3) after 2 s; run it again once that is done"
release
