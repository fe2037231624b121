# SPDX-License-Identifier: GPL-3.0-or-later
"""The X server's view of the windows: titles, properties, geometry, and what
a window manager says about them through the EWMH and ICCCM properties it
sets (frame extents, stacking, the active window, WM_STATE). Every read is a
round trip to the server, so a wait on one of them is a wait on the server's
state. Works on any X server, Xwayland included."""

from Xlib import X, Xatom, display as xdisplay, error as xerror
from Xlib.protocol import event as xevent

from .waiting import wait_until


class XWindows:
    def __init__(self, display_name):
        self.display = xdisplay.Display(display_name)
        self.root = self.display.screen().root
        self._events = []

    def close(self):
        self.display.close()

    def atom(self, name):
        return self.display.intern_atom(name)

    def _window(self, wid):
        return self.display.create_resource_object("window", wid)

    def property(self, wid, name, kind=X.AnyPropertyType):
        """The value of a property (a list of numbers, or bytes for a text),
        or None when the window does not have it."""
        try:
            reply = self._window(wid).get_full_property(self.atom(name), kind)
        except xerror.BadWindow:
            return None
        if reply is None:
            return None
        return reply.value if isinstance(reply.value, (bytes, str)) else list(reply.value)

    def atom_names(self, wid, name):
        """A property holding atoms, as their names."""
        return [self.display.get_atom_name(a) for a in self.property(wid, name) or []]

    def title(self, wid):
        name = self.property(wid, "_NET_WM_NAME")
        if name is None:
            name = self.property(wid, "WM_NAME")
        if isinstance(name, bytes):
            return name.decode("utf-8", "replace")
        return name

    def _all(self, window):
        try:
            children = window.query_tree().children
        except xerror.BadWindow:
            return
        for child in children:
            yield child
            yield from self._all(child)

    def is_viewable(self, wid):
        try:
            return self._window(wid).get_attributes().map_state == X.IsViewable
        except xerror.BadWindow:
            return False

    def is_override_redirect(self, wid):
        try:
            return bool(self._window(wid).get_attributes().override_redirect)
        except xerror.BadWindow:
            return False

    def windows(self, title, visible=True):
        """Ids of the windows whose title is exactly title (the client
        windows, under a window manager's frames too)."""
        found = []
        for window in self._all(self.root):
            try:
                if self.title(window.id) == title and (not visible or self.is_viewable(window.id)):
                    found.append(window.id)
            except xerror.BadWindow:
                continue
        return found

    def wait_window(self, title):
        return wait_until(lambda: (self.windows(title) or [None])[0], f'the window "{title}"')

    def wait_gone(self, title):
        wait_until(lambda: not self.windows(title), f'"{title}" to close')

    def geometry(self, wid):
        """Left, top, width and height of the window on the screen."""
        window = self._window(wid)
        g = window.get_geometry()
        at = window.translate_coords(self.root, 0, 0)
        return -at.x, -at.y, g.width, g.height

    def frame(self, wid):
        """The window with the frame a window manager puts around it (its
        _NET_FRAME_EXTENTS), or None before the manager has said."""
        extents = self.property(wid, "_NET_FRAME_EXTENTS")
        if not extents:
            return None
        left, right, top, bottom = extents
        x, y, w, h = self.geometry(wid)
        return x - left, y - top, w + left + right, h + top + bottom

    def picture(self, left, top, width, height):
        """What the screen shows in that rectangle, as a pictures.Picture."""
        import numpy
        from .pictures import Picture
        raw = self.root.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF).data
        # 24-bit visuals come as blue, green, red and one unused byte a pixel.
        bgrx = numpy.frombuffer(raw, dtype=numpy.uint8).reshape(height, width, 4)
        return Picture(width, height, bgrx[:, :, 2::-1].copy().tobytes())

    def root_windows(self, name):
        return self.property(self.root.id, name) or []

    def stacking(self):
        """The managed windows, bottom to top."""
        return self.root_windows("_NET_CLIENT_LIST_STACKING")

    def active(self):
        active = self.root_windows("_NET_ACTIVE_WINDOW")
        return active[0] if active and active[0] else None

    def wm_state(self, wid):
        """"Normal", "Iconic" or "Withdrawn", as the window manager set it."""
        state = self.property(wid, "WM_STATE")
        return {0: "Withdrawn", 1: "Normal", 3: "Iconic"}.get(state[0]) if state else None

    def user_time(self, wid):
        """_NET_WM_USER_TIME: the time of the last press the client took in
        that window, kept on its _NET_WM_USER_TIME_WINDOW where it has one
        (Qt moves it there under a window manager that supports it)."""
        holder = self.property(wid, "_NET_WM_USER_TIME_WINDOW")
        value = self.property(holder[0] if holder else wid, "_NET_WM_USER_TIME")
        return value[0] if value else None

    def pointer(self):
        """Where the X server has the pointer, on the root window."""
        reply = self.root.query_pointer()
        return reply.root_x, reply.root_y

    def shows_window_of_at(self, pid, x, y, popup=False):
        """Whether a viewable window of the process covers (x, y); with
        `popup`, one that no window manager frames (override-redirect)."""
        for window in self.windows_of(pid):
            if self.is_viewable(window) and (not popup or self.is_override_redirect(window)):
                left, top, width, height = self.geometry(window)
                if left <= x < left + width and top <= y < top + height:
                    return True
        return False

    def windows_of(self, pid):
        """The client windows of a process (_NET_WM_PID)."""
        found = []
        for window in self._all(self.root):
            try:
                if self.property(window.id, "_NET_WM_PID") == [pid]:
                    found.append(window.id)
            except xerror.BadWindow:
                continue
        return found

    def focus(self):
        """The window that has the X server's keyboard focus (an id), or
        None, or X.PointerRoot."""
        focus = self.display.get_input_focus().focus
        return focus if isinstance(focus, int) else focus.id

    def _pump(self):
        """Takes in the events this connection has been sent so far."""
        while self.display.pending_events():
            self._events.append(self.display.next_event())

    def server_time(self):
        """The X server's time now, from the PropertyNotify of a change to a
        window of this connection's own."""
        if not hasattr(self, "_clock"):
            self._clock = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                                  event_mask=X.PropertyChangeMask)
        self._clock.change_property(self.atom("VELQUIST_CLOCK"), Xatom.INTEGER, 32, [0])
        self.display.sync()
        while True:
            self._pump()
            for event in self._events:
                if event.type == X.PropertyNotify and event.window.id == self._clock.id:
                    self._events = [e for e in self._events if e is not event]
                    return event.time

    def watch_focus(self, wid):
        """From now on, notes when the window gains and loses the X focus."""
        self._window(wid).change_attributes(event_mask=X.FocusChangeMask)
        self.display.sync()
        self._pump()
        self._events = [e for e in self._events if e.type not in (X.FocusIn, X.FocusOut)]

    def wait_focus_back(self, wid):
        """Waits until the watched window, having lost the X focus, has it
        again. A click on a window that a modal window blocks does that: Qt
        asks for the focus for the clicked window, the server gives it, and
        Qt hands it back to the modal window; keys pressed in between reach
        the blocked window, so a case waits for the return before its next
        key."""
        def back():
            self._pump()
            lost = False
            for event in self._events:
                if event.type in (X.FocusIn, X.FocusOut) and event.window.id == wid \
                        and event.mode == X.NotifyNormal:
                    if event.type == X.FocusOut:
                        lost = True
                    elif lost:
                        return True
            return False
        wait_until(back, "the X focus to come back to the modal window")

    def _message(self, wid, name, data):
        message = xevent.ClientMessage(window=self._window(wid), client_type=self.atom(name),
                                       data=(32, (data + [0] * 5)[:5]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask |
                             X.SubstructureNotifyMask)
        self.display.sync()

    def minimise(self, wid):
        """Asks the window manager to iconify the window (ICCCM)."""
        self._message(wid, "WM_CHANGE_STATE", [3])

    def activate(self, wid):
        """Asks the window manager to activate the window, as a pager would."""
        self._message(wid, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0])

    def window_manager_running(self):
        """Whether a window manager has taken the screen: it owns WM_S0
        (ICCCM) and has put up its EWMH check window, which it does once it
        manages the screen."""
        return (self.display.get_selection_owner(self.atom("WM_S0")) != X.NONE
                and bool(self.root_windows("_NET_SUPPORTING_WM_CHECK")))

    def wait_window_manager(self):
        wait_until(self.window_manager_running, "the window manager to take the screen")
