# SPDX-License-Identifier: GPL-3.0-or-later
"""Menus and the modal windows on a real X server, with and without a window
manager:

- Esc in the menu bar's keyboard mode (Alt) or in an open menu belongs to the
  menu: it closes the menu, then leaves the mode, and the program goes on
  with the focus and the text of the box the user was typing in; only the
  next Esc, which nothing else claims, closes the window;
- a menu is no change of focus: opening one leaves a dimension box as it was
  typed, and the box is rewritten once the focus really goes, to the About
  window an item opens;
- after About or a message box closes, the control that had the focus has it
  again;
- the main window keeps its look beneath either, not greyed, and takes no
  input, as a window blocked by a modal dialog does;
- About's text reaches a screen reader;
- the message box's button reads Qt's plain word, without the mnemonic
  GNOME's platform theme would add.

Each case starts from a fresh program."""

import numpy

from harness import SessionCase, main, wait_for, wait_until
from harness.atspi import is_showing
import main_window as mw
import program_tables
from program_windows import ABOUT_ITEM, ABOUT_TITLE, FORMULAS_ITEM, HELP_MENU, MESSAGE_CAPTION


class MenusAndDialogs(SessionCase):
    fresh_program = True

    def typed_into_diameter(self, text):
        s = self.session
        box = mw.find(s, "圆直径编辑框")
        s.focus_control(box)
        s.type_text(text)
        wait_for(lambda: s.text(box), text, "the diameter box")
        return box

    def assert_window_goes_on(self, box, text):
        """The program runs on, its box has the focus back and its text as
        typed; the next Esc is the window's and ends the program with 0."""
        s = self.session
        wait_for(lambda: s.is_focused(box), True, "the focus back in the diameter box")
        self.assertEqual(s.text(box), text, "the diameter box after the menu")
        self.assertTrue(s.program.running(), "an Esc meant for the menu ended the program")
        s.key("Escape")
        self.assertEqual(s.wait_program_end(), 0, "exit code")

    def test_esc_after_alt_leaves_the_menu_bar(self):
        s = self.session
        box = self.typed_into_diameter("1.50")
        s.key("Alt_L")
        # The menu bar takes the keyboard, and with it the focus.
        wait_for(lambda: s.is_focused(box), False, "the menu bar's keyboard mode")
        self.assertEqual(s.text(box), "1.50", "the box rewritten by the menu bar")
        s.key("Escape")
        self.assert_window_goes_on(box, "1.50")

    def test_esc_twice_after_a_click_on_the_menu(self):
        s = self.session
        box = self.typed_into_diameter("1.50")
        s.click_control(s.control(HELP_MENU, role="menu item"))
        item = s.app.wait_control(FORMULAS_ITEM, role="menu item")
        wait_until(lambda: is_showing(item), "the menu open")
        self.assertEqual(s.text(box), "1.50", "the box rewritten by the open menu")
        s.key("Escape")
        wait_until(lambda: not is_showing(item), "the menu closed")
        s.key("Escape")
        self.assert_window_goes_on(box, "1.50")

    def test_about_rewrites_the_box_it_takes_the_focus_from(self):
        s = self.session
        box = self.typed_into_diameter("1.50")
        s.open_menu_item(HELP_MENU, ABOUT_ITEM)
        about = s.wait_frame(ABOUT_TITLE)
        wait_for(lambda: s.is_active(about), True, "About active")
        wait_for(lambda: s.text(box), "1.5", "the box the focus left for About")
        s.key("Escape")
        s.app.wait_frame_gone(ABOUT_TITLE)
        wait_for(lambda: s.is_focused(box), True, "the focus back in the diameter box")

    def test_about_text_reaches_a_screen_reader(self):
        s = self.session
        s.open_menu_item(HELP_MENU, ABOUT_ITEM)
        about = s.wait_frame(ABOUT_TITLE)
        expected = program_tables.load()["about_text"].replace("\r\n", "\n")
        self.assertEqual(s.app.texts(about, "label"), [expected])
        # The Esc goes where the focus is: into About once it is active.
        wait_for(lambda: s.is_active(about), True, "About active")
        s.key("Escape")
        s.app.wait_frame_gone(ABOUT_TITLE)

    def test_modal_windows_block_alike_and_give_the_focus_back(self):
        """The main window beneath a message box and beneath About: enabled,
        the same to the pixel; and the focus back on the button that had it
        after each."""
        s = self.session
        main_frame = s.frame(mw.TITLE)
        calculate = mw.find(s, "圆计算")
        groups = s.extents(s.control(program_tables.group_title("分组框1")))

        x, y, w, h = s.extents(main_frame)
        # The group boxes, below the menu bar, which a click on its menu
        # leaves highlighted on some styles.
        area = (x, groups[1], w, y + h - groups[1])
        covered = []

        def beneath(open_dialog, title):
            open_dialog()
            dialog = s.wait_frame(title)
            wait_for(lambda: s.is_active(dialog), True, f'"{title}" active')
            self.assertTrue(s.is_enabled(main_frame), f'the main window disabled by "{title}"')
            covered.append(s.extents(dialog))
            picture = s.x.picture(*area)
            s.key("Escape")
            s.app.wait_frame_gone(title)
            wait_for(lambda: s.is_focused(calculate), True, f'the focus back on 计算 after "{title}"')
            return picture

        # Tab to the button from the diameter box: a click on it would run it.
        s.focus_control(mw.find(s, "圆直径编辑框"))
        s.key("Tab", "Tab")
        wait_for(lambda: s.is_focused(calculate), True, "the focus on 计算")
        # "请输入圆的直径": the diameter box is empty.
        under_box = beneath(lambda: s.key("space"), MESSAGE_CAPTION)
        under_about = beneath(lambda: s.open_menu_item(HELP_MENU, ABOUT_ITEM), ABOUT_TITLE)
        # Compared where neither dialog lies over it (with its frame, if any).
        seen = numpy.ones((area[3], area[2]), dtype=bool)
        for left, top, width, height in covered:
            margin = 40
            seen[max(top - area[1] - margin, 0):max(top - area[1] + height + margin, 0),
                 max(left - area[0] - margin, 0):max(left - area[0] + width + margin, 0)] = False
        differing = (under_box.array != under_about.array).any(axis=2) & seen
        self.assertFalse(differing.any(),
                         f"the main window looks different beneath About and beneath a box in "
                         f"{int(differing.sum())} pixels")


class UnderOpenbox(MenusAndDialogs):
    session_options = {"window_manager": ["openbox", "--sm-disable"]}


class UnderGnomesTheme(SessionCase):
    """GNOME's platform theme (Qt's GTK theme) gives a standard button its own
    word with a mnemonic, "确定(O)"; the program's box keeps Qt's plain one."""

    session_options = {"env": {"XDG_CURRENT_DESKTOP": "GNOME"}}

    def test_message_box_button_reads_the_plain_word(self):
        s = self.session
        s.click_control(mw.find(s, "圆计算"))
        box = s.wait_frame(MESSAGE_CAPTION)
        self.assertEqual(s.app.texts(box, "push button"), [program_tables.ok_button()])
        s.key("Return")
        s.app.wait_frame_gone(MESSAGE_CAPTION)


if __name__ == "__main__":
    main()
