# SPDX-License-Identifier: GPL-3.0-or-later
"""plasma_pictures.py VELQUIST OUT_DIR

The main window under kwin_x11 (its client area), the program started
as a Plasma 6 session starts it, with the BreezeLight and the BreezeDark
colour scheme, into OUT_DIR as kde-main-window-light.png and
kde-main-window-dark.png. Called by scripts/screenshot.sh where Plasma 6's
Qt theme is installed."""

import os
import subprocess
import sys

from harness import plasma, wait_for
import main_window as mw

SCHEMES = {"BreezeLight": "light", "BreezeDark": "dark"}


def take(program, scheme, path):
    s = plasma.PlasmaSession(program, scheme, window_manager=["kwin_x11"])
    s.start()
    try:
        frame = s.wait_frame(mw.TITLE)
        wait_for(lambda: s.is_active(frame), True, "the main window active")
        # KWin composites the screen with OpenGL, so the screen read back
        # from the X server is black; the window's own contents are whole.
        subprocess.run(["import", "-window", hex(s.x.wait_window(mw.TITLE)), path],
                       env=s.env, check=True)
        s.key("Escape")
        s.wait_program_end()
    finally:
        s.stop()


def main(program, out):
    absent = plasma.missing()
    if absent:
        print("No Plasma pictures: " + "; ".join(absent) + " not installed.")
        return
    os.makedirs(out, exist_ok=True)
    for scheme, name in SCHEMES.items():
        path = os.path.join(out, f"kde-main-window-{name}.png")
        take(program, scheme, path)
        print("Saved: " + path)


if __name__ == "__main__":
    main(*sys.argv[1:])
