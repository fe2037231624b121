# SPDX-License-Identifier: GPL-3.0-or-later
"""The program in KDE Plasma 6's session (Debian 13: plasma-integration, the
Breeze style, kwin_x11), started as Plasma starts programs: KDE's platform
theme with the interface font Noto Sans 10 and the colour scheme
BreezeLight or BreezeDark (harness/plasma.py). The program's log shows that
Qt made the platform theme "kde" and loaded Breeze.

On Xvfb, against a plain session (Xvfb without a desktop, whose sans-serif
font is Noto Sans too, so that the two differ in nothing but KDE's theme):
- the main window below its menu bar is the same to the pixel: each of the
  28 edit boxes at its size and place, none covering the next, the labels
  black on the button face, the boxes black on white within the skin's
  frames, the skin's buttons and radio marks; and so it stays when the user
  switches to the other scheme and back. The menu bar is Breeze's: its strip
  takes the scheme's header colours, as KWin's title bar does, and follows a
  switch, which shows that the switch reached the program;
- the message box's button reads Qt's own word ("确定"), without KDE's icon
  and mnemonic, in an English and in a Chinese locale: its picture is the
  plain session's;
- the balloon of 圆直径编辑框 has the plain session's size, look and place
  beside the pointer.
Under kwin_x11:
- the three windows' outer frames have their sizes and are centred on the
  screen, the main and formula windows cannot be maximised, and nothing of
  the main window is cut inside KWin's frame;
- a message box opens centred on the main window, every time;
- KWin lets the user minimise About and a message box whatever their hints
  say: either takes the main window along, and activating the main window
  brings both back, the box on top and active.

A scheme switch is Plasma's (PlasmaSession.switch_scheme): Breeze repaints
its header in the new colours only when the program repaints the window,
which it does once it has taken the palette KDE's platform theme hands it
(and given back its own). Pictures are read from the X server; two
sessions' pictures are compared again until they agree, the timeout
bounding a failure, since either program may still be painting (after a
window's activation, say)."""

import os

from harness import HarnessError, SessionCase, main, plasma, wait_for, wait_until
from harness.session import XSession
import main_window as mw
import program_tables
from program_windows import (ABOUT_ITEM, ABOUT_TITLE, FORMULAS_ITEM, FORMULA_TITLE,
                             HELP_MENU, MESSAGE_CAPTION, OUTER_SIZES)

SCREEN = (1024, 768)
# Where the pointer rests: on no window of the program, and off the screen's
# edges and corners, which KWin gives actions.
PARK = (2, SCREEN[1] // 2)
OTHER_SCHEME = {"BreezeLight": "BreezeDark", "BreezeDark": "BreezeLight"}
LOCALES = {"English": {"LANG": "C.UTF-8"},
           "Chinese": {"LANG": "zh_CN.UTF-8", "LANGUAGE": "zh_CN:zh"}}
# A plain desktop's sans-serif made KDE's interface family.
NOTO_SANS_FIRST = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="strong">
    <family>sans-serif</family>
    <prefer><family>Noto Sans</family></prefer>
  </alias>
</fontconfig>
"""


class Parked:
    """A session whose pointer rests beside the windows from before the
    program starts: nothing is hovered. Its configuration (fontconfig's,
    KDE's) is read from its own HOME."""

    def start_display(self):
        super().start_display()
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.env["HOME"], ".config")
        self.park()

    def park(self):
        self.input.move(*PARK)


class PlainSession(Parked, XSession):
    pass


class PlasmaSession(Parked, plasma.PlasmaSession):
    pass


_plain = None


def plain():
    """The plain session, started once for the whole script."""
    global _plain
    if _plain is None:
        from harness import case
        session = PlainSession(case.PROGRAM,
                               home_files={".config/fontconfig/fonts.conf": NOTO_SANS_FIRST})
        session.start()
        _plain = session
    return _plain


def tearDownModule():
    if _plain is not None:
        _plain.stop()


def menu_bar(session):
    frame = session.frame(mw.TITLE)
    return next(a for a in session.app.walk(frame) if session.has_role(a, "menu bar"))


def content(session):
    """The main window's client area below the menu bar and the row under
    it (where Breeze ends its header with a line): left, top, width,
    height on the screen."""
    x, y, w, h = session.extents(session.frame(mw.TITLE))
    _, bar_top, _, bar_height = session.extents(menu_bar(session))
    top = bar_top + bar_height + 1
    return x, top, w, y + h - top


def header_colour(session):
    """The colour of the menu bar's strip, right of its one menu."""
    x, y, w, h = session.extents(menu_bar(session))
    return session.x.picture(x + w - 10, y + h // 2, 1, 1).pixel(0, 0)


def layout(session):
    """Where each edit box, button and group box is within the content."""
    left, top, _, _ = content(session)
    where = {}
    for identifier in mw.EDIT_BOXES + mw.BUTTONS:
        x, y, w, h = session.extents(mw.find(session, identifier))
        where[identifier] = (x - left, y - top, w, h)
    for group in program_tables.groups():
        x, y, w, h = session.extents(session.control(group["accessible_name"], role="panel"))
        where[group["id"]] = (x - left, y - top, w, h)
    return where


def overlaps(where):
    """Pairs of edit boxes of one column, the lower starting before the
    upper ends."""
    found = []
    columns = {}
    for identifier in mw.EDIT_BOXES:
        columns.setdefault((mw.CONTROLS[identifier][0], where[identifier][0]), []).append(identifier)
    for boxes in columns.values():
        boxes.sort(key=lambda b: where[b][1])
        for upper, lower in zip(boxes, boxes[1:]):
            if where[lower][1] < where[upper][1] + where[upper][3]:
                found.append((upper, lower, where[upper], where[lower]))
    return found


def wait_among(read, allowed, what):
    """Waits until read() gives one of the allowed values; fails as an
    assertion, with what was last seen, when it never does."""
    seen = []

    def among():
        seen[:] = [read()]
        return seen[0] in allowed
    try:
        wait_until(among, what)
    except HarnessError:
        raise AssertionError(f"{what}: expected one of {sorted(allowed)}, saw {seen[0]}") \
            from None


def differences(kde, reference, box_kde, box_reference, names):
    """None when the two screens show the same in the two boxes (the
    shorter height of the two), pixel for pixel; else what differs, with
    the controls (names: identifier -> rectangle within the box) that hold
    differing pixels, and the two pictures."""
    height = min(box_kde[3], box_reference[3])
    width = min(box_kde[2], box_reference[2])
    one = kde.x.picture(box_kde[0], box_kde[1], width, height)
    two = reference.x.picture(box_reference[0], box_reference[1], width, height)
    mask = (one.array != two.array).any(axis=2)
    if not mask.any():
        return None
    where = [name for name, (x, y, w, h) in names.items()
             if mask[max(y, 0):y + h, max(x, 0):x + w].any()]
    rows, columns = mask.any(axis=1).nonzero()[0], mask.any(axis=0).nonzero()[0]
    return (f"{int(mask.sum())} pixels differ within ({columns[0]}, {rows[0]})-"
            f"({columns[-1]}, {rows[-1]}), in {where or 'no control'}", one, two)


# Inside a skinned push button's face and the dotted focus rectangle along
# its inside edge: where the caption, and an icon beside it, are drawn.
FACE_INSET = 5


def caption_ink(session, button):
    """The dark pixels inside a push button's face, as their bounding box:
    its centre's offset from the button's centre (twice, to stay whole),
    its width and height; None when there are none."""
    x, y, w, h = session.extents(button)
    face = session.x.picture(x + FACE_INSET, y + FACE_INSET, w - 2 * FACE_INSET,
                             h - 2 * FACE_INSET)
    ink = face.array.max(axis=2) < 96
    rows, columns = ink.any(axis=1).nonzero()[0], ink.any(axis=0).nonzero()[0]
    if rows.size == 0:
        return None
    left, right = FACE_INSET + columns[0], FACE_INSET + columns[-1] + 1
    top, bottom = FACE_INSET + rows[0], FACE_INSET + rows[-1] + 1
    return (int(left + right - w), int(top + bottom - h), int(right - left), int(bottom - top))


class OnXvfb:
    """The cases on Xvfb without a window manager; `scheme` is set by the
    TestCase."""

    fresh_program = True
    scheme = None

    @classmethod
    def make_session(cls):
        from harness import case
        return PlasmaSession(case.PROGRAM, cls.scheme)

    def setUp(self):
        # Off whatever the last case clicked, before its fresh program.
        self.session.park()
        super().setUp()

    def keep_pictures(self, name, one, two):
        folder = self.session.processes.folder
        one.save_png(os.path.join(folder, f"{name}-kde.png"))
        two.save_png(os.path.join(folder, f"{name}-plain.png"))
        return folder

    def assert_same_as_plain(self, what):
        """The content of the main window as the plain session shows it."""
        s, p = self.session, plain()
        names = layout(s)
        last = []

        def same():
            last[:] = [differences(s, p, content(s), content(p), names)]
            return last[0] is None
        try:
            wait_until(same, what)
        except HarnessError:
            description, one, two = last[0]
            folder = self.keep_pictures("content", one, two)
            self.fail(f"{what}: {description} (pictures in {folder})")

    def test_kde_platform_theme_and_breeze_loaded(self):
        log = self.session.program.log()
        self.assertIn('Successfully created platform theme "kde"', log)
        self.assertRegex(log, r'styles/breeze6\.so" loaded library')

    def test_edit_boxes_at_their_size_none_covering_the_next(self):
        kde, reference = layout(self.session), layout(plain())
        self.assertEqual(overlaps(kde), [], "edit boxes covering the one below")
        for identifier in mw.EDIT_BOXES + mw.BUTTONS:
            self.assertEqual(kde[identifier], reference[identifier],
                             f"{identifier}: left, top, width, height against the plain session")

    def test_the_window_below_its_menu_bar_is_the_plain_sessions(self):
        s = self.session
        wait_among(lambda: header_colour(s), plasma.header_colours(self.scheme),
                   "the menu bar's strip in the scheme's header colour")
        self.assert_same_as_plain(f"the main window under {self.scheme}")

    def test_a_switch_of_scheme_leaves_the_programs_colours(self):
        s = self.session
        try:
            for scheme in (OTHER_SCHEME[self.scheme], self.scheme):
                s.switch_scheme(scheme)
                wait_among(lambda: header_colour(s), plasma.header_colours(scheme),
                           f"the menu bar's strip in {scheme}'s header colour")
                self.assert_same_as_plain(f"the main window after the switch to {scheme}")
        finally:
            # The next case's program reads the session's scheme.
            if s.scheme != self.scheme:
                s.switch_scheme(self.scheme)

    def message_box_button(self, session):
        """Opens the message box of the circle's 计算 (no diameter), waits
        until it is active, and returns its button."""
        session.click_control(mw.find(session, "圆计算"))
        box = session.wait_frame(MESSAGE_CAPTION)
        wait_for(lambda: session.is_active(box), True, "the box active")
        buttons = [a for a in session.app.walk(box) if session.has_role(a, "push button")]
        self.assertEqual([b.name for b in buttons], [program_tables.ok_button()],
                         "the box's buttons")
        return buttons[0]

    def test_message_box_button_qts_word_without_icon(self):
        # The box is Breeze's size here (its button too: 84 x 34 against
        # Fusion's 80 x 25), so its button is judged by what its face
        # shows: the caption alone, as wide and as high as in the plain
        # session and centred as there. KDE's icon or mnemonic would widen
        # it and move it off the centre.
        s, p = self.session, plain()
        try:
            reference = caption_ink(p, self.message_box_button(p))
            for language, env in LOCALES.items():
                s.restart_program(env)
                button = self.message_box_button(s)
                # Breeze's button is taller, and an even or odd height puts
                # a centred caption half a pixel lower or not: the vertical
                # offset (counted twice) may differ by one pixel.
                seen = []

                def like_plain():
                    seen[:] = [caption_ink(s, button)]
                    ink = seen[0]
                    return ink is not None and (ink[0], *ink[2:]) == (reference[0], *reference[2:]) \
                        and abs(ink[1] - reference[1]) <= 2
                try:
                    wait_until(like_plain, "the caption's ink")
                except HarnessError:
                    self.fail(f"the caption's ink in a {language} locale (its offset from the "
                              f"button's centre, width and height): {seen[0]}, "
                              f"in the plain session {reference}")
                s.key("Escape")
                s.app.wait_frame_gone(MESSAGE_CAPTION)
        finally:
            # The plain program as it opens, for the next case.
            p.park()
            p.restart_program()

    def balloon(self, session):
        """Rests the pointer on 圆直径编辑框 and returns where it is and the
        balloon that shows (left, top, width, height on the screen)."""
        x, y = session.control_centre(mw.find(session, "圆直径编辑框"))
        session.input.move(x, y)

        def shown():
            for window in session.x.windows_of(session.program.pid):
                if session.x.is_override_redirect(window) and session.x.is_viewable(window):
                    return session.x.geometry(window)
            return None
        return (x, y), wait_until(shown, "the balloon")

    def test_balloon_as_in_the_plain_session(self):
        s, p = self.session, plain()
        try:
            (x, y), tip = self.balloon(s)
            (px, py), reference = self.balloon(p)
            self.assertEqual((tip[0] - x, tip[1] - y, *tip[2:]),
                             (reference[0] - px, reference[1] - py, *reference[2:]),
                             "the balloon's place beside the pointer and its size")
            last = []

            def same():
                last[:] = [differences(s, p, tip, reference, {})]
                return last[0] is None
            try:
                wait_until(same, "the balloon")
            except HarnessError:
                description, one, two = last[0]
                folder = self.keep_pictures("balloon", one, two)
                self.fail(f"the balloon is not the plain session's: {description} "
                          f"(pictures in {folder})")
        finally:
            s.park()
            p.park()
            p.restart_program()


class BreezeLightOnXvfb(OnXvfb, SessionCase):
    scheme = "BreezeLight"


class BreezeDarkOnXvfb(OnXvfb, SessionCase):
    scheme = "BreezeDark"


def centred(size):
    return ((SCREEN[0] - size[0]) // 2, (SCREEN[1] - size[1]) // 2)


class UnderKWin:
    """The cases under kwin_x11; `scheme` is set by the TestCase."""

    fresh_program = True
    scheme = None

    @classmethod
    def make_session(cls):
        from harness import case
        return PlasmaSession(case.PROGRAM, cls.scheme, window_manager=["kwin_x11"])

    def main_window(self):
        return self.session.x.wait_window(mw.TITLE)

    def open_message(self):
        self.session.click_control(mw.find(self.session, "圆计算"))
        return self.session.x.wait_window(MESSAGE_CAPTION)

    def open_about(self):
        self.session.open_menu_item(HELP_MENU, ABOUT_ITEM)
        return self.session.x.wait_window(ABOUT_TITLE)

    def test_outer_frames_centred_no_maximise_for_the_main_and_formula_windows(self):
        s, x = self.session, self.session.x
        main = self.main_window()
        s.open_menu_item(HELP_MENU, FORMULAS_ITEM)
        formula = x.wait_window(FORMULA_TITLE)
        about = self.open_about()
        for title, window in ((mw.TITLE, main), (FORMULA_TITLE, formula), (ABOUT_TITLE, about)):
            size = OUTER_SIZES[title]
            wait_for(lambda: x.frame(window), (*centred(size), *size), f'outer frame of "{title}"')
        for title, window in ((mw.TITLE, main), (FORMULA_TITLE, formula)):
            actions = wait_until(lambda: x.atom_names(window, "_NET_WM_ALLOWED_ACTIONS"),
                                 f'"{title}"\'s allowed actions')
            self.assertNotIn("_NET_WM_ACTION_MAXIMIZE_HORZ", actions, title)
            self.assertNotIn("_NET_WM_ACTION_MAXIMIZE_VERT", actions, title)

    def test_nothing_cut_inside_the_frame(self):
        s, x = self.session, self.session.x
        main = self.main_window()
        size = OUTER_SIZES[mw.TITLE]
        wait_for(lambda: x.frame(main), (*centred(size), *size), "the main window's frame")
        left, top, width, height = x.geometry(main)
        kde, reference = layout(s), layout(plain())
        self.assertEqual(overlaps(kde), [], "edit boxes covering the one below")
        content_left, content_top, _, _ = content(s)
        for identifier, where in kde.items():
            self.assertEqual(where, reference[identifier], f"{identifier} against the plain session")
            cx, cy, w, h = where[0] + content_left, where[1] + content_top, where[2], where[3]
            self.assertTrue(left <= cx and cx + w <= left + width and
                            top <= cy and cy + h <= top + height,
                            f"{identifier} at {(cx, cy, w, h)} outside the client area "
                            f"{(left, top, width, height)}")

    def test_message_box_opens_centred_on_the_main_window_every_time(self):
        s, x = self.session, self.session.x
        main = self.main_window()
        outer = OUTER_SIZES[mw.TITLE]
        wait_for(lambda: x.frame(main), (*centred(outer), *outer), "the main window's frame")
        for time in range(3):
            box = self.open_message()
            # Where the user first sees it: once KWin has made it active.
            # Before that KWin may show the window mapped, framed and still at
            # the screen's corner for a moment, while it places the frame.
            wait_for(x.active, box, "the box active")
            frame = wait_until(lambda: x.frame(box), "the box's frame")
            expected = (centred(outer)[0] + (outer[0] - frame[2]) // 2,
                        centred(outer)[1] + (outer[1] - frame[3]) // 2)
            self.assertEqual(frame[:2], expected, f"the box's frame, opening {time + 1}")
            s.key("Escape")
            x.wait_gone(MESSAGE_CAPTION)

    def minimised_with_the_main_window(self, open_box, title):
        s, x = self.session, self.session.x
        main = self.main_window()
        box = open_box()
        wait_for(x.active, box, "the active window")
        s.minimise_with_main_window(box, main, title)

    def test_a_minimised_message_box_takes_the_main_window_along(self):
        self.minimised_with_the_main_window(self.open_message, MESSAGE_CAPTION)

    def test_a_minimised_about_window_takes_the_main_window_along(self):
        self.minimised_with_the_main_window(self.open_about, ABOUT_TITLE)


class BreezeLightUnderKWin(UnderKWin, SessionCase):
    scheme = "BreezeLight"


class BreezeDarkUnderKWin(UnderKWin, SessionCase):
    scheme = "BreezeDark"


if __name__ == "__main__":
    main(tools=["kwin_x11"], modules=["numpy"], check=plasma.missing)
