# SPDX-License-Identifier: GPL-3.0-or-later
"""Message boxes and windows on a real X server: a message box (its one
button reading "确定" when Qt's Chinese catalogue is installed) dismissed with
Enter, with Space and with the mouse, and Esc closing each window.

Each case starts from a fresh program."""

from harness import SessionCase, main, wait_for
import main_window as mw
import program_tables
from program_windows import (ABOUT_ITEM, ABOUT_TITLE, FORMULAS_ITEM, FORMULA_TITLE,
                             HELP_MENU, MESSAGE_CAPTION)

MISSING_DIAMETER = program_tables.message("kEnterCircleDiameter")


def ok_words():
    """The message box's button: Qt's own word, as the program's box has it
    (in Chinese when Qt's catalogue is installed)."""
    return program_tables.ok_button()


class Windows(SessionCase):
    fresh_program = True

    def show_message(self):
        """The circle's 计算 with no diameter, then a click and a key at the
        main window, which the box, task-modal, keeps from it: dismissed()
        shows that they were refused."""
        s = self.session
        s.click_control(mw.find(s, "圆计算"))
        box = s.wait_frame(MESSAGE_CAPTION)
        window = s.x.wait_window(MESSAGE_CAPTION)
        # Keys go where the X server has the focus: the box, once active.
        wait_for(lambda: s.is_active(box), True, "the box active")
        self.assertEqual(s.app.texts(box, "label"), [MISSING_DIAMETER], "message texts")
        self.assertEqual(s.app.texts(box, "push button"), [ok_words()], "buttons")
        s.x.watch_focus(window)
        s.click_control(mw.find(s, "圆直径编辑框"))
        s.x.wait_focus_back(window)
        s.type_text("5")
        return box

    def dismissed(self):
        s = self.session
        s.app.wait_frame_gone(MESSAGE_CAPTION)
        # The window takes input again, and took none while the box was up:
        # the 5 typed then, handled before the box went, is not there.
        box = mw.find(s, "圆直径编辑框")
        s.focus_control(box)
        s.type_text("7")
        wait_for(lambda: s.text(box), "7", "typing after the box")

    def test_message_box_enter_dismisses_it(self):
        self.show_message()
        self.session.key("Return")
        self.dismissed()

    def test_message_box_space_dismisses_it(self):
        self.show_message()
        self.session.key("space")
        self.dismissed()

    def test_message_box_a_click_on_the_button_dismisses_it(self):
        s = self.session
        self.show_message()
        s.click_control(s.control(ok_words(), within=MESSAGE_CAPTION, role="push button"))
        self.dismissed()

    def test_esc_closes_the_formula_window_only(self):
        s = self.session
        s.open_menu_item(HELP_MENU, FORMULAS_ITEM)
        s.x.wait_window(FORMULA_TITLE)
        formula = s.wait_frame(FORMULA_TITLE)
        wait_for(lambda: s.is_active(formula), True, "the formula window active")
        s.key("Escape")
        s.app.wait_frame_gone(FORMULA_TITLE)
        # The main window lives on and takes input.
        box = mw.find(s, "圆直径编辑框")
        s.focus_control(box)
        s.type_text("3")
        wait_for(lambda: s.text(box), "3", "typing into the main window")
        self.assertTrue(s.program.running(), "the program ended")

    def test_about_blocks_the_main_window_esc_closes_it_and_gives_the_focus_back(self):
        s = self.session
        main_frame = s.frame(mw.TITLE)
        box = mw.find(s, "圆直径编辑框")
        s.focus_control(box)
        s.open_menu_item(HELP_MENU, ABOUT_ITEM)
        window = s.x.wait_window(ABOUT_TITLE)
        about = s.wait_frame(ABOUT_TITLE)
        wait_for(lambda: s.is_active(about), True, "About active")
        # Blocked, not greyed: the main window takes no input meanwhile; the
        # 5 typed now is handled before the Esc, and is not there after it.
        self.assertTrue(s.is_enabled(main_frame), "the main window was disabled by About")
        s.x.watch_focus(window)
        s.click_control(box)
        s.x.wait_focus_back(window)
        s.type_text("5")
        s.key("Escape")
        s.app.wait_frame_gone(ABOUT_TITLE)
        # The box that had the focus has it again, and takes what is typed.
        wait_for(lambda: s.is_focused(box), True, "the focus back in the diameter box")
        s.type_text("7")
        wait_for(lambda: s.text(box), "7", "typing after About")

    def test_esc_closes_the_main_window_and_ends_the_program_with_0(self):
        s = self.session
        x, y, w, h = s.extents(s.frame(mw.TITLE))
        s.click(x + w - 20, y + h - 20)  # the empty area: gives the window the focus
        s.key("Escape")
        self.assertEqual(s.wait_program_end(), 0, "exit code")


if __name__ == "__main__":
    main()
