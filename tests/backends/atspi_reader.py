#!/usr/bin/python3
"""Reads a running program over AT-SPI as assistive tools do, and drives it
through the accessibility interfaces: the desktop accessibility tests run it
beside the program and check what it prints, one finding per line, fields
separated by tabs.

  atspi_reader.py dump APP
      node DEPTH ROLE NAME DESCRIPTION STATES LABELLED-BY   for every node
  atspi_reader.py calendar APP DAY TYPED
      the dump, then: the grid's name and the cell named DAY; the focus
      events of four Tab presses; "Next month" pressed through the action
      interface; TYPED set into the date edit through the text interface, and
      the grid's selected cell after it.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def pump(seconds):
    """Lets the bus deliver events for a while."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def fresh(node):
    """Drops what the client library cached, so the next read asks the program."""
    try:
        node.clearCache()
    except Exception:
        pass
    return node


def find_app(name, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        # Asked afresh each time: a program that was busy starting may have
        # missed the first request.
        desktop = fresh(pyatspi.Registry.getDesktop(0))
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name and app.childCount > 0:
                return app
        pump(0.2)
    return None


def walk(node, depth=0):
    yield depth, node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def states(node):
    return ",".join(sorted(pyatspi.stateToString(s) for s in node.getState().getStates()))


def line(*fields):
    print("\t".join(str(f) for f in fields), flush=True)


def labelled_by(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets() > 0:
            return relation.getTarget(0).getRoleName() + " " + relation.getTarget(0).name
    return ""


def dump(app):
    for depth, node in walk(app):
        line("node", depth, node.getRoleName(), node.name, node.description, states(node), labelled_by(node))


def find(root, role, name=None):
    for _, node in walk(root):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=20).stdout.strip()


def calendar(app, day, typed):
    dump(app)
    grid = find(app, "table")
    line("grid", grid.name)
    cell = find(grid, "table cell", day)
    line("cell", cell.name, cell.description, states(cell))

    focused = []

    def on_focus(event):
        if event.detail1 == 1:
            focused.append((event.source.getRoleName(), event.source.name))

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    frame = app.getChildAtIndex(0)
    window = xdotool("search", "--sync", "--name", "^" + frame.name + "$").splitlines()[0]
    xdotool("windowfocus", "--sync", window)
    pump(0.5)
    focused.clear()
    for _ in range(4):
        xdotool("key", "Tab")
        pump(0.4)
    pump(0.5)
    for role, name in focused:
        line("focus", role, name)

    arrow = find(app, "push button", "Next month")
    action = arrow.queryAction()
    line("action", action.getName(0))
    action.doAction(0)
    pump(1.0)
    line("grid", fresh(grid).name)
    cell = find(fresh(grid), "table cell", day)
    line("cell", cell.name, cell.description, states(cell))

    edit = find(app, "entry", "Date")
    edit.queryEditableText().setTextContents(typed)
    pump(1.0)
    text = fresh(edit).queryText()
    line("text", text.getText(0, -1))
    line("grid", fresh(grid).name)
    selection = fresh(grid).querySelection()
    line("selected", selection.nSelectedChildren, selection.getSelectedChild(0).name)
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")


def main():
    command, name = sys.argv[1], sys.argv[2]
    app = find_app(name)
    if app is None:
        line("error", "no application named " + name + " on the accessibility bus")
        return 1
    if command == "dump":
        dump(app)
    elif command == "calendar":
        calendar(app, sys.argv[3], sys.argv[4])
    return 0


if __name__ == "__main__":
    sys.exit(main())
