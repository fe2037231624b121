# SPDX-License-Identifier: GPL-3.0-or-later
"""What a Wayland client and its compositor said to each other, read from the
client's WAYLAND_DEBUG=client output: its windows (surfaces with their
titles, parents, minimised requests) and where the compositor says the
pointer is over them. libwayland 1.21 (Debian 12) writes objects as
wl_pointer@3, 1.23 (Debian 13) as wl_pointer#3 and may put the event queue's
name before the message; both are read."""

import re

_LINE = re.compile(r"^\[\s*[\d.]+\]\s*(?:\{[^}]*\}\s*)?(->)?\s*(\w+)[@#](\d+)\.(\w+)\((.*)\)\s*$")
_OBJECT = re.compile(r"(?:new id )?(\w+)[@#](\d+)|nil")
_STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')


def messages(text):
    """(request?, interface, id, message, arguments text) for each line."""
    for line in text.splitlines():
        m = _LINE.match(line)
        if m:
            yield bool(m.group(1)), m.group(2), int(m.group(3)), m.group(4), m.group(5)


def _objects(arguments):
    return [(m.group(1), int(m.group(2))) if m.group(1) else None
            for m in _OBJECT.finditer(arguments)]


def _numbers(arguments):
    return [float(v) for v in re.findall(r"(?<![@#\w])-?\d+(?:\.\d+)?", arguments)]


class Windows:
    """The client's toplevel windows as its log shows them, followed line by
    line (object ids are reused once destroyed)."""

    def __init__(self):
        self.xdg_surface = {}    # xdg_surface id -> wl_surface id
        self.toplevel = {}       # xdg_toplevel id -> wl_surface id
        self.title = {}          # wl_surface id -> title of its toplevel
        self.parent_requests = {}  # wl_surface id -> every set_parent argument sent
        self.minimised = []      # titles, in the order set_minimized was sent

    def feed(self, request, interface, oid, message, arguments):
        if interface == "xdg_wm_base" and message == "get_xdg_surface":
            objects = _objects(arguments)
            self.xdg_surface[objects[0][1]] = objects[1][1]
        elif interface == "xdg_surface" and message == "get_toplevel":
            self.toplevel[_objects(arguments)[0][1]] = self.xdg_surface.get(oid)
        elif interface == "xdg_toplevel" and message == "set_title":
            m = _STRING.search(arguments)
            surface = self.toplevel.get(oid)
            if m and surface is not None:
                self.title[surface] = m.group(1)
        elif interface == "xdg_toplevel" and message == "set_parent":
            # Sent before the title, so kept by surface.
            self.parent_requests.setdefault(self.toplevel.get(oid), []).append(arguments.strip())
        elif interface == "xdg_toplevel" and message == "set_minimized":
            self.minimised.append(self.title.get(self.toplevel.get(oid)))
        elif interface == "xdg_toplevel" and message == "destroy" and request:
            surface = self.toplevel.pop(oid, None)
            self.title.pop(surface, None)
            self.parent_requests.pop(surface, None)

    @property
    def parents(self):
        """Title -> every set_parent argument sent for the window now open
        with that title ("nil" for none)."""
        return {self.title.get(s): p for s, p in self.parent_requests.items() if s in self.title}


def windows(text):
    w = Windows()
    for message in messages(text):
        w.feed(*message)
    return w


def pointer_updates(text, start):
    """The pointer updates the compositor sent after byte `start` of the log,
    each a list of (message, title or None, surface x, surface y) closed by
    wl_pointer.frame, with the titles as they stood then."""
    w = Windows()
    updates, current, entered = [], [], None
    position = 0
    for line in text.splitlines(keepends=True):
        position += len(line)
        for request, interface, oid, message, arguments in messages(line):
            w.feed(request, interface, oid, message, arguments)
            if interface != "wl_pointer" or position <= start:
                if interface == "wl_pointer" and message == "enter":
                    entered = _objects(arguments)[0][1]
                elif interface == "wl_pointer" and message == "leave":
                    entered = None
                continue
            if message == "enter":
                entered = _objects(arguments)[0][1]
                sx, sy = _numbers(arguments.split(",", 2)[2])[:2]
                current.append(("enter", w.title.get(entered, "?"), sx, sy))
            elif message == "motion":
                _, sx, sy = _numbers(arguments)[:3]
                current.append(("motion", w.title.get(entered, "?"), sx, sy))
            elif message == "leave":
                current.append(("leave", w.title.get(entered, "?"), None, None))
                entered = None
            elif message == "button":
                state = _numbers(arguments)[-1]
                current.append(("press" if state else "release", w.title.get(entered, "?"),
                                None, None))
            elif message == "frame":
                updates.append(current)
                current = []
    return updates


def keyboard_focus(text):
    """The title of the window that mutter last gave the keyboard focus to
    (wl_keyboard.enter), or None when it has taken it away since."""
    w = Windows()
    focused = None
    for request, interface, oid, message, arguments in messages(text):
        w.feed(request, interface, oid, message, arguments)
        if interface == "wl_keyboard" and message == "enter":
            focused = _objects(arguments)[0][1]
        elif interface == "wl_keyboard" and message == "leave":
            focused = None
    return w.title.get(focused) if focused is not None else None
