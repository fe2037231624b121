# SPDX-License-Identifier: GPL-3.0-or-later
"""A desktop session for the program: the process's buses, a display server
(an Xvfb of its own, with or without a window manager, or a headless mutter:
see mutter.py), a HOME of its own, and the program, restarted between cases
that need a fresh window while the rest lives on."""

import os

from . import atspi, buses
from .processes import Processes
from .program import Program
from .waiting import HarnessError, wait_for, wait_until
from .xinput import XInput
from .xserver import load_resources, start_xvfb
from .xwindows import XWindows


class Session:
    """What every kind of session has: its folder and environment, the
    program, and the program's accessible view."""

    platform = "xcb"

    def __init__(self, program, *, env=None, home_files=None):
        self.program_path = program
        self.buses = buses.shared()
        self.processes = Processes()
        self.env = dict(self.buses.env)
        self.env["HOME"] = os.path.join(self.processes.folder, "home")
        os.makedirs(self.env["HOME"])
        for relative, content in (home_files or {}).items():
            path = os.path.join(self.env["HOME"], relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(content)
        self.env.update(env or {})
        self.program = None

    # -- the session's life --------------------------------------------

    def start(self):
        try:
            self.start_display()
            self.start_program()
        except BaseException:
            self.stop()
            raise
        return self

    def start_display(self):
        raise NotImplementedError

    def stop(self, keep_logs=False):
        if self.program is not None and self.program.running():
            self.program.stop()
        self.program = None
        self.processes.stop_all(keep_logs)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    # -- the program -------------------------------------------------------

    def program_env(self, extra_env=None):
        env = dict(self.env)
        # No platform: the program's own choice, as a desktop session starts it.
        if self.platform is None:
            env.pop("QT_QPA_PLATFORM", None)
        else:
            env["QT_QPA_PLATFORM"] = self.platform
        env.update(extra_env or {})
        return env

    def start_program(self, extra_env=None, args=()):
        self.program = Program(self.processes, self.program_path,
                               self.program_env(extra_env), args)
        self.program.wait_ready()
        return self.program

    def restart_program(self, extra_env=None):
        """A fresh program on the same display and buses: the cheapest way
        back to the windows' opening state."""
        if self.program is not None:
            self.program.stop()
        return self.start_program(extra_env)

    def wait_program_end(self):
        code = self.program.wait_end()
        return code

    # -- what it shows (AT-SPI) --------------------------------------------

    @property
    def app(self):
        return self.program.app

    def frame(self, title):
        return self.app.frame(title)

    def wait_frame(self, title):
        return self.app.wait_frame(title)

    def control(self, name, within=None, role=None):
        return self.app.control(name, within, role)

    def controls(self, name, within=None, role=None):
        return self.app.controls(name, within, role)

    def focused(self):
        return self.app.focused()

    text = staticmethod(atspi.text)
    set_text = staticmethod(atspi.set_text)
    select_all = staticmethod(atspi.select_all)
    caret = staticmethod(atspi.caret)
    selection = staticmethod(atspi.selection)
    is_checked = staticmethod(atspi.is_checked)
    is_focused = staticmethod(atspi.is_focused)
    is_enabled = staticmethod(atspi.is_enabled)
    is_active = staticmethod(atspi.is_active)
    extents = staticmethod(atspi.extents)
    has_role = staticmethod(atspi.has_role)

    # -- input, as the session's route takes it -----------------------------

    def key(self, *names):
        raise NotImplementedError

    def type_text(self, text):
        self.key(*text)

    def click(self, x, y, button=1):
        raise NotImplementedError

    def control_centre(self, acc):
        x, y, w, h = self.extents(acc)
        return x + w // 2, y + h // 2

    def click_control(self, acc):
        self.click(*self.control_centre(acc))

    def focus_control(self, acc):
        """Clicks a control and waits until it has the keyboard focus: keys
        go where the display server has put the focus, which a window
        manager may do only after the click."""
        self.click_control(acc)
        wait_until(lambda: atspi.is_focused(acc), f'the focus on "{acc.name}"')

    def open_menu_item(self, menu_name, item):
        """Chooses an item of a menu of the menu bar with two clicks (both
        named as AT-SPI names them), the second once
        the menu is up: its items are on the AT-SPI bus before it shows. The
        window is made active first, with a click on its empty lower right
        corner, and counted active by the window manager too: a window
        manager that activates it on the click on the menu would close the
        menu that click opened."""
        menu = self.control(menu_name, role="menu item")
        frame = menu
        while frame is not None and not atspi.has_role(frame, "frame"):
            frame = frame.parent
        if frame is not None:
            if not atspi.is_active(frame):
                x, y, w, h = self.extents(frame)
                self.click(x + w - 20, y + h - 20)
                wait_until(lambda: atspi.is_active(frame), f'"{frame.name}" active')
            self.wait_window_manager_active(frame.name)
        self.click_control(menu)
        acc = self.app.wait_control(item, role="menu item")
        wait_until(lambda: atspi.is_showing(acc), f'the menu item "{item}" shown')
        self.wait_shown_at(*self.control_centre(acc))
        self.click_control(acc)

    def wait_window_manager_active(self, title):
        """Returns once the window manager, where the session has one that
        this process can ask, counts the window active too."""

    def wait_shown_at(self, x, y):
        """Returns once the display server shows the program's window there."""

class XSession(Session):
    """An Xvfb of the session's own (through scripts/lib/with-xvfb), with the
    X resources given loaded, and a window manager when one is named (a
    command that lives as long as the session). Input goes through XTEST
    into that server, with a round trip after each injection."""

    def __init__(self, program, *, window_manager=None, screen="1024x768x24", dpi=None,
                 resources=None, env=None, home_files=None):
        super().__init__(program, env=env, home_files=home_files)
        self.window_manager = window_manager
        self.screen, self.dpi, self.resources = screen, dpi, resources
        self.input = self.x = None

    def start_display(self):
        self.env["DISPLAY"] = start_xvfb(self.processes, self.env, screen=self.screen,
                                         dpi=self.dpi)
        self.input = XInput(self.env["DISPLAY"])
        self.x = XWindows(self.env["DISPLAY"])
        if self.resources:
            load_resources(self.env, self.resources)
        if self.window_manager:
            self.processes.start("window-manager", list(self.window_manager), self.env)
            try:
                self.x.wait_window_manager()
            except HarnessError as error:
                raise HarnessError(f"{error}\n{self.processes.log('window-manager')}") from None

    def stop(self, keep_logs=False):
        for connection in (self.input, self.x):
            if connection is not None:
                connection.close()
        self.input = self.x = None
        super().stop(keep_logs)

    def key(self, *names):
        self.input.key(*names)

    def click(self, x, y, button=1):
        self.input.click(x, y, button)

    def numlock(self, on):
        self.input.numlock(on)

    def wait_window_manager_active(self, title):
        """The program may count its window active before the window manager
        has read the same focus change; until then KWin still catches a
        click on the window with the grab it keeps on inactive windows and
        activates the window anew, which can close the menu the click opens."""
        if self.window_manager:
            wid = self.x.wait_window(title)
            wait_for(self.x.active, wid, f'"{title}" active for the window manager')

    def wait_shown_at(self, x, y):
        """The X server shows a menu of the program's (a popup, which no
        window manager frames) over (x, y), so that a click there reaches it."""
        wait_until(lambda: self.x.shows_window_of_at(self.program.pid, x, y, popup=True),
                   f"the menu shown at ({x}, {y})")

    def sync_program(self):
        """Returns once the program has taken in all the input sent so far.
        A Shift press follows it, and the program has read that press when
        its _NET_WM_USER_TIME reaches the press's time; Qt sets the property
        while it reads the press from the X server and hands the events read
        with it (the earlier input included) to its windows before it next
        looks at anything else, an AT-SPI question included. Shift alone
        changes nothing in the program. The press goes where the X server
        has the focus, which must first be on one of the program's windows
        (a click may have moved it there only now)."""
        pid = self.program.pid
        wait_until(lambda: self.x.focus() in self.x.windows_of(pid),
                   "the keyboard focus on one of the program's windows")

        def newest():
            times = [self.x.user_time(w) for w in self.x.windows_of(pid)]
            return max([t for t in times if t is not None], default=0)
        before = newest()
        start = self.x.server_time()
        while start <= before:
            start = self.x.server_time()
        self.input.key("Shift_L")
        wait_until(lambda: newest() >= start, "the program to read the input sent")

    def screenshot(self, path):
        import subprocess
        subprocess.run(["import", "-window", "root", path], env=self.env, check=False)

    def minimise_with_main_window(self, box, main, title):
        """A window manager that lets the user minimise a modal box: the box
        takes the main window along, and activating the main window brings
        both back, the box on top and active; Esc then closes it.

        The box is minimised only once the program itself counts it active.
        The window manager may have made it active well before the program
        has read the focus leaving the main window, and Qt answers that
        focus-out (the main window being blocked) by asking for the box's
        activation: a request that reached the window manager after the
        minimise would bring both windows straight back."""
        x = self.x
        wait_for(lambda: self.is_active(self.frame(title)), True,
                 "the box active in the program")
        x.minimise(box)
        wait_for(lambda: (x.wm_state(box), x.wm_state(main)), ("Iconic", "Iconic"),
                 "box and main window after minimising the box")
        x.activate(main)
        wait_for(lambda: (x.wm_state(box), x.wm_state(main)), ("Normal", "Normal"),
                 "box and main window after activating the main window")
        wait_for(lambda: x.stacking()[-1:], [box], "the top window")
        wait_for(x.active, box, "the active window")
        self.key("Escape")
        x.wait_gone(title)
