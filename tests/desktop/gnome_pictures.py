# SPDX-License-Identifier: GPL-3.0-or-later
"""gnome_pictures.py VELQUIST OUT_DIR

Pictures of the main window, About and a message box under GNOME's
compositor (a headless mutter with a virtual monitor), the program started
as a GNOME session starts it, into OUT_DIR as gnome-*.png; and the same
three on Wayland, where a user asks for it with QT_QPA_PLATFORM=wayland and
Qt draws the frames, as gnome-wayland-*.png (the whole screen, where the
windows' places show). Called by scripts/screenshot.sh."""

import os
import sys

from harness import atspi, mutter, wait_for
from harness.pictures import changed_box
import main_window as mw
import program_tables
from program_windows import ABOUT_ITEM, HELP_MENU


def take(program, out, platform, prefix, crop):
    s = mutter.MutterSession(program, platform=platform, env={"XDG_CURRENT_DESKTOP": "GNOME"})
    s.start()
    try:
        def shoot(title, name):
            frame = s.wait_frame(title)
            wait_for(lambda: s.is_active(frame), True, f'"{title}" active')
            picture = s.picture()
            if crop:
                wid = s.x.wait_window(title)
                x, y, w, h = s.x.frame(wid)
                picture = picture.crop(x, y, w, h)
            picture.save_png(os.path.join(out, f"{prefix}-{name}.png"))

        shoot(mw.TITLE, "main-window")
        main_frame = s.frame(mw.TITLE)
        # On Wayland AT-SPI counts from a window's client area, found inside
        # Qt's frame where the main window lies on the screen.
        offset = (0, 0)
        if not crop:
            left, top, width, height = changed_box(s.background, s.picture())
            _, _, client_width, client_height = s.extents(main_frame)
            side = (width - client_width) // 2
            offset = (left + side, top + height - client_height - side)

        def click(acc):
            x, y = s.control_centre(acc)
            s.click(offset[0] + x, offset[1] + y)

        # 帮助 opened with a click, 关于 its second item.
        click(s.control(HELP_MENU, role="menu item"))
        item = s.app.wait_control(ABOUT_ITEM, role="menu item")
        wait_for(lambda: atspi.is_showing(item), True, "the menu open")
        s.key("Down", "Down", "Return")
        about_title = program_tables.title("AboutWindow")
        shoot(about_title, "about")
        s.key("Escape")
        s.app.wait_frame_gone(about_title)
        wait_for(lambda: s.is_active(main_frame), True, "the main window active")
        # The circle group's 计算 with its diameter box empty.
        click(mw.find(s, "圆计算"))
        shoot(program_tables.default_caption(), "message-box")
        s.key("Escape")
        s.app.wait_frame_gone(program_tables.default_caption())
        s.key("Escape")
        s.wait_program_end()
    finally:
        s.stop()


def main(program, out):
    os.makedirs(out, exist_ok=True)
    take(program, out, None, "gnome", crop=True)
    take(program, out, "wayland", "gnome-wayland", crop=False)


if __name__ == "__main__":
    main(*sys.argv[1:])
