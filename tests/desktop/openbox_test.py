# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's windows under a window manager (openbox on Xvfb), read back
through what the window manager itself says about them (its frame extents,
stacking list and active window, and the EWMH properties it sets).

- each window's outer frame (frame included) has its definition's size and
  is centred on the screen;
- About and a message box are transient for the main window, a window the
  user sees, are dialogs, and are modal;
- neither can be maximised, and the Motif functions offer neither minimise
  nor maximise; openbox still lists minimise for every dialog (it ignores
  those two Motif bits on purpose), so the case that matters is checked: a
  minimised box takes its main window along, and both come back together;
- a click on the main window while a box is up leaves the box on top and
  with the focus;
- "查看运算公式" brings the open formula window forward from behind the main
  window and activates it.

A click on the main window is known to be handled once the program has
read it (its _NET_WM_USER_TIME changes): openbox, which holds every click on
a window until it has dealt with it, lets it through only then. While a box
is up, Qt answers the click by asking for the main window's activation and
then handing the focus back to the box; the case waits for that return.

Each case starts from a fresh program."""

from harness import SessionCase, main, wait_for, wait_until
import main_window as mw
from program_windows import (ABOUT_ITEM, ABOUT_TITLE, FORMULAS_ITEM, FORMULA_TITLE,
                             HELP_MENU, MESSAGE_CAPTION, OUTER_SIZES)

SCREEN = (1024, 768)

# _MOTIF_WM_HINTS: flags, functions, decorations, ...
MWM_HINTS_FUNCTIONS = 0x1
MWM_FUNC_ALL, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 0x1, 0x8, 0x10


def centred(size):
    return ((SCREEN[0] - size[0]) // 2, (SCREEN[1] - size[1]) // 2)


class Openbox(SessionCase):
    session_options = {"window_manager": ["openbox", "--sm-disable"]}
    fresh_program = True

    def main_window(self):
        return self.session.x.wait_window(mw.TITLE)

    def open_about(self):
        self.session.open_menu_item(HELP_MENU, ABOUT_ITEM)
        return self.session.x.wait_window(ABOUT_TITLE)

    def open_message(self):
        self.session.click_control(mw.find(self.session, "圆计算"))
        return self.session.x.wait_window(MESSAGE_CAPTION)

    def click_main_corner(self, main):
        """A click on the main window's empty lower right corner, well away
        from a box in the middle of the screen; returns once the program has
        read it."""
        x = self.session.x
        before = x.user_time(main)
        left, top, width, height = x.geometry(main)
        self.session.click(left + width - 20, top + height - 20)
        wait_until(lambda: x.user_time(main) != before, "the click to reach the main window")

    def test_outer_frames_of_the_three_windows_centred(self):
        s = self.session
        main = self.main_window()
        s.open_menu_item(HELP_MENU, FORMULAS_ITEM)
        formula = s.x.wait_window(FORMULA_TITLE)
        about = self.open_about()
        for title, window in ((mw.TITLE, main), (FORMULA_TITLE, formula), (ABOUT_TITLE, about)):
            size = OUTER_SIZES[title]
            wait_for(lambda: s.x.frame(window), (*centred(size), *size),
                     f'outer frame of "{title}"')

    def held_above_main(self, open_box):
        x = self.session.x
        main = self.main_window()
        box = open_box()
        self.assertEqual(x.property(box, "WM_TRANSIENT_FOR"), [main], "WM_TRANSIENT_FOR")
        self.assertTrue(x.is_viewable(main), "its parent is not shown")
        self.assertIn("_NET_WM_WINDOW_TYPE_DIALOG", x.atom_names(box, "_NET_WM_WINDOW_TYPE"))
        self.assertIn("_NET_WM_STATE_MODAL", x.atom_names(box, "_NET_WM_STATE"))

    def test_about_transient_for_the_main_window_a_modal_dialog(self):
        self.held_above_main(self.open_about)

    def test_message_box_transient_for_the_main_window_a_modal_dialog(self):
        self.held_above_main(self.open_message)

    def neither_minimise_nor_maximise(self, open_box, title):
        s, x = self.session, self.session.x
        main = self.main_window()
        box = open_box()
        actions = wait_until(lambda: x.atom_names(box, "_NET_WM_ALLOWED_ACTIONS"),
                             "_NET_WM_ALLOWED_ACTIONS")
        self.assertNotIn("_NET_WM_ACTION_MAXIMIZE_HORZ", actions)
        self.assertNotIn("_NET_WM_ACTION_MAXIMIZE_VERT", actions)
        hints = x.property(box, "_MOTIF_WM_HINTS") or []
        self.assertTrue(hints and hints[0] & MWM_HINTS_FUNCTIONS, f"_MOTIF_WM_HINTS {hints}")
        functions = hints[1]
        self.assertFalse(functions & MWM_FUNC_ALL, f"Motif functions {functions:#x}: all")
        self.assertFalse(functions & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE),
                         f"Motif functions {functions:#x}")
        # Minimised anyway (openbox lets the user), it takes the main window
        # along: nothing is left disabled on the screen without its box, and
        # the main window brings both back.
        s.minimise_with_main_window(box, main, title)

    def test_about_neither_maximise_nor_motif_minimise_minimised_with_its_main_window(self):
        self.neither_minimise_nor_maximise(self.open_about, ABOUT_TITLE)

    def test_message_box_neither_maximise_nor_motif_minimise_minimised_with_its_main_window(self):
        self.neither_minimise_nor_maximise(self.open_message, MESSAGE_CAPTION)

    def click_leaves_box_on_top(self, open_box, title):
        s, x = self.session, self.session.x
        main = self.main_window()
        box = open_box()
        wait_for(x.active, box, "the active window before the click")
        # Qt asks for the clicked main window to be activated, and gives the
        # focus back to the box once it is: the click is dealt with then.
        x.watch_focus(box)
        self.click_main_corner(main)
        x.wait_focus_back(box)
        order = x.stacking()
        self.assertTrue(main in order and box in order, f"stacking {order}")
        self.assertGreater(order.index(box), order.index(main),
                           f"the box went below the main window: {[hex(w) for w in order]}")
        # openbox names the active window once it has read the same focus
        # change the wait above saw, which may be a moment later.
        wait_for(x.active, box, "the active window after the click")
        # The box still has the keyboard focus: Esc closes it, and the main
        # window stays (an Esc reaching it would end the program).
        s.key("Escape")
        x.wait_gone(title)
        box = mw.find(s, "圆直径编辑框")
        s.focus_control(box)
        s.type_text("3")
        wait_for(lambda: s.text(box), "3", "typing into the main window afterwards")

    def test_about_stays_on_top_and_focused_after_a_click_on_the_main_window(self):
        self.click_leaves_box_on_top(self.open_about, ABOUT_TITLE)

    def test_message_box_stays_on_top_and_focused_after_a_click_on_the_main_window(self):
        self.click_leaves_box_on_top(self.open_message, MESSAGE_CAPTION)

    def test_formula_window_brought_forward_from_behind_the_main_window(self):
        s, x = self.session, self.session.x
        main = self.main_window()
        s.open_menu_item(HELP_MENU, FORMULAS_ITEM)
        formula = x.wait_window(FORMULA_TITLE)
        wait_for(x.active, formula, "the active window once the formula window opened")
        # The main window's empty corner, beside the formula window in the
        # middle of the screen.
        self.click_main_corner(main)
        wait_for(lambda: x.stacking().index(main) > x.stacking().index(formula), True,
                 "the main window above the formula window after a click on it")
        s.open_menu_item(HELP_MENU, FORMULAS_ITEM)
        wait_for(lambda: x.stacking().index(formula) > x.stacking().index(main), True,
                 "the formula window brought above the main window")
        wait_for(x.active, formula, "the active window")
        self.assertEqual(len(x.windows(FORMULA_TITLE)), 1, "a second formula window")


if __name__ == "__main__":
    main(tools=["openbox"])
