#!/usr/bin/env bash
# The check program without a window asked for its usage, as a console
# user asks any program: it prints what it does and what its exit status
# means, runs nothing, and exits 0; an argument it does not know is named
# on standard error with the usage, and ends it with status 2.
# console_usage_check.sh SLASH PROGRAM [EMULATOR...]
#   SLASH  yes where "/?" asks for the usage too (Windows), no elsewhere
set -euo pipefail
slash=$1
program=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e/checks.sh"
name=$(basename "$program")

# ask ARGUMENT...: its status in status, what it printed in out and err.
ask() {
    status=0
    "${emulator[@]}" "$program" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
    out=$(tr -d '\r' <"$work/out")
    err=$(tr -d '\r' <"$work/err" | grep -v '^wine-run.sh: ' || true)
}
emulator=("$@")

helps=(--help -h)
[ "$slash" = yes ] && helps+=("/?")
for asked in "${helps[@]}"; do
    ask "$asked"
    expect "$asked: exits 0" "$status" 0
    expect "$asked: the usage first" "$(head -n 1 <<<"$out")" "Usage: $name [--help]"
    grep -q '^Exit status: 0 when every case passed' <<<"$out" && ok "$asked: says what its exit status means" ||
        fail "$asked: says what its exit status means: $out"
    expect "$asked: runs no check" "$(grep -cE '^(PASS|FAIL|ERROR) ' <<<"$out" || true)" 0
    expect "$asked: nothing on standard error" "$err" ""
done

unknown=(--frobnicate -x)
[ "$slash" = yes ] || unknown+=("/?")
for asked in "${unknown[@]}"; do
    ask "$asked"
    expect "$asked: exits 2" "$status" 2
    expect "$asked: named on standard error" "$(head -n 1 <<<"$err")" "$name: unknown argument '$asked'"
    expect "$asked: the usage follows" "$(sed -n 2p <<<"$err")" "Usage: $name [--help]"
    expect "$asked: runs no check" "$(grep -cE '^(PASS|FAIL|ERROR) ' <<<"$out$err" || true)" 0
done
