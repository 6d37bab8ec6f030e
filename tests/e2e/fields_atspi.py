# What a screen reader reads of the converter's fields over AT-SPI, call by
# call as Orca makes them: the item at, before and after every offset from
# 0 to the length for every boundary, and the run of attributes there, for
# texts a user puts in. Prints "ok WHAT" and "FAIL WHAT: ..." lines, as
# tests/e2e/checks.sh.
#   fields_atspi.py APP PID SECONDS CALL_SECONDS
# APP is the application's name on the bus and PID its process; SECONDS
# bounds every wait, CALL_SECONDS every call. A call with no answer by
# then is a FAIL naming it: the program is ended with SIGKILL (a frozen
# one ignores SIGTERM) and so is this script.
import os
import signal
import sys
import threading

import pyatspi
from gi.repository import Atspi

# The shared checks beside this script, without a compiled copy left there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_checks import connect, fail, finish, named, ok, wait_for  # noqa: E402

app_name, app_pid = sys.argv[1], int(sys.argv[2])
seconds, call_seconds = float(sys.argv[3]), float(sys.argv[4])
# libatspi gives up on a reply after a time of its own and answers with an
# error; that time (in milliseconds) is put past the call's deadline, so
# that the deadline is what tells of a frozen program.
Atspi.set_timeout(int(call_seconds * 3000), int(call_seconds * 3000))

# Each is in a field a user can type into; one with a space, one not in ASCII.
TEXTS = ["255", "", "1", "FF", "-2147483648", "12 34", "é12", " 7 "]
FIELDS = ["Number", "Base", "Text"]
BOUNDARIES = [
    ("CHAR", pyatspi.TEXT_BOUNDARY_CHAR),
    ("WORD_START", pyatspi.TEXT_BOUNDARY_WORD_START),
    ("WORD_END", pyatspi.TEXT_BOUNDARY_WORD_END),
    ("SENTENCE_START", pyatspi.TEXT_BOUNDARY_SENTENCE_START),
    ("SENTENCE_END", pyatspi.TEXT_BOUNDARY_SENTENCE_END),
    ("LINE_START", pyatspi.TEXT_BOUNDARY_LINE_START),
    ("LINE_END", pyatspi.TEXT_BOUNDARY_LINE_END),
]


def call(what, function, *args):
    """function(*args), or a FAIL naming what once CALL_SECONDS have gone
    without an answer; then the program is killed and the script ends."""
    box = {}

    def run():
        try:
            box["value"] = function(*args)
        except Exception as error:  # the answer is an error: told as one
            box["error"] = error

    worker = threading.Thread(target=run, daemon=True)
    worker.start()
    worker.join(call_seconds)
    # No reply at all is the same: the program is frozen.
    unanswered = "error" in box and "Did not receive a reply" in str(box["error"])
    if worker.is_alive() or unanswered:
        fail(f"{what}: no answer within {call_seconds:.0f} s; the program is ended with SIGKILL")
        try:
            os.kill(app_pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        sys.stdout.flush()
        os._exit(1)
    if "error" in box:
        raise box["error"]
    return box["value"]


# --- AT-SPI's boundaries, from their definition: a word is a run of letters
# and digits, and an item at a start boundary runs from the boundary at or
# before the offset to the next one after it. Qt's bridge hands a word's
# end boundary on as the same word boundary as its start, and the start's
# item is what Orca asks for: a word end reads as a word start does, which
# for a text of one word (a number's digits) is what AT-SPI defines for it
# too. A single-line field with no full stop is one sentence and one line.
def word_starts(text):
    return [i for i in range(len(text)) if text[i].isalnum() and (i == 0 or not text[i - 1].isalnum())]


def at_start_boundary(text, starts, offset):
    before = [s for s in [0] + starts if s <= offset]
    after = [s for s in starts if s > offset]
    return max(before), min(after, default=len(text))


def expected_at(text, boundary, offset):
    if boundary == "CHAR":
        start, end = (offset, offset + 1) if offset < len(text) else (len(text), len(text))
    elif boundary.startswith("WORD_"):
        start, end = at_start_boundary(text, word_starts(text), offset)
    else:
        start, end = 0, len(text)
    return start, end, text[start:end]


# The item before the one at the offset, and after it; none is an empty
# text at 0, or at the end.
def expected_before(text, boundary, offset):
    start, _, _ = expected_at(text, boundary, offset)
    return expected_at(text, boundary, start - 1) if start > 0 else (0, 0, "")


def expected_after(text, boundary, offset):
    _, end, _ = expected_at(text, boundary, offset)
    if end >= len(text):
        return len(text), len(text), ""
    return expected_at(text, boundary, end)


connect("the converter on the accessibility bus", app_name, seconds)


def shown(text):
    return repr(text)


def read_items(field, name, text):
    """Every call of the table on field, which holds text; FAIL lines name
    the call, the expected and the received answer."""
    reader = field.queryText()
    wrong = 0

    def check(what, received, expected):
        nonlocal wrong
        if received != expected:
            wrong += 1
            fail(f"{what}: expected {expected}, received {received}")

    # The item at each offset first: the end of the text is where a
    # screen reader asks for the word the caret came to.
    for method, expected in (("getTextAtOffset", expected_at), ("getTextBeforeOffset", expected_before),
                             ("getTextAfterOffset", expected_after)):
        for offset in range(len(text) + 1):
            for boundary, kind in BOUNDARIES:
                what = f"{name} holding {shown(text)}: {method}({offset}, TEXT_BOUNDARY_{boundary})"
                try:
                    got, start, end = call(what, getattr(reader, method), offset, kind)
                except Exception as error:  # an error for an answer
                    got, start, end = repr(error), None, None
                check(what, (start, end, got), expected(text, boundary, offset))
    # One run of attributes, the whole text, at every offset.
    for offset in range(len(text) + 1):
        what = f"{name} holding {shown(text)}: getAttributeRun({offset})"
        try:
            attributes, start, end = call(what, reader.getAttributeRun, offset)
        except Exception as error:  # an error for an answer
            attributes, start, end = [repr(error)], None, None
        check(what, (start, end), (0, len(text)))
        if not any(a.startswith("family-name:") for a in attributes):
            wrong += 1
            fail(f"{what}: no font family among {attributes}")
    if not wrong:
        ok(f"{name} holding {shown(text)}: every item and run at every offset from 0 to {len(text)}")


for name in FIELDS:
    field = wait_for(f"the {name} field", named("text", name, "text field"))
    if field is None:
        sys.exit(1)
    for text in TEXTS:
        what = f"{name}: setTextContents({shown(text)})"
        call(what, field.queryEditableText().setTextContents, text)
        if not wait_for(f"{name} to hold {shown(text)}",
                        lambda: ((got := field.queryText().getText(0, -1)) == text, repr(got))):
            continue
        # Where Ctrl+Right leaves the caret in it.
        reader = field.queryText()
        call(f"{name}: setCaretOffset({len(text)})", reader.setCaretOffset, len(text))
        caret = call(f"{name}: caretOffset", lambda: reader.caretOffset)
        if caret != len(text):
            fail(f"{name} holding {shown(text)}: the caret at its end: expected {len(text)}, received {caret}")
        read_items(field, name, text)

finish()
