#!/usr/bin/env bash
# The check program without a window, run as CI runs it: its report (a line
# per case, in registration order, then the counts) and an exit status that
# follows the results, over the real converter or one that gets every
# answer wrong.
# console_runner_check.sh OUTCOME ENDING PROGRAM [EMULATOR...]
#   OUTCOME  pass: every case passes, status 0
#            errors: every case is an error naming what it received, status 1
#   ENDING   lf, or crlf for a Windows program, whose text output ends its
#            lines so
set -euo pipefail
outcome=$1
ending=$2
program=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e/checks.sh"

raw=$work/report
status=0
"$@" "$program" >"$raw" 2>"$work/stderr" </dev/null || status=$?

lines=$(wc -l <"$raw")
crlf=$(grep -c $'\r$' "$raw" || true)
case $ending in
    lf) expect "no line ends in CR" "$crlf" 0 ;;
    crlf) expect "every line ends in CR LF" "$crlf" "$lines" ;;
esac
out=$(tr -d '\r' <"$raw")
# Nothing but the report: no byte outside printable ASCII, no BOM.
expect "the report is plain ASCII" "$(LC_ALL=C grep -c '[^ -~]' <<<"$out" || true)" 0

# The root suite is named after the program.
root=$(basename "$program")
root=${root%.exe}
[[ $(head -n 1 <<<"$out") =~ ^[A-Z]+\ ($root(\.exe)?)/ ]] ||
    die "first line names no root $root (status $status): $out$(tail -n 3 "$work/stderr")"
root=${BASH_REMATCH[1]}
cases=(TestTRadixmill/TestToString TestTRadixmill/TestToNumber TestTRadixmill1/TestToString
    TestTRadixmill1/TestToNumber)
case $outcome in
    pass)
        expect "exit status" "$status" 0
        expected=$(printf "PASS $root/%s\n" "${cases[@]}")
        expected+=$'\n'"Tests: 4, Run: 4, Failures: 0, Errors: 0"
        expect "the report" "$out" "$expected"
        ;;
    errors)
        expect "exit status" "$status" 1
        messages=("Expect '10', receive '10 '" "Expect 10, receive -10" "Expect '1011', receive '1011 '"
            "Expect 11, receive -11")
        units=(Test/TestConvertor.cpp Test/TestConvertor.cpp Test/TestConvertor1.cpp Test/TestConvertor1.cpp)
        wrong=0
        for i in 0 1 2 3; do
            line=$(sed -n "$((i + 1))p" <<<"$out")
            prefix="ERROR $root/${cases[$i]} EAssertionFailed: ${messages[$i]} (${units[$i]}, line "
            [[ $line == "$prefix"[0-9]*")" ]] ||
                { fail "line $((i + 1)): expected '$prefix<N>)', received '$line'"; wrong=1; }
        done
        [ "$wrong" = 1 ] || ok "four errors, each naming the received value and its check's place"
        expect "the counts" "$(sed -n 5p <<<"$out")" "Tests: 4, Run: 4, Failures: 0, Errors: 4"
        expect "line count" "$(wc -l <<<"$out")" 5
        ;;
    *) die "unknown outcome $outcome" ;;
esac
