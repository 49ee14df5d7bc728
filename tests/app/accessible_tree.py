#!/usr/bin/env python3
"""Reads what one running program shows through the accessibility bus.

Usage: accessible_tree.py PID
       accessible_tree.py PID --choose NAME

The first form prints one line per object on screen, tab-separated: role, name, then its screen
rectangle as x, y, width and height. Objects that are not showing are left out with everything
below them; so are popup menus, which Qt keeps out of the tree.

The second form walks the program's open menu with the Down key, as a user would, until the entry
NAME has the focus, and prints that entry's line.

Exits with 1 when the program is not on the bus or the entry is not reached, and with 2 when
pyatspi is missing.
"""
import subprocess
import sys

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
    presses = [0]

    def on_focus(event):
        try:
            if event.detail1 and event.source.get_process_id() == pid and event.source.name == wanted:
                chosen.append(line(event.source))
                pyatspi.Registry.stop()
        except Exception:
            pass

    def press():
        if chosen or presses[0] >= 20:
            pyatspi.Registry.stop()
            return False
        presses[0] += 1
        subprocess.run(["xdotool", "key", "Down"], check=False)
        return True

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(500, press)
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
