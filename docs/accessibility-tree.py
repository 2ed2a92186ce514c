#!/usr/bin/python3
"""Prints what a screen reader finds of the running program with the process id PID: every
window and control over AT-SPI, one a line, indented by depth, as
[role] 'name' (description) = value, marked (hidden) where it is not showing.

    docs/accessibility-tree.py PID
    docs/accessibility-tree.py PID --menu

With --menu, the open menu instead: a popup is no child of the application, and a screen
reader meets it by the focus, which the script moves to its first item with the Down key.
"""
import subprocess
import sys

import pyatspi
from gi.repository import GLib


def line(node):
    text = "[%s] %r" % (node.getRoleName(), node.name)
    if node.description:
        text += " (%s)" % node.description
    try:
        text += " = %s" % node.queryValue().currentValue
    except NotImplementedError:
        pass
    if not node.getState().contains(pyatspi.STATE_SHOWING):
        text += " (hidden)"
    return text


def dump(node, depth):
    print("  " * depth + line(node))
    for child in node:
        if child is not None:
            dump(child, depth + 1)


def dump_menu(pid):
    found = []

    def focused(event):
        if event.detail1 and event.source.get_process_id() == pid and not found:
            found.append(event.source.parent)
            pyatspi.Registry.stop()

    def press_down():
        subprocess.run(["xdotool", "key", "Down"], check=True)
        return False

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    GLib.timeout_add(300, press_down)
    GLib.timeout_add_seconds(10, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    if not found:
        print("accessibility-tree: no menu item took the focus", file=sys.stderr)
        return 1
    dump(found[0], 0)
    return 0


def main():
    pid = int(sys.argv[1])
    if sys.argv[2:] == ["--menu"]:
        return dump_menu(pid)
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            dump(application, 0)
            return 0
    print("accessibility-tree: no application with process id %d" % pid, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
