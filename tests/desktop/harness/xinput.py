# SPDX-License-Identifier: GPL-3.0-or-later
"""Keys and clicks as from a real keyboard and mouse: the X server's XTEST
extension, on the server the program itself is a client of (a plain Xvfb,
with or without a window manager). After each injection a round trip to the
server: once it returns, the server has turned the input into events for its
clients, and a client reads its events in order. That is what makes a state
that must stay as it was observable: input sent after the one under test can
only be handled after it.

Keys are named as X names keysyms ("Delete", "KP_End", "plus"), with
"shift+", "ctrl+" and "alt+" before them for held modifiers."""

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

from .waiting import wait_until

MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L"}


class XInput:
    def __init__(self, display_name):
        self.display = xdisplay.Display(display_name)
        if not self.display.has_extension("XTEST"):
            raise RuntimeError(f"{display_name} has no XTEST extension")
        self.root = self.display.screen().root

    def close(self):
        self.display.close()

    def _code(self, name):
        keysym = XK.string_to_keysym(name)
        if keysym == 0 and len(name) == 1:
            keysym = ord(name)
        code = self.display.keysym_to_keycode(keysym)
        if not code:
            raise ValueError(f"no key gives {name!r} here")
        # The keysym on the key's second level needs Shift held.
        shifted = self.display.keycode_to_keysym(code, 0) != keysym
        return code, shifted

    def _fake(self, kind, detail, **where):
        xtest.fake_input(self.display, kind, detail, **where)

    def key_down(self, name):
        self._fake(X.KeyPress, self._code(name)[0])
        self.display.sync()

    def key_up(self, name):
        self._fake(X.KeyRelease, self._code(name)[0])
        self.display.sync()

    def key(self, *names):
        """Presses and releases each key in turn ("Delete", "shift+Tab")."""
        for name in names:
            *modifiers, last = name.split("+") if len(name) > 1 else [name]
            held = [self._code(MODIFIERS[m.lower()])[0] for m in modifiers]
            code, shifted = self._code(last)
            shift = self._code("Shift_L")[0]
            if shifted and shift not in held:
                held.append(shift)
            for c in held:
                self._fake(X.KeyPress, c)
            self._fake(X.KeyPress, code)
            self._fake(X.KeyRelease, code)
            for c in reversed(held):
                self._fake(X.KeyRelease, c)
            self.display.sync()

    def type_text(self, text):
        self.key(*text)

    def move(self, x, y):
        self._fake(X.MotionNotify, 0, x=int(x), y=int(y))
        self.display.sync()

    def click(self, x, y, button=1):
        self._fake(X.MotionNotify, 0, x=int(x), y=int(y))
        self._fake(X.ButtonPress, button)
        self._fake(X.ButtonRelease, button)
        self.display.sync()

    # -- Num Lock: a state of the server's keyboard ----------------------

    def _modifier_of(self, name):
        code = self._code(name)[0]
        for index, codes in enumerate(self.display.get_modifier_mapping()):
            if code in codes:
                return 1 << index
        return 0

    def numlock_is_on(self):
        """Whether Num Lock is locked: the modifier it is mapped to, as the
        server reports the keyboard's state."""
        return bool(self.root.query_pointer().mask & self._modifier_of("Num_Lock"))

    def numlock(self, on):
        if self.numlock_is_on() != on:
            self.key("Num_Lock")
            wait_until(lambda: self.numlock_is_on() == on, "Num Lock")
