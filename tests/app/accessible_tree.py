#!/usr/bin/env python3
"""Reads what one running program shows through the accessibility bus.

Usage: accessible_tree.py PID
       accessible_tree.py PID --choose NAME

The first form prints one line per object on screen, tab-separated: role, name, then its screen
rectangle as x, y, width and height. Objects that are not showing are left out with everything
below them; so are popup menus, which Qt keeps out of the tree.

The second form walks the program's open menu with the Down key, as a user would, until the entry
NAME has the focus, and prints that entry's line. It presses the key again only once the focus has
moved (or nothing happened for a while), and gives up after a minute.

Exits with 1 when the program is not on the bus or the entry is not reached, and with 2 when
pyatspi is missing.
"""
import subprocess
import sys
import time

try:
    import pyatspi
except ImportError:
    sys.exit(2)


def rectangle(node):
    try:
        return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except Exception:
        return (-1, -1, -1, -1)


def walk(node, lines, depth):
    # Objects can disappear while they are read; what is gone is simply not printed.
    try:
        if depth > 0 and not node.getState().contains(pyatspi.STATE_SHOWING):
            return
        lines.append(line(node))
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None and depth < 60:
                walk(child, lines, depth + 1)
    except Exception:
        pass


def line(node):
    x, y, width, height = rectangle(node)
    name = (node.name or "").replace("\t", " ").replace("\n", " ")
    return "\t".join([node.getRoleName(), name, str(x), str(y), str(width), str(height)])


def choose(pid, wanted):
    from gi.repository import GLib

    chosen = []
    # Each press of Down waits for the focus it moves before the next one: on a loaded machine
    # the menu may open, and its focus events come, long after the press. A press that moves
    # nothing (the menu is not open yet) is repeated after a while.
    state = {"start": time.monotonic(), "pressed": None, "moves": 0}

    def on_focus(event):
        try:
            if not event.detail1 or event.source.get_process_id() != pid:
                return
            state["pressed"] = None
            state["moves"] += 1
            if event.source.name == wanted:
                chosen.append(line(event.source))
                pyatspi.Registry.stop()
        except Exception:
            pass

    def press():
        now = time.monotonic()
        # Twice round any menu of the program without reaching it, or nothing for a minute.
        if chosen or state["moves"] > 40 or now - state["start"] > 60:
            pyatspi.Registry.stop()
            return False
        if state["pressed"] is None or now - state["pressed"] > 3:
            state["pressed"] = now
            subprocess.run(["xdotool", "key", "Down"], check=False)
        return True

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(100, press)
    pyatspi.Registry.start()
    if not chosen:
        return 1
    print(chosen[0])
    return 0


def main():
    pid = int(sys.argv[1])
    if len(sys.argv) == 4 and sys.argv[2] == "--choose":
        return choose(pid, sys.argv[3])
    for application in pyatspi.Registry.getDesktop(0):
        try:
            if application is None or application.get_process_id() != pid:
                continue
        except Exception:
            continue
        lines = []
        walk(application, lines, 0)
        print("\n".join(lines))
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
