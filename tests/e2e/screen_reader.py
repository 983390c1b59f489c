#!/usr/bin/env python3
"""What a screen reader sees of the running app, through the desktop accessibility bus.

  screen_reader.py buttons        the names of the window's push buttons, one a line
  screen_reader.py focused        the name of the push button that reports focus
  screen_reader.py press NAME     runs the press action of the push button named NAME
  screen_reader.py describe NAME  the description of the push button named NAME
  screen_reader.py menu           the names of the context menu's items, submenus' included
  screen_reader.py ontop          the always-on-top menu item's state: checked or unchecked
  screen_reader.py press-ontop    runs that item's press action
  screen_reader.py events STATE SECS HEARD...
                                  prints "listening", then the objects that gain or lose
                                  STATE (focused, checked), one "name gained|lost" a line,
                                  until every HEARD line has come (exit 0) or SECS seconds
                                  have passed (exit 1)
  screen_reader.py described NAME SECS
                                  waits up to SECS seconds for the description of the push
                                  button named NAME to change; prints "NAME described" then,
                                  and exits 1 when it did not
  screen_reader.py reuse SECS     holds the push button named "first", presses "Swap" and
                                  waits up to SECS seconds for a push button named "second";
                                  prints both paths, and exits 1 when "second" has first's
                                  path, or the object held for "first" now reads "second"
Exits 2 when the app is not on the bus.
"""
import sys
import threading
import time

import pyatspi


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name and "hexatint" in a.name.lower():
            return a
    sys.exit(2)


def find(role):
    found = []

    def walk(node, depth):
        if node is None or depth > 6:
            return
        if node.getRole() == role:
            found.append(node)
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), depth + 1)

    walk(app(), 0)
    return found


def buttons():
    return find(pyatspi.ROLE_PUSH_BUTTON)


# The always-on-top item's names, in the app's languages.
ONTOP_NAMES = ("Always on top", "常に手前に表示(S)")


def ontop():
    for item in find(pyatspi.ROLE_MENU_ITEM):
        if item.name in ONTOP_NAMES:
            return item
    sys.exit(3)


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def named(name):
    for b in buttons():
        if b.name == name:
            return b
    return None


def reuse(seconds):
    first = named("first")
    if first is None:
        sys.exit(1)
    old_path = first.path
    press(named("Swap"))
    deadline = time.monotonic() + seconds
    second = named("second")
    while second is None and time.monotonic() < deadline:
        time.sleep(0.1)
        second = named("second")
    if second is None:
        print("no push button named second appeared")
        sys.exit(1)
    print("first", old_path)
    print("second", second.path)
    first.clear_cache()  # read it from the app again, not from the client's cache
    try:
        held = first.name
    except Exception:  # gone from the bus: what a freed control's object should be
        held = None
    print("held", held)
    sys.exit(1 if second.path == old_path or held == "second" else 0)


def main():
    command = sys.argv[1]
    if command == "buttons":
        for b in buttons():
            print(b.name)
    elif command == "focused":
        for b in buttons():
            if b.getState().contains(pyatspi.STATE_FOCUSED):
                print(b.name)
    elif command == "press":
        for b in buttons():
            if b.name == sys.argv[2]:
                press(b)
                return
        sys.exit(1)
    elif command == "describe":
        for b in buttons():
            if b.name == sys.argv[2]:
                print(b.description)
                return
        sys.exit(1)
    elif command == "described":
        heard = []

        def heard_description(event):
            if event.source is not None and event.source.name == sys.argv[2] and not heard:
                heard.append(True)
                print(event.source.name, "described", flush=True)
                pyatspi.Registry.stop()

        pyatspi.Registry.registerEventListener(heard_description, "object:property-change:accessible-description")
        deadline = threading.Timer(float(sys.argv[3]), pyatspi.Registry.stop)
        deadline.start()
        print("listening", flush=True)
        pyatspi.Registry.start()
        deadline.cancel()
        sys.exit(0 if heard else 1)
    elif command == "menu":
        for item in find(pyatspi.ROLE_MENU_ITEM):
            print(item.name)
    elif command == "ontop":
        states = ontop().getState()
        print("checked" if states.contains(pyatspi.STATE_CHECKED) else "unchecked")
    elif command == "reuse":
        reuse(float(sys.argv[2]))
    elif command == "press-ontop":
        press(ontop())
    elif command == "events":
        awaited = set(sys.argv[4:])
        result = {"code": 1}

        def heard(event):
            if event.source is None:
                return
            line = "%s %s" % (event.source.name, "gained" if event.detail1 == 1 else "lost")
            print(line, flush=True)
            awaited.discard(line)
            if not awaited:
                result["code"] = 0
                pyatspi.Registry.stop()

        pyatspi.Registry.registerEventListener(heard, "object:state-changed:" + sys.argv[2])
        deadline = threading.Timer(float(sys.argv[3]), pyatspi.Registry.stop)
        deadline.daemon = True
        deadline.start()
        print("listening", flush=True)
        pyatspi.Registry.start()
        deadline.cancel()
        sys.exit(result["code"])


if __name__ == "__main__":
    main()
