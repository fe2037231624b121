# SPDX-License-Identifier: GPL-3.0-or-later
"""The program under GNOME's compositor (a headless mutter), judged by what
mutter shows: its pictures, where its pointer finds the program's windows
(the program's WAYLAND_DEBUG log says which surface the pointer entered,
and where within it), and the windows' states through AT-SPI.

As a GNOME session starts it (XDG_SESSION_TYPE=wayland,
XDG_CURRENT_DESKTOP=GNOME, no QT_QPA_PLATFORM), the program comes up through
Xwayland, and each of its windows, opened and closed with its keys:
- wears mutter's own frame, which offers no maximise button and a minimise
  button only where the window has one (the main and formula windows);
- lies where the program puts it: the windows centred on the screen by
  their outer sizes, a message box on the main window;
- keeps its outer size where mutter's frame leaves the layout its room, and
  grows by the difference where it does not: About's text is whole;
- and mutter's log has no complaint about a window's geometry.

On Wayland, where a user asks for it (QT_QPA_PLATFORM=wayland):
- the main window shows at its outer size;
- a message box and the About window are given a parent (set_parent) and
  stay above the main window after a click on it, keeping the focus, so that
  Esc still closes them;
- a box minimised with the button Qt draws on it is there again, focused,
  after a click on the main window (mutter 48 keeps it; mutter 43 takes it
  away);
- "查看运算公式" on the open formula window lying behind the main window
  brings it to the front.
Where the program does not do so on mutter today, the case is marked as an
expected failure, saying what happens instead: it turns into an unexpected
success, which fails the run, once the program does.
Through Xwayland (QT_QPA_PLATFORM=xcb): the main window is mapped and Esc
ends the program with 0.

A click on the program's windows is known to be handled by mutter once the
program has been sent the release, or, where the click may reach no client
(mutters after 43 keep it from a window a modal one blocks), once the pointer
moved after it has been reported over a window: mutter handles input in
order.

Each case starts from a fresh program on the same compositor."""

import shutil
import unittest

from harness import SessionCase, main, mutter, wait_for, wait_until
from harness.pictures import changed_box
import main_window as mw

import program_tables
from program_windows import (ABOUT_ITEM, ABOUT_TITLE, FORMULAS_ITEM, FORMULA_TITLE,
                             HELP_MENU, MESSAGE_CAPTION)

MAIN_OUTER = program_tables.outer_size("MainWindow")
# The buttons Qt's own frame draws, counted from its right edge: minimise
# is the third, its centre 63 pixels in and 15 down.
MINIMISE_BUTTON = (63, 15)


# mutter's version: what the program meets differs between mutter 43 and
# the mutters after it (which know a Wayland dialog's modality).
MUTTER = mutter.version() if shutil.which("mutter") else (0,)


def fault_before(major, what):
    """Marks a case as an expected failure on mutters before `major`, where
    the program does `what` instead; past it, the case must pass."""
    def mark(case):
        case.fault = f"on mutter before {major}: {what}"
        return unittest.expectedFailure(case) if MUTTER < (major,) else case
    return mark


class OnWayland(SessionCase):
    fresh_program = True

    @classmethod
    def make_session(cls):
        from harness import case
        return mutter.MutterSession(case.PROGRAM, platform="wayland")

    def setUp(self):
        super().setUp()
        s = self.session
        main_frame = s.frame(mw.TITLE)
        wait_for(lambda: s.is_active(main_frame), True, "the main window active")
        self.main_picture = s.picture()
        left, top, width, height = changed_box(s.background, self.main_picture)
        self.main = (left, top, width, height)
        # Qt's frame: the same width on the left, right and bottom, the
        # title bar on top; AT-SPI gives the client area's size.
        _, _, client_width, client_height = s.extents(main_frame)
        self.side = (width - client_width) // 2
        self.title_bar = height - client_height - self.side
        self.client = (left + self.side, top + self.title_bar)

    def click_in_main(self, identifier):
        """A click on a control of the main window; on Wayland its accessible
        place is counted from the window's client area."""
        x, y = self.session.control_centre(mw.find(self.session, identifier))
        self.session.click_and_wait(self.client[0] + x, self.client[1] + y)

    def open_help_item(self, downs):
        """The menu "帮助" opened with a click, an item chosen by keys."""
        x, y = self.session.control_centre(self.session.control(HELP_MENU, role="menu item"))
        self.session.click_and_wait(self.client[0] + x, self.client[1] + y)
        self.session.key(*(["Down"] * downs), "Return")

    def shown(self, title, before):
        """Waits for the program's window of that title to be active, then
        finds where mutter shows it: its outer rectangle."""
        s = self.session
        frame = s.wait_frame(title)
        wait_for(lambda: s.is_active(frame), True, f'"{title}" active')
        _, _, width, height = s.extents(frame)
        size = (width + 2 * self.side, height + self.title_bar + self.side)
        self.shown_picture = s.picture()
        left, top = s.find_window(title, before, self.shown_picture, size)
        return (left, top, *size)

    def spot_outside(self, inner):
        """A point of the main window that no part of the inner one covers."""
        l, t, w, h = self.main
        il, it, iw, ih = inner
        for x, y in ((l + 20, t + h - 20), (l + w - 20, t + h - 20), (l + 20, t + 80),
                     (l + w - 20, t + 80)):
            if not (il <= x < il + iw and it <= y < it + ih):
                return x, y
        raise AssertionError(f"{inner} covers {self.main}")

    def test_the_main_window_shows_at_its_outer_size(self):
        self.assertEqual(self.main[2:], MAIN_OUTER)

    def open_message(self):
        self.click_in_main("圆计算")

    def open_about(self):
        self.open_help_item(2)

    def box_and_click(self, open_box, title):
        """Opens a box, checks its parent, clicks the main window beside it,
        and shows with the pointer that the box is still on top at its
        centre (which mutter can say only once it has dealt with the
        click)."""
        s = self.session
        open_box()
        box = self.shown(title, self.main_picture)
        parents = s.windows().parents.get(title, [])
        self.assertTrue(parents and all(p != "nil" for p in parents),
                        f"set_parent sent for the box: {parents}")
        s.click(*self.spot_outside(box))
        s.pointer_onto(box[0] + box[2] // 2, box[1] + box[3] // 2, title)

    def keeps_the_focus(self, open_box, title):
        s = self.session
        self.box_and_click(open_box, title)
        self.assertEqual(s.keyboard_focus(), title, "the keyboard focus after the click")
        # Esc closes the box, and the main window stays (an Esc reaching it
        # would end the program) and takes input.
        s.key("Escape")
        s.app.wait_frame_gone(title)
        diameter = mw.find(s, "圆直径编辑框")
        self.click_in_main("圆直径编辑框")
        wait_for(lambda: s.is_focused(diameter), True, "the diameter box focused")
        s.type_text("3")
        wait_for(lambda: s.text(diameter), "3", "typing into the main window afterwards")

    def test_a_message_box_has_a_parent_and_stays_above_the_main_window_after_a_click(self):
        self.box_and_click(self.open_message, MESSAGE_CAPTION)

    def test_about_has_a_parent_and_stays_above_the_main_window_after_a_click(self):
        self.box_and_click(self.open_about, ABOUT_TITLE)

    FOCUS_LOST = ("mutter gives the clicked main window the keyboard focus (nothing tells it "
                  "that the box is modal), the program does not give it back, and Esc reaches "
                  "the blocked main window")

    @fault_before(44, FOCUS_LOST)
    def test_a_message_box_keeps_the_focus_after_a_click_on_the_main_window(self):
        self.keeps_the_focus(self.open_message, MESSAGE_CAPTION)

    @fault_before(44, FOCUS_LOST)
    def test_about_keeps_the_focus_after_a_click_on_the_main_window(self):
        self.keeps_the_focus(self.open_about, ABOUT_TITLE)

    @fault_before(44, "mutter takes the minimised box from the screen and does not bring it "
                      "back when the main window is clicked, nor does the program; Esc reaches "
                      "nothing, and the blocked main window is alone on the screen")
    def test_a_minimised_message_box_is_there_again_after_a_click_on_the_main_window(self):
        # mutter 48 keeps a modal box on the screen when it asks to be
        # minimised; mutter 43 takes it away. Either way a click on the
        # main window must leave the box up and focused, so that Esc closes
        # it.
        s = self.session
        self.open_message()
        box = self.shown(MESSAGE_CAPTION, self.main_picture)
        s.click(box[0] + box[2] - MINIMISE_BUTTON[0], box[1] + MINIMISE_BUTTON[1])
        wait_until(lambda: MESSAGE_CAPTION in s.windows().minimised, "set_minimized for the box")
        s.click(*self.spot_outside(box))
        # Where mutter 43 took the box away, nothing of it comes: the bound
        # is short, since that is the known failure.
        s.pointer_onto(box[0] + box[2] // 2, box[1] + box[3] // 2, MESSAGE_CAPTION, timeout=10)
        self.assertEqual(s.keyboard_focus(), MESSAGE_CAPTION, "the keyboard focus")
        s.key("Escape")
        s.app.wait_frame_gone(MESSAGE_CAPTION)

    # On mutter 43 and 48 alike, after 查看运算公式 the program asks mutter
    # (xdg-activation) to activate the main window, not the formula window,
    # which stays behind.
    @unittest.expectedFailure
    def test_formula_window_behind_the_main_window_brought_forward(self):
        s = self.session
        self.open_help_item(1)
        formula = self.shown(FORMULA_TITLE, self.main_picture)
        # A point both windows cover, which shows the one on top.
        l, t = max(formula[0], self.main[0]), max(formula[1], self.main[1])
        r = min(formula[0] + formula[2], self.main[0] + self.main[2])
        b = min(formula[1] + formula[3], self.main[1] + self.main[3])
        self.assertTrue(l < r and t < b, f"the formula window {formula} beside {self.main}")
        both = ((l + r) // 2, (t + b) // 2)
        s.pointer_onto(*both, FORMULA_TITLE)
        s.click_and_wait(*self.spot_outside(formula))
        s.pointer_onto(*both, mw.TITLE)
        self.open_help_item(1)
        frame = s.frame(FORMULA_TITLE)
        wait_for(lambda: s.is_active(frame), True, "the formula window active again", timeout=10)
        s.pointer_onto(*both, FORMULA_TITLE)
        self.assertEqual(len(s.controls(FORMULA_TITLE, role="frame")), 1,
                         "a second formula window")


class AsGnomeStartsIt(SessionCase):
    fresh_program = True

    @classmethod
    def make_session(cls):
        from harness import case
        return mutter.MutterSession(case.PROGRAM, platform=None,
                                    env={"XDG_CURRENT_DESKTOP": "GNOME"})

    def setUp(self):
        super().setUp()
        self.main = self.framed(mw.TITLE, program_tables.outer_size("MainWindow"))

    def framed(self, title, outer_size=None):
        """The window on Xwayland, once mutter has framed it and made it
        active: its outer rectangle, client rectangle and allowed actions.
        For a window of the program's table (`outer_size`), once the program
        has also answered the frame: it learns of the frame only when it is
        mapped, and then fits its client area inside the outer size."""
        s = self.session

        def framed_window():
            # mutter 48 draws X11 frames in a client of its own, whose frame
            # window bears the title too: the program's window is the one
            # with frame extents.
            return next((w for w in s.x.windows(title) if s.x.frame(w)), None)
        wid = wait_until(framed_window, f'mutter\'s frame around "{title}"')
        if outer_size is not None:
            wait_for(lambda: s.x.geometry(wid)[3] < outer_size[1], True,
                     f'"{title}" fitted inside its outer size {outer_size}, frame included')
        outer = s.x.frame(wid)
        frame = s.wait_frame(title)
        wait_for(lambda: s.is_active(frame), True, f'"{title}" active')
        actions = {a.removeprefix("_NET_WM_ACTION_")
                   for a in s.x.atom_names(wid, "_NET_WM_ALLOWED_ACTIONS")}
        return outer, s.x.geometry(wid), actions

    def assert_framed(self, title, minimise_box, outer_size=None):
        outer, client, actions = self.framed(title, outer_size)
        self.assertGreater(client[1], outer[1], f'"{title}" has no title bar of mutter\'s')
        self.assertEqual(("MINIMIZE" in actions, actions & {"MAXIMIZE_HORZ", "MAXIMIZE_VERT"}),
                         (minimise_box, set()), f'the buttons mutter offers on "{title}"')
        return outer, client

    def assert_window(self, definition):
        """A window of the program's table: framed, with the buttons the
        table gives it, placed where its outer size centres it on the screen
        and, where mutter's frame leaves its layout the room, that size."""
        title = program_tables.title(definition)
        width, height = program_tables.outer_size(definition)
        outer, client = self.assert_framed(title, program_tables.window(definition)["minimise_box"],
                                           (width, height))
        screen_width, screen_height = self.session.size
        self.assertEqual(outer[:2], ((screen_width - width) // 2, (screen_height - height) // 2),
                         f'"{title}" placed')
        self.assertEqual(outer[2], width, f'"{title}" wide')
        self.assertGreaterEqual(outer[3], height, f'"{title}" high')
        return outer, client

    def closes_with_esc(self, title):
        s = self.session
        s.key("Escape")
        s.app.wait_frame_gone(title)
        main_frame = s.frame(mw.TITLE)
        wait_for(lambda: s.is_active(main_frame), True, f'the main window active after "{title}"')

    def ends_with_esc(self):
        """The last Esc is the main window's: the program ends with 0, and
        mutter has had nothing to say about any window's geometry."""
        s = self.session
        s.key("Escape")
        self.assertEqual(s.wait_program_end(), 0, "exit code after Esc")
        self.assertNotIn("Invalid window geometry", s.processes.log("mutter"))

    def test_main_window(self):
        outer, _ = self.assert_window("MainWindow")
        self.assertEqual(outer[2:], MAIN_OUTER)
        self.ends_with_esc()

    def test_formula_window(self):
        s = self.session
        s.open_menu_item(HELP_MENU, FORMULAS_ITEM)
        outer, _ = self.assert_window("FormulaWindow")
        self.assertEqual(outer[2:], program_tables.outer_size("FormulaWindow"))
        self.closes_with_esc(FORMULA_TITLE)
        self.ends_with_esc()

    def test_about_text_whole_in_its_window(self):
        s = self.session
        s.open_menu_item(HELP_MENU, ABOUT_ITEM)
        outer, client = self.assert_window("AboutWindow")
        (label,) = [c for c in s.app.walk(s.frame(ABOUT_TITLE)) if s.has_role(c, "label")]
        x, y, w, h = s.extents(label)
        self.assertTrue(client[0] <= x and x + w <= client[0] + client[2]
                        and client[1] <= y and y + h <= client[1] + client[3],
                        f"About's text at {(x, y, w, h)} cut by its client area {client}")
        self.closes_with_esc(ABOUT_TITLE)
        self.ends_with_esc()

    def test_message_box(self):
        s = self.session
        s.click_control(mw.find(s, "圆计算"))
        outer, _ = self.assert_framed(MESSAGE_CAPTION, False)
        main = self.main[0]
        # The box centres itself on the main window, frames included.
        off_centre = ((2 * outer[0] + outer[2]) - (2 * main[0] + main[2]),
                      (2 * outer[1] + outer[3]) - (2 * main[1] + main[3]))
        self.assertLessEqual(max(map(abs, off_centre)), 2,
                             f"the box at {outer} on the main window at {main}")
        self.closes_with_esc(MESSAGE_CAPTION)
        self.ends_with_esc()


class ThroughXwayland(SessionCase):
    @classmethod
    def make_session(cls):
        from harness import case
        return mutter.MutterSession(case.PROGRAM, platform="xcb")

    def test_mapped_and_esc_ends_the_program(self):
        s = self.session
        s.x.wait_window(mw.TITLE)
        main_frame = s.frame(mw.TITLE)
        wait_for(lambda: s.is_active(main_frame), True, "the main window active")
        s.key("Escape")
        self.assertEqual(s.wait_program_end(), 0, "exit code")


if __name__ == "__main__":
    main(check=mutter.missing)
