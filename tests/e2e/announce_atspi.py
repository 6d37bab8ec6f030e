# What a screen reader hears of the converter's results over AT-SPI: each
# click that converts shows one notification holding the field's new text,
# which Orca speaks wherever the focus is; a click that fails shows its
# error box and no notification. Clicks are keys (Space on a button the
# focus was given), as a blind user clicks. Prints "ok WHAT" and
# "FAIL WHAT: ..." lines, as tests/e2e/checks.sh.
#   announce_atspi.py APP SECONDS
import os
import subprocess
import sys

import pyatspi

# The shared checks beside this script, without a compiled copy left there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_checks import connect, fail, finish, named, ok, walk, wait_for  # noqa: E402

app_name, seconds = sys.argv[1], float(sys.argv[2])

# Base, Number and Text as put in, the button Space clicks, and what is
# announced: None for a click whose error box shows. The same result twice
# is announced twice; the last case, a result none before has, shows that
# no announcement before it came twice or late.
CASES = [
    ("16", "255", "", "To String", "FF"),
    ("16", "255", "", "To String", "FF"),
    ("2", "", "101", "To Number", "5"),
    ("1", "255", "", "To String", None),
    ("", "7", "", "To String", None),
    ("8", "", "9", "To Number", None),
    ("36", "35", "", "To String", "Z"),
]


heard = []


def on_showing(event):
    try:
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            heard.append(event.source.name)
    except Exception as error:  # a source gone before it was read
        heard.append(repr(error))


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")


def alert():
    for found in walk(app):
        if found.getRole() == pyatspi.ROLE_ALERT and found.getState().contains(pyatspi.STATE_SHOWING):
            return found, None
    return None, "no alert showing"


def no_alert():
    found, _ = alert()
    return found is None, "an alert still showing"


def focused(accessible):
    return lambda: (accessible.getState().contains(pyatspi.STATE_FOCUSED), "not focused")


app = connect("the converter on the accessibility bus", app_name, seconds)
fields = {name: wait_for(f"the {name} field", named("text", name)) for name in ("Base", "Number", "Text")}
buttons = {name: wait_for(f"the {name} button", named("push button", name)) for name in ("To String", "To Number")}
if None in fields.values() or None in buttons.values():
    sys.exit(1)

expected = []
for base, number, text, button, announced in CASES:
    case = f"Base {base!r}, Number {number!r}, Text {text!r}, Space on {button}"
    for name, value in (("Base", base), ("Number", number), ("Text", text)):
        fields[name].queryEditableText().setTextContents(value)
    buttons[button].queryComponent().grabFocus()
    if not wait_for(f"{case}: {button} focused", focused(buttons[button])):
        break
    before = len(heard)
    subprocess.run(["xdotool", "key", "space"], check=True)
    if announced is None:
        box = wait_for(f"{case}: its error box", alert)
        if box is None:
            break
        subprocess.run(["xdotool", "key", "Return"], check=True)
        if not wait_for(f"{case}: its error box closed", no_alert):
            break
        ok(f"{case}: an error box")
        continue
    expected.append(announced)
    if wait_for(f"{case}: a notification of {announced!r}", lambda: (len(heard) > before, heard[before:])):
        ok(f"{case}: a notification")

# Every notification in order, each once: the last case's came last.
wait_for("the last notification", lambda: (heard[-1:] == expected[-1:], heard))
if heard == expected:
    ok(f"one notification a converting click, none for a failing one: {heard}")
else:
    fail(f"the notifications of the clicks: expected {expected}, received {heard}")
finish()
