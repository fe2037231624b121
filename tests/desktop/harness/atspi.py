# SPDX-License-Identifier: GPL-3.0-or-later
"""What the program shows, read through its accessibility interface (AT-SPI,
Debian's python3-pyatspi, importable only from /usr/bin/python3): its
windows, controls, texts, caret, selection and states. Nothing is compiled
into the program for this; every read asks the program afresh.

Controls are found by accessible name: an edit box is named after the label
beside it, a button or radio button by its text; `within` names the group
box or window to look in, and `role` is AT-SPI's classic word for it ("text",
"push button", "radio button", "menu item", "label", "dialog", "frame")."""

from .waiting import HarnessError, wait_until

_pyatspi = None


def pyatspi():
    """The module, imported once the buses' addresses are in the environment."""
    global _pyatspi
    if _pyatspi is None:
        import pyatspi as module
        _pyatspi = module
    return _pyatspi


class Application:
    """The program's application object on the accessibility bus."""

    def __init__(self, pid):
        self.pid = pid
        self._app = None
        self._found = {}

    def find(self):
        """The application object once the program has registered, or None."""
        if self._app is not None:
            return self._app
        atspi = pyatspi()
        desktop = atspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                # Under GNOME's platform theme GTK registers the process as
                # an application of its own, without windows, and may do so
                # before Qt does: only Qt's holds the program's windows.
                if (app is not None and app.get_process_id() == self.pid
                        and app.get_toolkit_name() == "Qt"):
                    # The program changes under our eyes: read, never cache.
                    app.set_cache_mask(atspi.Atspi.Cache.NONE)
                    self._app = app
                    return app
            except Exception:
                continue
        return None

    def frames(self):
        """The program's top-level windows (frames and dialogs)."""
        app = self.find()
        if app is None:
            return []
        return [c for c in (app.getChildAtIndex(i) for i in range(app.childCount))
                if c is not None]

    def frame(self, title):
        return next((f for f in self.frames() if f.name == title), None)

    def wait_frame(self, title):
        return wait_until(lambda: self.frame(title), f'the window "{title}" on AT-SPI')

    def wait_frame_gone(self, title):
        wait_until(lambda: self.frame(title) is None, f'the window "{title}" to close')

    @staticmethod
    def walk(acc):
        yield acc
        try:
            count = acc.childCount
        except Exception:
            return
        for i in range(count):
            child = acc.getChildAtIndex(i)
            if child is not None:
                yield from Application.walk(child)

    def controls(self, name, within=None, role=None):
        roots = self.frames()
        if within is not None:
            roots = [a for r in roots for a in self.walk(r) if a.name == within]
        found = []
        for root in roots:
            for acc in self.walk(root):
                if acc.name == name and (role is None or has_role(acc, role)) \
                        and acc not in found:
                    found.append(acc)
        return found

    def control(self, name, within=None, role=None):
        """The one control of that name; kept, since controls live as long as
        their window."""
        key = (name, within, role)
        if key not in self._found:
            found = self.controls(name, within, role)
            if len(found) != 1:
                raise HarnessError(f'{len(found)} controls named "{name}" in {within!r} ({role})')
            self._found[key] = found[0]
        return self._found[key]

    def wait_control(self, name, within=None, role=None):
        return wait_until(lambda: (self.controls(name, within, role) or [None])[0],
                          f'the control "{name}"')

    def focused(self):
        """The control that has the keyboard focus, or None."""
        for root in self.frames():
            for acc in self.walk(root):
                if acc is not root and is_focused(acc):
                    return acc
        return None

    def texts(self, frame, role):
        """The names of a window's controls of that role, in order."""
        return [a.name for a in self.walk(frame) if has_role(a, role) and a.name]


def has_role(acc, role):
    """Compares the role itself, not its name: newer AT-SPI names a push
    button "button"."""
    return acc.getRole() == getattr(pyatspi(), "ROLE_" + role.upper().replace(" ", "_"))


def text(acc):
    return acc.queryText().getText(0, -1)


def caret(acc):
    return acc.queryText().caretOffset


def selection(acc):
    """The selected part of an edit box's text, "" when none."""
    t = acc.queryText()
    if t.getNSelections() == 0:
        return ""
    start, end = t.getSelection(0)
    return t.getText(start, end)


def set_text(acc, value):
    """Puts a text into an edit box as an assistive tool does, without a
    key: for a case's starting point, where keys would go through an input
    method that may hand them back out of order."""
    acc.queryEditableText().setTextContents(value)


def select_all(acc):
    """Selects an edit box's whole text, as an assistive tool does."""
    t = acc.queryText()
    if t.getNSelections() > 0:
        t.setSelection(0, 0, t.characterCount)
    else:
        t.addSelection(0, t.characterCount)


def _has_state(acc, state):
    return acc.getState().contains(getattr(pyatspi(), "STATE_" + state))


def is_checked(acc):
    return _has_state(acc, "CHECKED")


def is_focused(acc):
    return _has_state(acc, "FOCUSED")


def is_enabled(acc):
    return _has_state(acc, "ENABLED")


def is_showing(acc):
    return _has_state(acc, "SHOWING")


def is_active(acc):
    return _has_state(acc, "ACTIVE")


def extents(acc):
    """Left, top, width, height: on the screen under X11; on Wayland, where a
    client does not know where its window is, within the window's client
    area."""
    box = acc.queryComponent().getExtents(pyatspi().DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height
