#!/usr/bin/env bash
# What the screen reader Orca speaks of both programs, driven with the
# keyboard alone as a blind user drives them, on X11 under openbox: the
# converter's fields and buttons by name, a conversion and its result read
# back, two error boxes; the runner's tree, its rows with their results, a
# case's tick and a suite's, a suite closed and opened, a run, its menus
# with their shortcuts, a bar between its panes.
# What Orca speaks rightly is checked; what it does not yet speak rightly is
# recorded, step by step, as "SAID STEP: 'utterance' ...".
# Each step's speech ends where a next step's known speech begins: a key
# the program handles after the step's, so that whatever the program told
# Orca of the step came first.
# orca_e2e.sh CONVERTER RUNNER
set -euo pipefail
converter=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
. "$here/runner_session.sh"
. "$here/orca.sh"
xsession_start 1024x768
orca_start

# keys KEY...: the keys, after a mark.
keys() { orca_mark; xdotool key "$@"; }
# said_until WHAT: records what Orca spoke since the mark up to the
# utterance orca_expect last found, then marks there.
said_until() {
    orca_said "$1" $((orca_found - 1))
    orca_marked=$((orca_found - 1))
}

# --- The converter.
orca_mark
"$converter" >"$work/converter.log" 2>&1 &
converter_pid=$!
pids+=("$converter_pid")
win=$(wait_window 30 Radixmill "$converter_pid") || exit 1
activate "$win"
orca_hears "$win" Radixmill
orca_expect "converter at start" "Base text"
keys Tab
orca_expect "Tab to Number" "Number text"
xdotool type 255
keys Tab
orca_expect "Tab to Text" "Text text"
keys Tab
orca_expect "Tab to To String" "To String push button"
keys Tab
orca_expect "Tab to To Number" "To Number push button"
keys Tab
orca_expect "Tab round to Base" "Base text"
xdotool type 16
keys Tab Tab Tab
orca_expect "Tab to To String from Base" "To String push button"
# The result is announced where the focus stays, on the button.
keys space
orca_expect "Space on To String announces the result" "FF"
keys shift+Tab
orca_expect "Shift+Tab back to Text after To String" "Text text"
orca_expect "Shift+Tab back to Text: its value whole" "'FF'"
# Where Am I (the keypad's Enter) reads the focused field again.
keys KP_Enter
orca_expect "Where Am I on the Text field: its value whole" "'FF selected.'"
# By word to the end and back, as a reader of the value does: the word at
# the end of the text is asked of the field, which must answer. Where the
# screen reader hears the arrow after the caret has moved (a loaded
# machine), it reads by character: at the end that is "blank".
keys Home
orca_expect "Home in Text" "'F'"
keys ctrl+Right
orca_expect "Ctrl+Right to the end of Text" "'FF'" "'blank'"
keys ctrl+Left
orca_expect "Ctrl+Left back to its start" "'FF'" "'F'"

# Error boxes, each read with its button, and closed with Enter: from To
# String back to Base, which is given BASE ("" empties it), and To String.
keys Tab
orca_expect "Tab from Text to To String" "To String push button"
while IFS='|' read -r base message; do
    keys shift+Tab shift+Tab shift+Tab
    orca_expect "Base '$base': Shift+Tab back to Base" "Base text"
    xdotool key ctrl+a BackSpace
    [ -z "$base" ] || xdotool type "$base"
    keys Tab Tab Tab
    orca_expect "Base '$base': Tab to To String" "To String push button"
    keys space
    orca_expect "Base '$base': To String's error box" "$message"
    orca_expect "Base '$base': the error box's button" "OK push button"
    keys Return
    orca_expect "Base '$base': Enter closes the box, To String focused again" "To String push button"
done <<'CASES'
|'' is not a valid integer value.
1|Illegal Base specfied
CASES
converter_ended() { ! kill -0 "$converter_pid" 2>/dev/null; }
xdotool key alt+F4
wait_for 30 "the converter to close on Alt+F4" converter_ended || exit 1

# --- The runner.
runner_copy "$2"
orca_mark
start_runner
orca_hears "$win" RadixmillTests
orca_expect "runner at start: its tree" "Tests tree"
orca_expect "runner at start: the tree's current row" "RadixmillTests check box checked"
orca_expect "runner at start: the root's level" "'tree level 1.'"
orca_expect "runner at start: the root's result" "4 not run"
keys Down
orca_expect "Down to the first suite" "TestTRadixmill check box checked"
orca_expect "Down to the first suite, a level down" "'tree level 2.'"
keys Down
orca_expect "Down to a case" "TestToString check box checked"
orca_expect "Down to a case, a level further" "'tree level 3.'"
keys space
orca_expect "Space on a case unticks it" "'not checked'"
keys space
orca_expect "Space on a case ticks it again" "'checked'"
keys Up
orca_expect "Up to its suite" "TestTRadixmill check box checked"
keys Left
orca_expect "Left closes the suite" "'collapsed'"
keys Right
orca_expect "Right opens the suite again" "'expanded'"
keys space
orca_expect "Space on a suite unticks it" "'not checked'"
keys Down
orca_expect "Down to the case the suite's Space unticked" "TestToString check box not checked"
keys space
orca_expect "Space on that case ticks it" "'checked'"
keys Up
orca_expect "Up to the suite, now partly ticked" "TestTRadixmill check box partially checked"
keys space
orca_expect "Space on a partly ticked suite ticks it whole" "'checked'"
keys Down Down
orca_expect "Down twice to the suite's other case" "TestToNumber check box checked"
keys space
orca_expect "Space on that case unticks it" "'not checked'"
keys Up
orca_expect "Up to the case ticked" "TestToString check box checked"
# The run is the runner's: a key after F9 comes once it is over.
keys F9
orca_expect "F9 announces the run's outcome" "Run: 3, Failures: 0, Errors: 0"
keys Down
orca_expect "Down after the run" "TestToNumber check box not checked"
# The menus from the keyboard, each command with its shortcut: File opened
# with its access key, Run beside it walked, back to the tree.
# Alt+F is asked again, once, where the menu did not open: on a loaded
# machine a key may reach the program after its Alt, through the screen
# reader's own key listening. Where it never opens, that FAIL said, the
# steps go on.
runner_menu "Alt+F opens the File menu" 15 keys alt+f || true
orca_expect "Alt+F: the File menu is spoken as a menu" "'File menu'"
orca_expect "Alt+F opens File at Quit" "'Quit Ctrl+Q.'"
keys Right
orca_expect "Right to the Run menu, at Run" "'Run F9.'"
keys Down
orca_expect "Down to Run selected" "'Run selected Ctrl+F9.'"
keys Down
orca_expect "Down past Run failed, unavailable before a failure, round to Run" "'Run F9.'"
keys Escape
orca_expect "Escape closes Run, back on its menu in the bar" "'Run menu.'"
keys Escape
orca_expect "Escape back to the tree" "Tests tree"
# The bar below the tests, with what its keys do.
keys Tab
orca_expect "Tab to the bar below the tests" "Between tests and results"
orca_expect "the bar below the tests says what its keys do" "Up and Down move it a line, Ctrl with them 4 lines"
quit_runner
