"""The program on Wayland: Weston (its X11 backend, inside Xvfb) with Qt's
wayland platform, driven through Xvfb with XTEST as a user would, read back
through what Weston reports (its scene graph: every view, top first, with its
place) and what the program says to it (WAYLAND_DEBUG=client).

- the main window shows, at its outer size;
- a message box and the About window are given a parent (set_parent) and
  stay above the main window after a click on it, keeping the focus, so that
  Esc still closes them; a box minimised with the button Qt draws on it comes
  back with the main window when that is clicked where the compositor brings
  children back with their parent (Weston 10; Weston 14 does not, and the run
  says so), and takes Esc either way;
- "查看运算公式" on the open formula window lying behind the main window
  brings it to the front where the compositor offers xdg-activation; Weston 10
  and 14 offer none, and the run says so instead of judging.

Each case starts from a fresh program on the same compositor."""

import glob
import os
import re
import shutil
import subprocess
import sys
import time

from desktop_session import Session, SessionError, expect, main, run_table, wait_until
import main_window as mw
import program_tables

SOCKET = "velquist-wayland"
MESSAGE_CAPTION = program_tables.default_caption()
FORMULA_TITLE, ABOUT_TITLE = program_tables.title("FormulaWindow"), program_tables.title("AboutWindow")
MAIN_OUTER = program_tables.outer_size("MainWindow")
HELP_MENU = program_tables.menu("帮助")["accessible_name"]

_VIEW = re.compile(r"View \d+ \(role xdg_toplevel, [^\n]*?top-level window '([^']*)'[^\n]*\n"
                   r"\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)")


def start_weston(s):
    """Weston on the session's Xvfb, its output one X window filling the
    screen; the program then talks Wayland to it."""
    s.start_window_manager(["weston", "--backend=x11-backend.so", "--use-pixman",
                            "--width=1024", "--height=768", f"--socket={SOCKET}",
                            "--idle-time=0", "--no-config", "--debug"])
    try:
        wait_until(lambda: os.path.exists(os.path.join(s.tmp, SOCKET)), 20, 0.1,
                   "the Weston socket")
    except SessionError as error:
        raise SessionError(f"{error}\n{s.log_text('window-manager')}") from None
    s.env["WAYLAND_DISPLAY"] = SOCKET
    s.platform = "wayland"


# WAYLAND_DEBUG names an object wl_pointer@3 (libwayland 1.21, Debian 12) or
# wl_pointer#3 (1.23, Debian 13).
_POINTER_ARRIVED = re.compile(r"wl_pointer[@#]\d+\.(?:enter|motion)\(")


def weston_click(s, x, y, settle=0.1):
    """A click at (x, y) as the program sees it through Weston. Weston's X11
    backend takes the pointer's place from the motion events alone, and a
    press sent before Weston has passed the move on reaches the program at
    the old place, or nowhere, on a loaded machine. So the pointer moves, and
    the press follows only once the program has been told of the pointer's
    new place (wl_pointer.enter or .motion in its WAYLAND_DEBUG log); every
    target here is a surface of the program's own."""
    x, y = int(x), int(y)
    for attempt in range(3):
        s.xdotool("mousemove", str(x + 1), str(y + 1))
        time.sleep(0.05)
        seen = len(s.log_text("program"))
        s.xdotool("mousemove", str(x), str(y))
        try:
            wait_until(lambda: _POINTER_ARRIVED.search(s.log_text("program"), seen), 3, 0.05,
                       f"the pointer at ({x}, {y}) to reach the program")
            break
        except SessionError:
            if attempt == 2:
                raise
    s.xdotool("click", "1")
    time.sleep(settle)


def weston_version():
    """Weston's version as a tuple of numbers, (10, 0, 1) on Debian 12."""
    out = subprocess.run(["weston", "--version"], capture_output=True, text=True,
                         timeout=10).stdout
    match = re.search(r"(\d+(?:\.\d+)*)", out)
    return tuple(int(part) for part in match.group(1).split(".")) if match else (0,)


def scene(s):
    """The program's windows as Weston shows them, top first: (title, left,
    top, right, bottom), the frame Qt draws included."""
    out = subprocess.run(["weston-debug", "scene-graph"], env=s.env, capture_output=True,
                         text=True, timeout=10).stdout
    return [(m.group(1), *(int(v) for v in m.groups()[1:])) for m in _VIEW.finditer(out)]


def view(s, title):
    return next((v for v in scene(s) if v[0] == title), None)


def titles(s):
    return [v[0] for v in scene(s)]


def body(program):
    s = Session(program, start=False)
    try:
        s.start_display()
        s.start_buses()
        start_weston(s)
        weston = weston_version()

        def start():
            s.start_program(extra_env={"WAYLAND_DEBUG": "client"})
            wait_until(lambda: view(s, mw.TITLE), 20, what="the main window in Weston")

        def main_client_origin():
            """Where the main window's client area lies on the screen: Qt
            draws its own frame, the same width on the left, right and bottom,
            with the title bar on top."""
            _, left, top, right, bottom = view(s, mw.TITLE)
            _, _, width, height = s.extents(s.frame(mw.TITLE))
            side = (right - left - width) // 2
            return left + side, bottom - side - height

        def click_in_main(identifier):
            """A click on a control of the main window; on Wayland its
            accessible place is counted from the window's client area."""
            x0, y0 = main_client_origin()
            x, y, w, h = s.extents(mw.find(s, identifier))
            weston_click(s, x0 + x + w // 2, y0 + y + h // 2, settle=0.3)

        def open_help_item(downs):
            """The menu "帮助" opened with a click, an item chosen by keys."""
            x0, y0 = main_client_origin()
            x, y, w, h = s.extents(s.control(HELP_MENU, role="menu item"))
            weston_click(s, x0 + x + w // 2, y0 + y + h // 2, settle=0.5)
            s.key(*(["Down"] * downs), "Return", settle=0.3)

        def spot_outside(inner, outer):
            """A point of the outer view that no part of the inner one covers."""
            _, l, t, r, b = outer
            _, il, it, ir, ib = inner
            for x, y in ((l + 40, b - 40), (r - 40, b - 40), (l + 40, t + 80), (r - 40, t + 80)):
                if not (il <= x < ir and it <= y < ib):
                    return x, y
            raise AssertionError(f"{inner} covers {outer}")

        def main_window_shows():
            v = view(s, mw.TITLE)
            assert (v[3] - v[1], v[4] - v[2]) == MAIN_OUTER, f"main window view {v}"

        def stays_above(open_box, title):
            def run():
                log_before = len(s.log_text("program"))
                open_box()
                wait_until(lambda: view(s, title), 10, what=f'"{title}" in Weston')
                said = s.log_text("program")[log_before:]
                parents = re.findall(r"xdg_toplevel[@#]\d+\.set_parent\(([^)]*)\)", said)
                assert parents and all(p != "nil" for p in parents), \
                    f"set_parent sent for the box: {parents}"
                expect(lambda: titles(s)[:2], [title, mw.TITLE], "the stacking before the click",
                       timeout=5)
                x, y = spot_outside(view(s, title), view(s, mw.TITLE))
                weston_click(s, x, y, settle=0.5)
                expect(lambda: titles(s)[:2], [title, mw.TITLE], "the stacking after the click",
                       timeout=3)
                # Still focused: Esc closes it, and the main window is back.
                s.key("Escape", settle=0.3)
                wait_until(lambda: view(s, title) is None, 5, what=f'"{title}" to close')
                assert view(s, mw.TITLE), "the main window went too"
            return run

        def minimised_box_comes_back():
            click_in_main("圆计算")
            wait_until(lambda: view(s, MESSAGE_CAPTION), 10, what="the message box in Weston")
            # Qt draws the frame on Wayland, with a minimise button (third
            # from the right, 63 pixels from the right edge) on every window.
            _, left, top, right, bottom = view(s, MESSAGE_CAPTION)
            weston_click(s, right - 63, top + 15, settle=0.5)
            expect(lambda: view(s, MESSAGE_CAPTION), None, "the box after its minimise button",
                   timeout=3)
            x, y = spot_outside((None, left, top, right, bottom), view(s, mw.TITLE))
            weston_click(s, x, y, settle=0.5)
            if weston < (11,):
                # Weston 10 brings a window's children back with it.
                expect(lambda: titles(s)[:2], [MESSAGE_CAPTION, mw.TITLE],
                       "the stacking after a click on the main window", timeout=3)
            else:
                # Later Westons leave a minimised child where it is, and
                # xdg-shell gives a client no way to restore a window it has
                # minimised; the box is still there and still takes Esc.
                time.sleep(1)
                print(f"note: Weston {'.'.join(map(str, weston))} does not bring the "
                      "minimised box back with the main window (shown: "
                      f"{view(s, MESSAGE_CAPTION) is not None})", flush=True)
            s.key("Escape", settle=0.3)
            wait_until(lambda: view(s, MESSAGE_CAPTION) is None, 5, what="the box to close")

        def formula_brought_forward():
            open_help_item(1)
            wait_until(lambda: view(s, FORMULA_TITLE), 10, what="the formula window")
            expect(lambda: titles(s)[0], FORMULA_TITLE, "the top window once opened", timeout=5)
            x, y = spot_outside(view(s, FORMULA_TITLE), view(s, mw.TITLE))
            weston_click(s, x, y, settle=0.5)
            expect(lambda: titles(s)[0], mw.TITLE, "the top window after a click on the main",
                   timeout=5)
            open_help_item(1)
            time.sleep(1)
            offered = "xdg_activation_v1" in s.log_text("program")
            on_top = titles(s)[0] == FORMULA_TITLE
            if offered:
                assert on_top, f"the formula window stayed behind: {titles(s)}"
            else:
                print("note: Weston offers no xdg_activation_v1, so the request to bring the "
                      f"formula window forward cannot be granted (on top: {on_top})", flush=True)
            assert titles(s).count(FORMULA_TITLE) == 1, f"windows {titles(s)}"

        cases = [
            ("the main window shows at its outer size", main_window_shows),
            ("a message box has a parent and stays above the main window after a click on it",
             stays_above(lambda: click_in_main("圆计算"), MESSAGE_CAPTION)),
            ("About has a parent and stays above the main window after a click on it",
             stays_above(lambda: open_help_item(2), ABOUT_TITLE)),
            ("a minimised message box comes back with the main window and takes Esc",
             minimised_box_comes_back),
            ("查看运算公式 on the formula window behind the main window",
             formula_brought_forward),
        ]

        def reset():
            if s.program_process is not None:
                s.stop_program()
            start()

        failed = run_table("wayland", cases, lambda case: case[1](), reset)
        if failed and os.environ.get("VELQUIST_KEEP_SESSION_LOGS"):
            s.screenshot(os.path.join(s.tmp, "screen.png"))
        return failed
    finally:
        s.stop()


if __name__ == "__main__":
    for tool in ("weston", "weston-debug"):
        if shutil.which(tool) is None:
            print(f"skipped: not installed: {tool}")
            sys.exit(77)
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        print("skipped: not installed: qt6-wayland")
        sys.exit(77)
    main(body)
