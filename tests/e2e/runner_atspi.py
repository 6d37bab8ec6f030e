# What a screen reader gets of the runner window over AT-SPI, read through
# the client library screen readers use: the tick boxes with their states,
# ticked through their Toggle action, the progress bar, the menus with
# their keys, the bars between the panes, and where the focus is. Prints "ok WHAT" and "FAIL WHAT: ..." lines, as tests/e2e/checks.sh.
#   runner_atspi.py APP SECONDS [--tab] [--quit]
#   runner_atspi.py APP SECONDS --extents
#   runner_atspi.py APP SECONDS --results
# With --extents it reads names from its input, one a line, and answers
# each with the place and size of the separator of that name on the
# screen, "X Y WIDTH HEIGHT", or "none".
# APP is the application's name on the bus; SECONDS bounds every wait;
# with --tab, Tab is sent with xdotool and the focus followed; with --quit,
# the window is closed through its Quit command's Press action.
import os
import subprocess
import sys

import pyatspi

# The shared checks beside this script, without a compiled copy left there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_checks import actions, connect, fail, finish, named, ok, say, states, wait_for, walk  # noqa: E402

app_name, seconds = sys.argv[1], float(sys.argv[2])
with_tab = "--tab" in sys.argv[3:]
with_quit = "--quit" in sys.argv[3:]


# The state changes the tree's cells told, in order, each as
# (state, detail1, cell name); kept from the start of the checks on.


# A description's change as ("description", its text, cell name).
heard = []


def on_event(event):
    try:
        if event.source.getRoleName() in ("check box", "table cell"):
            if event.type.startswith("object:property-change"):
                heard.append(("description", str(event.any_data), event.source.name))
            else:
                state = event.type.split(":")[2] if event.type.count(":") >= 2 else ""
                heard.append((state, event.detail1, event.source.name))
    except Exception:  # a cell gone while read
        pass


app = connect("the runner on the accessibility bus", app_name, seconds)
pyatspi.Registry.registerEventListener(on_event, "object:state-changed",
                                       "object:property-change:accessible-description")


if "--extents" in sys.argv[3:]:
    bars = {}
    for line in sys.stdin:
        name = line.strip()
        try:
            if name not in bars:
                bars[name] = named("separator", name)()[0]
            box = bars[name].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            say(f"{box.x} {box.y} {box.width} {box.height}")
        except Exception as error:
            print(f"{name}: {error!r}", file=sys.stderr)
            bars.pop(name, None)
            say("none")
    sys.exit(0)

tree = wait_for("the tree of tests", named("tree", "Tests"))
if tree is None:
    sys.exit(1)

if "--results" in sys.argv[3:]:
    # A run over a converter that gets every answer wrong, from the tree's
    # keyboard focus: the results list is a table whose rows read whole,
    # cell by cell under their column's title, and whose rows tell no
    # focus while the focus stays in the tree.
    expected_rows = [
        ["TestTRadixmill/TestToString", "EAssertionFailed", "Expect '10', receive '10 '"],
        ["TestTRadixmill/TestToNumber", "EAssertionFailed", "Expect 10, receive -10"],
        ["TestTRadixmill1/TestToString", "EAssertionFailed", "Expect '1011', receive '1011 '"],
        ["TestTRadixmill1/TestToNumber", "EAssertionFailed", "Expect 11, receive -11"],
    ]
    # The message ends with the place of its check: its unit and line.
    units = ["TestConvertor.cpp", "TestConvertor.cpp", "TestConvertor1.cpp", "TestConvertor1.cpp"]

    def tree_focused():
        now = [c.name for c in tree if c is not None and "focused" in states(c)]
        return now == [app_name], now
    if wait_for("the tree's root row focused before the run", tree_focused) is None:
        finish()
    mark = len(heard)
    subprocess.run(["xdotool", "key", "F9"], check=False)

    def results_table():
        for found in walk(app):
            if found.name == "Results" and found.getRoleName() in ("table", "tree", "tree table"):
                return found, None
        return None, "no results list"
    results = wait_for("the results list", results_table)
    if results is None:
        finish()

    def listed():
        names = {c.name for c in walk(results) if c is not None}
        return expected_rows[-1][0] in names, sorted(names)
    if wait_for("the run to list its last error", listed) is None:
        finish()
    # Told as the first row was listed, long before the last.
    told = [e[2] for e in heard[mark:] if e[0] == "focused" and e[1] == 1]
    if all(name == app_name for name in told):
        ok("the run tells no results row focused while the focus stays in the tree")
    else:
        fail(f"the run tells no results row focused while the focus stays in the tree: told focused {told}")
    if results.getRoleName() == "table":
        ok("the results list reads as a table")
    else:
        fail(f"the results list reads as a table: its role is {results.getRoleName()!r}")

    def read_table():
        table = results.queryTable()
        cells = [[table.getAccessibleAt(r, c).name for c in range(table.nColumns)] for r in range(table.nRows)]
        titles = [table.getColumnHeader(c).name for c in range(table.nColumns)]
        # Only the messages' start: their place's line is the checks'.
        shown = [[case, kind, message.split(" (Test/")[0]] for case, kind, message in cells]
        places = [message.partition(" (Test/")[2].split(",")[0] for _, _, message in cells]
        return (titles, shown, places) == (["Test", "Class", "Message"], expected_rows, units), \
            f"titles {titles}, rows {cells}"
    try:
        results.queryTable()
        if wait_for("the results table: its column titles, and each row's case, class and message "
                    "with its check's place, as the rows show them", read_table):
            ok("the results table gives its column titles, and each row's case, class and message "
               "with its check's place")
        # A cell tells its row and column by its place among the table's
        # children, as a screen reader asks to read its row and its
        # column's title.
        table = results.queryTable()
        cell = table.getAccessibleAt(2, 1)
        at = cell.getIndexInParent()
        place = (table.getRowAtIndex(at), table.getColumnAtIndex(at), table.getColumnHeader(1).name)
        if place == (2, 1, "Class"):
            ok("a results cell tells its row and column, and its column's title")
        else:
            fail(f"a results cell tells its row, column and column's title: expected (2, 1, 'Class'), "
                 f"received {place}")
    except NotImplementedError:
        fail("the results table: the results list offers no Table interface, so a screen reader "
             "reads each row's first cell alone")

    finish()


# The tree's rows as paths below the root ("" for the root), each with the
# cell of its name: a row's name cell stands before its result cell, rows
# in the order shown, each case below its suite.
def rows():
    cells = [c for c in tree if c is not None and c.getRoleName() != "table column header"]
    found, suite = {}, None
    names = cells[0::2]
    for index, cell in enumerate(names):
        if index == 0:
            found[""] = cell
        elif "expandable" in states(cell):
            suite = cell.name
            found[suite] = cell
        else:
            found[f"{suite}/{cell.name}"] = cell
    return found


def tick_of(cell):
    """How the cell reads: ticked, unticked or partly, or what is wrong."""
    got = states(cell)
    if cell.getRoleName() != "check box" and "checkable" not in got:
        return f"not checkable (role {cell.getRoleName()}, states {sorted(got)})"
    if "indeterminate" in got:
        return "partly" if "checked" not in got else "partly and checked"
    return "ticked" if "checked" in got else "unticked"


def expect_ticks(what, expected):
    def read():
        now = {path: tick_of(cell) for path, cell in rows().items() if path in expected}
        return now == expected, now
    if wait_for(what, read):
        ok(what)


def expect_heard(what, since, expected, kinds=("checked", "indeterminate")):
    """Waits until the changes of kinds heard since `since` are expected,
    a set of (state, detail1, cell name), or a list where their order is."""
    def read():
        now = [e for e in heard[since:] if e[0] in kinds]
        if isinstance(expected, list):
            return now == expected, now
        return set(now) == expected, sorted(set(now), key=str)
    if wait_for(what, read):
        ok(what)


# As the settings file leaves them: TestTRadixmill/TestToString unticked.
expect_ticks("every tick box reads checkable with its state, a partly ticked suite as indeterminate",
             {"": "partly", "TestTRadixmill": "partly", "TestTRadixmill/TestToString": "unticked",
              "TestTRadixmill/TestToNumber": "ticked", "TestTRadixmill1": "ticked",
              "TestTRadixmill1/TestToString": "ticked", "TestTRadixmill1/TestToNumber": "ticked"})

# Toggle ticks as Space does, and selects nothing else.
selected_before = sorted(p for p, c in rows().items() if "selected" in states(c))
cells = rows()
if "Toggle" not in actions(cells["TestTRadixmill1/TestToNumber"]):
    fail(f"a case's tick box offers no Toggle: {actions(cells['TestTRadixmill1/TestToNumber'])}")
else:
    mark = len(heard)
    cells["TestTRadixmill1/TestToNumber"].queryAction().doAction(actions(cells["TestTRadixmill1/TestToNumber"]).index("Toggle"))
    expect_ticks("Toggle unticks a ticked case, and its suite reads partly ticked",
                 {"": "partly", "TestTRadixmill1": "partly", "TestTRadixmill1/TestToString": "ticked",
                  "TestTRadixmill1/TestToNumber": "unticked"})
    expect_heard("a case unticked tells its unticking, and its suite's, now partly ticked",
                 mark, {("checked", 0, "TestToNumber"), ("checked", 0, "TestTRadixmill1"),
                        ("indeterminate", 1, "TestTRadixmill1")})
    selected_after = sorted(p for p, c in rows().items() if "selected" in states(c))
    if selected_after == selected_before:
        ok("Toggle selects no other row")
    else:
        fail(f"Toggle changed the selection: expected {selected_before}, received {selected_after}")
    cell = rows()["TestTRadixmill"]
    cell.queryAction().doAction(actions(cell).index("Toggle"))
    expect_ticks("Toggle ticks a partly ticked suite whole",
                 {"TestTRadixmill": "ticked", "TestTRadixmill/TestToString": "ticked",
                  "TestTRadixmill/TestToNumber": "ticked"})
    expect_heard("a partly ticked suite ticked whole tells its own change and its case's",
                 mark, {("checked", 0, "TestToNumber"), ("checked", 0, "TestTRadixmill1"),
                        ("indeterminate", 1, "TestTRadixmill1"), ("indeterminate", 0, "TestTRadixmill"),
                        ("checked", 1, "TestTRadixmill"), ("checked", 1, "TestToString")})

# Each row's level, as a screen reader finds it: the chain of "node child
# of" relations from its cell up to the tree.
def level_of(cell):
    chain, node = [], cell
    while node is not None and len(chain) < 10:
        parents = [r.getTarget(0) for r in node.getRelationSet()
                   if r.getRelationType() == pyatspi.RELATION_NODE_CHILD_OF and r.getNTargets()]
        node = parents[0] if parents else None
        if node is not None:
            chain.append(node)
    if not chain or chain[-1] != tree:
        return f"a chain that ends at {[(n.getRoleName(), n.name) for n in chain]}"
    return len(chain) - 1


levels = {path: level_of(cell) for path, cell in rows().items()}
expected_levels = {path: 0 if not path else 1 if "/" not in path else 2 for path in levels}
if levels == expected_levels:
    ok("each row tells its level by the row it is a child of, up to the tree")
else:
    fail(f"each row's level: expected {expected_levels}, received {levels}")

# A row's name cell tells whether it opens and is open, and its result.
shape = {}
all_cells = [c for c in tree if c is not None and c.getRoleName() != "table column header"]
for path, cell in rows().items():
    result = all_cells[all_cells.index(cell) + 1]
    shape[path] = (sorted(states(cell) & {"expandable", "expanded", "collapsed"}), cell.description == result.name)
expected_shape = {path: (["expandable", "expanded"] if "/" not in path else [], True) for path in shape}
if shape == expected_shape:
    ok("each row reads whether it opens and is open, and its result as its description")
else:
    fail(f"each row reads whether it opens and is open, and its result as its description: "
         f"expected {expected_shape}, received {shape}")
result_actions = sorted({a for c in tree if c is not None and c.getRoleName() == "table cell" for a in actions(c)})
if result_actions:
    fail(f"a result cell offers actions: {result_actions}")
else:
    ok("a result cell offers no Toggle")

progress = wait_for("the progress bar", named("progress bar", "Progress"))
if progress is not None:
    try:
        value = progress.queryValue()
        shown = (value.minimumValue, value.currentValue, value.maximumValue)
        if shown[0] == 0 and shown[0] <= shown[1] <= shown[2] and shown[2] > 0:
            ok(f"the progress bar reads its value ({shown[1]:g} of {shown[2]:g})")
        else:
            fail(f"the progress bar reads its value: minimum, value, maximum {shown}")
        # Whatever a client asks, the bar shows how far the run is.
        value.currentValue = shown[2]
        for index, name in enumerate(actions(progress)):
            progress.queryAction().doAction(index)
        after = value.currentValue
        if after == shown[1]:
            ok("the progress bar's value is not a client's to change")
        else:
            fail(f"the progress bar's value is not a client's to change: was {shown[1]:g}, then {after:g}")
    except NotImplementedError:
        fail("the progress bar reads its value: it offers no Value interface")
    if progress.description:
        ok(f"the progress bar says how far it is ({progress.description})")
    else:
        fail("the progress bar says nothing of how far it is")


# Each entry of the bar is a menu that opens its popup; each command
# gives its keys as AT-SPI has them, "access key;keys from the window;
# shortcut" in GTK's syntax, the last of which a screen reader speaks
# after the command's name.
expected_menus = {
    "File": [("Quit", "q;<Alt>f:q;<Control>Q")],
    "Run": [("Run", "r;<Alt>r:r;F9"), ("Run selected", "s;<Alt>r:s;<Control>F9"),
            ("Run failed", "f;<Alt>r:f;<Shift>F9")],
    "Edit": [("Tick all", "t;<Alt>e:t;<Control>T"), ("Untick all", "u;<Alt>e:u;<Control>U"),
             ("Copy results", "c;<Alt>e:c;<Control><Shift>C")],
}


def key_binding(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return None
    return action.getKeyBinding(0) if action.nActions else None


def read_menus():
    """The bar's menus as {menu: [(command, key binding)]}, with what is
    wrong with any of them."""
    found, wrong = {}, []
    for entry in menu_bar:
        if entry is None or entry.getRoleName() == "separator":
            continue
        if entry.getRoleName() != "menu":
            wrong.append(f"{entry.name}: {entry.getRoleName()} {sorted(states(entry))}")
        if key_binding(entry) != f"<Alt>{entry.name[0].lower()};<Alt>{entry.name[0].lower()};":
            wrong.append(f"{entry.name}'s keys: {key_binding(entry)!r}")
        menus = [m for m in entry if m is not None]
        if len(menus) != 1 or menus[0].getRoleName() != "popup menu" or menus[0].name != entry.name:
            wrong.append(f"{entry.name} opens {[(m.getRoleName(), m.name) for m in menus]}")
            continue
        found[entry.name] = [(item.name, key_binding(item)) for item in menus[0]
                             if item is not None and item.getRoleName() == "menu item"]
        wrong += [f"{entry.name}/{item.name}: {item.getRoleName()}" for item in menus[0]
                  if item is not None and item.getRoleName() not in ("menu item", "separator")]
    return found, wrong


menu_bar = wait_for("the menu bar", named("menu bar", "Menus"))
if menu_bar is not None:
    menus, wrong = read_menus()
    if menus == expected_menus and not wrong:
        ok("each menu of the bar opens its menu, each command gives its access key, path and shortcut")
    else:
        fail(f"the menus with their keys: expected {expected_menus}, received {menus}"
             + (f"; wrong: {wrong}" if wrong else ""))

# The bars between the panes are Tab stops: each says where it is, and
# its description what its keys do.
for name in ("Between tests and results", "Between results and details"):
    bar = wait_for(f"the bar '{name}'", named("separator", name))
    if bar is None:
        continue
    expected = "Up and Down move it a line, Ctrl with them 4 lines"
    if bar.description == expected and "focusable" in states(bar):
        ok(f"the bar '{name}' is focusable and says what its keys do")
    else:
        fail(f"the bar '{name}' says what its keys do: expected {expected!r}, focusable; "
             f"received {bar.description!r}, {sorted(states(bar))}")

if with_tab:
    def focused_rows():
        return [p for p, c in rows().items() if "focused" in states(c)]

    def tree_row_focused():
        now = focused_rows()
        return now == [""], now
    if wait_for("the current row reads focused while the tree has the focus", tree_row_focused):
        ok("the current row reads focused while the tree has the focus")
    subprocess.run(["xdotool", "key", "Tab"], check=False)
    # Tab goes on to the bar below the tests, which the arrow keys move.
    bar = wait_for("the bar below the tests", named("separator", "Between tests and results"))

    def bar_focused():
        return "focused" in states(bar), sorted(states(bar))
    if bar is not None and wait_for("Tab to move the focus to the bar below the tests", bar_focused):
        def none_focused():
            now = focused_rows()
            return not now, now
        if wait_for("no row of the tests reads focused once Tab has moved on", none_focused):
            ok("no row of the tests reads focused once Tab has moved on")
        root = rows()[""].name
        mark = len(heard)
        subprocess.run(["xdotool", "key", "shift+Tab"], check=False)
        expect_heard("Shift+Tab back into the tree tells its current row focused", mark,
                     {("focused", 1, root)}, kinds=("focused",))
        if wait_for("the current row reads focused again", tree_row_focused):
            ok("the current row reads focused again")
        result = rows()[""].description
        for key, shown in (("Left", False), ("Right", True)):
            mark = len(heard)
            subprocess.run(["xdotool", "key", key], check=False)
            # The focused row says so in its description, then gives its own back.
            expect_heard(f"{key} on the root tells it {'opened' if shown else 'closed'}", mark,
                         [("expanded", int(shown), root),
                          ("description", "expanded" if shown else "collapsed", root),
                          ("description", result, root)], kinds=("expanded", "description"))

            def open_read(shown=shown):
                now = sorted(states(rows()[""]) & {"expanded", "collapsed"})
                return now == (["expanded"] if shown else ["collapsed"]), now
            if wait_for(f"{key} on the root: it reads {'open' if shown else 'closed'}", open_read):
                ok(f"{key} on the root: it reads {'open' if shown else 'closed'}")

if with_quit:
    quit_item = wait_for("the Quit command", named("menu item", "Quit"))
    if quit_item is not None:
        quit_item.queryAction().doAction(actions(quit_item).index("Press"))

finish()
