# What the AT-SPI check scripts share: their "ok WHAT" and "FAIL WHAT: ..."
# lines, as tests/e2e/checks.sh prints them, waits bounded by a deadline,
# and the program's accessibles found by role and name.
#   app = connect(WHAT, APP, SECONDS)   the application APP on the bus;
#                                       SECONDS bounds this and every wait
#   finish()                            exits 1 after any FAIL line, else 0
import sys
import time

import pyatspi
from gi.repository import GLib

failures = 0
# Set by connect().
seconds = 0.0
app = None


def say(line):
    print(line, flush=True)


def ok(what):
    say("ok " + what)


def fail(what):
    global failures
    failures += 1
    say("FAIL " + what)


def finish():
    sys.exit(1 if failures else 0)


def wait_for(what, condition):
    """Runs the events' loop and polls condition until it returns a true
    value, at most `seconds`; returns it, or None after a FAIL line naming
    what and what it saw last. condition returns (value, what it saw)."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    seen = None
    while True:
        while context.iteration(False):
            pass
        try:
            got, seen = condition()
        except Exception as error:  # an object not yet there, or gone while read
            got, seen = None, repr(error)
        if got:
            return got
        if time.monotonic() > deadline:
            fail(f"{what}: not within {seconds:.0f} s; last: {seen}")
            return None
        context.iteration(False) or time.sleep(0.02)


def walk(accessible):
    yield accessible
    for child in accessible:
        if child is not None:
            yield from walk(child)


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def actions(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def connect(what, app_name, within):
    """Waits for the application app_name on the bus; the script ends with
    status 1 after a FAIL line naming what if it never comes."""
    global seconds, app

    def application():
        for found in pyatspi.Registry.getDesktop(0):
            if found is not None and found.name == app_name:
                return found, None
        return None, "no application named " + app_name

    seconds = within
    app = wait_for(what, application)
    if app is None:
        sys.exit(1)
    return app


def named(role, name, kind=None):
    """A condition for wait_for: the application's first accessible of role
    with name; kind is what the miss calls it (the role)."""
    def find():
        for found in walk(app):
            if found.getRoleName() == role and found.name == name:
                return found, None
        return None, f"no {kind or role} named {name}"
    return find
