#!/usr/bin/env bash
# What the screen reader Orca speaks of a run with errors in the runner
# window, driven with the keyboard alone as a blind user drives it, on X11
# under openbox, over a converter that gets every answer wrong: the run's
# outcome, while the focus stays where it was; each results row whole, its
# case, class and message, as the row shows them; the details pane line by
# line; and Run failed, from its key and from its menu.
# Before that, what the screen reader's side gets of the results over
# AT-SPI (runner_atspi.py --results): a table of rows and columns, and no
# row told focused while the focus is elsewhere.
# orca_failures_e2e.sh RUNNER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
. "$here/runner_session.sh"
. "$here/orca.sh"
xsession_start 1024x768
# The root of the tree, and the window, are named after the program.
title=$(basename "$1")
runner_copy "$1"

# --- Over AT-SPI, as a screen reader reads it.
atspi_on
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_runner "" "$title"
atspi_checks --as AT-SPI runner_atspi.py "$title" "$(($(checks_left) / 8))" --results
quit_runner "AT-SPI"

# --- What Orca speaks.
orca_start
keys() { orca_mark; xdotool key "$@"; }
# orca_unsaid WHAT TEXT: Orca spoke nothing holding TEXT from the mark up
# to the utterance orca_expect last found.
orca_unsaid() {
    local said
    said=$(orca_said_since "$orca_marked" "$orca_found" | grep -F -- "$2" || true)
    if [ -z "$said" ]; then ok "$1"; else fail "$1: Orca spoke '$(paste -sd '|' <<<"$said")'"; fi
}
orca_mark
start_runner "" "$title"
orca_hears "$win" "$title"
orca_expect "runner at start: its tree" "Tests tree"
orca_expect "runner at start: the tree's current row" "$title check box checked"

# The run lists its first error as it comes, and the focus stays in the tree.
outcome="Run: 4, Failures: 0, Errors: 4"
keys F9
orca_expect "F9 announces the run's outcome with its errors" "$outcome"
orca_unsaid "F9: the results are not spoken as focused while the focus stays in the tree" "Results"
keys Tab
orca_expect "Tab to the bar below the tests" "Between tests and results"

# Each row as it shows: case, class, message (which ends with its place).
# The first row is current once the run has listed it.
first=1
while IFS='|' read -r name message; do
    if [ "$first" = 1 ]; then
        keys Tab
        orca_expect "Tab to the results" "Results"
        first=0
    else
        keys Down
    fi
    orca_expect "row $name: its case" "$name"
    orca_expect "row $name: its class" "EAssertionFailed"
    orca_expect "row $name: its message" "$message (Test/"
done <<'ROWS'
TestTRadixmill/TestToString|Expect '10', receive '10 '
TestTRadixmill/TestToNumber|Expect 10, receive -10
TestTRadixmill1/TestToString|Expect '1011', receive '1011 '
TestTRadixmill1/TestToNumber|Expect 11, receive -11
ROWS

# The details of the row last read: its case's whole name, then each record.
keys Tab
orca_expect "Tab to the bar below the results" "Between results and details"
keys Tab
orca_expect "Tab to the details" "Details read only text"
orca_expect "the details' first line: the case's whole name" "$title/TestTRadixmill1/TestToNumber"
keys Down
orca_expect "Down in the details to its record" "EAssertionFailed: Expect 11, receive -11 (Test/TestConvertor1.cpp, line "

# Run failed from the details: the focus stays there.
keys shift+F9
orca_expect "Shift+F9 announces the outcome of the failed ones run again" "$outcome"
orca_unsaid "Shift+F9: the results are not spoken as focused while the focus stays in the details" "Results"
# The details are now the first row's of the new run, read from its start.
keys Down
orca_expect "Down in the details after the run: the first row's record" \
    "EAssertionFailed: Expect '10', receive '10 ' (Test/TestConvertor.cpp, line "

# Run failed from its menu, available now, with its key.
runner_menu "Alt+R opens the Run menu" 15 keys alt+r || true
orca_expect "Alt+R opens Run at Run" "'Run F9.'"
keys Down Down
orca_expect "Down twice to Run failed, available after a run with errors" "'Run failed Shift+F9.'"
keys Return
orca_expect "Enter on Run failed announces the outcome" "$outcome"
orca_unsaid "Run failed from its menu: the results are not spoken as focused" "Results"
quit_runner
