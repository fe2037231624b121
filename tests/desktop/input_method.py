# SPDX-License-Identifier: GPL-3.0-or-later
"""Typing through a Chinese input method: fcitx5 with its Pinyin engine,
switched on in the program's window, as a user of a Chinese desktop types.

What fcitx5 needs, on Debian 12 and 13 alike (harness/fcitx.py has the
details): the packages fcitx5, fcitx5-chinese-addons and
fcitx5-frontend-qt6; the program started with QT_IM_MODULE=fcitx (and
XMODIFIERS=@im=fcitx); a profile in XDG_CONFIG_HOME/fcitx5/ with keyboard-us
and pinyin in one group, and a config without the lone-Shift hotkey; fcitx5
started on the session's bus with the addons dbus, dbusfrontend, keyboard,
pinyin and punctuation only, before the program; the input method switched
on through fcitx5's Controller1 D-Bus interface (Activate, as fcitx5-remote
-o does), every call made with auto-start forbidden. Debian 12's Pinyin
offers "属" first for "shu" and Debian 13's "书", and its Chinese
punctuation turns "." into "。"
except right after a digit.

The cases share one session and one program; each starts by putting its own
text into the box it types in. Every check waits for the effect of a last
key that only the state under test gives (a selection shrunk by Shift+Left,
a digit gone in), and the keys before it, with what fcitx5 sent the program
for them, were handled before it. What fcitx5 sent (the composition "shu",
the commit) is read from the bus: each case waits until fcitx5 has sent it,
so that the box is known to have been offered it.

- A composition over the selected whole text, committed with Space or Enter,
  in a dimension box and in a decimal-places box: the text and the selection
  stay as they were, the commit being refused. In a result box showing a
  result: the same, and fcitx5 sends the program no composition and no
  commit at all.
- Digits, "-" and "." through the input method go in where the box's rule
  takes them ("." dropped in a decimal-places box), "。" is refused.
- Switching the input method off in the middle of a composition and on
  again changes nothing, and a composition after it can be cancelled (Esc)
  without a trace.
- The focus moving in the middle of a composition (a click on another box,
  a click on 计算; Tab is Pinyin's next candidate while it composes, so Esc
  first) leaves the box as it was and no composition behind: the next box
  takes a digit, and 计算 computes from the box's text."""

from harness import SessionCase, case, fcitx, main, wait_for, wait_until
import main_window as mw
import program_tables
from number_oracle import in_number_text_style, rewritten

NUMBER_BOX, INTEGER_BOX, RESULT_BOX = "圆直径编辑框", "圆周率小数点编辑框", "圆计算结果编辑框"
CALCULATE = "圆计算"
# The circle's diameter for the result the cases start from, and another.
DIAMETER, OTHER_DIAMETER = "10", "30"
PROGRAM_NAME = "velquist"  # as the Qt plugin names the program to fcitx5
QT_VERSION = tuple(int(p) for p in program_tables.load()["qt"]["version"].split(".")[:2])

# Space commits Pinyin's first candidate for "shu", which the release's
# dictionary chooses: one Chinese character.
FIRST_CANDIDATE = "the first candidate"

# box, its text (None: the result it shows), the key that commits, what
# fcitx5 commits (None: fcitx5 is offered nothing)
COMMITS = [
    ("dimension box, Space", NUMBER_BOX, DIAMETER, "space", FIRST_CANDIDATE),
    ("dimension box, Enter", NUMBER_BOX, DIAMETER, "Return", "shu"),
    ("decimal-places box, Space", INTEGER_BOX, "12", "space", FIRST_CANDIDATE),
    ("result box, Space", RESULT_BOX, None, "space", None),
]

# The first "." follows no digit and is Pinyin's "。"; the others follow one.
# The box's text after each key.
TYPED_KEYS = ["period", "5", "period", "minus", "1", "period", "2"]
TYPED = [(NUMBER_BOX, ["", "5", "5.", "5.-", "5.-1", "5.-1.", "5.-1.2"]),
         (INTEGER_BOX, ["", "5", "5", "5-", "5-1", "5-1", "5-12"])]


class InputMethod(SessionCase):
    @classmethod
    def make_session(cls):
        return fcitx.FcitxSession(case.PROGRAM)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        s = cls.session
        # A result to start from, computed before the input method is on.
        box = mw.find(s, NUMBER_BOX)
        s.focus_control(box)
        s.set_text(box, DIAMETER)
        wait_for(lambda: s.text(box), DIAMETER, "the diameter")
        s.fcitx.wait_focused(PROGRAM_NAME)
        result = mw.find(s, RESULT_BOX)
        s.click_control(mw.find(s, CALCULATE))
        wait_until(lambda: in_number_text_style(s.text(result)), "the circle's result")
        s.focus_control(box)
        s.fcitx.wait_focused(PROGRAM_NAME)
        s.fcitx.switch(True)

    # -- steps ----------------------------------------------------------

    def focus(self, identifier):
        """Clicks the box; in a box that takes text, waits until fcitx5 has
        its input context focused with Pinyin on."""
        s = self.session
        box = mw.find(s, identifier)
        s.focus_control(box)
        if mw.rule(identifier) != mw.RESULT:
            s.fcitx.wait_focused(PROGRAM_NAME)
            wait_until(lambda: s.fcitx.current_input_method() == fcitx.ON, "Pinyin on")
        return box

    def select_all(self, identifier, text=None):
        """Gives the box the focus and, when given, the text, and selects
        the whole text; returns the box and its text. The starting point is
        set through AT-SPI: Qt's fcitx5 plugin hands the keys fcitx5 leaves
        alone (Ctrl+A, digits) back to the box as fcitx5's answers are read,
        which is not always the order they were pressed in ("10" typed as
        "01" once in twenty runs); the keys under test are each followed
        until the box shows them."""
        s = self.session
        box = self.focus(identifier)
        if text is not None:
            s.set_text(box, text)
            wait_for(lambda: s.text(box), text, f"{identifier} set up")
        text = s.text(box)
        s.select_all(box)
        wait_for(lambda: s.selection(box), text, f"{identifier} selected")
        return box, text

    def compose(self, since):
        """Types "shu" and waits until fcitx5 has sent the program that
        composition."""
        s = self.session
        s.key("s", "h", "u")
        s.fcitx.monitor.wait_event(("preedit", "shu"), since, "composing")

    def assert_selection_kept(self, box, text):
        """Shift+Left, whose effect shows that the text and the whole
        selection were there before it: the selection loses its last
        character and the text stays."""
        s = self.session
        s.key("shift+Left")
        wait_for(lambda: (s.text(box), s.selection(box), s.caret(box)),
                 (text, text[:-1], len(text) - 1), "text, selection and caret")

    # -- cases ----------------------------------------------------------

    def test_commit_over_a_selection(self):
        s = self.session
        monitor = s.fcitx.monitor
        for name, identifier, text, key, committed in COMMITS:
            with self.subTest(name):
                box, text = self.select_all(identifier, text)
                if identifier == RESULT_BOX:
                    self.assertTrue(in_number_text_style(text), f"a result in the box: {text!r}")
                since = monitor.mark()
                if committed is None:
                    s.key("s", "h", "u", key)
                    self.assert_selection_kept(box, text)
                    # Nothing the input method did for those keys can reach
                    # the monitor after this.
                    s.fcitx.sync()
                    offered = [e for e in monitor.events(since)
                               if e[0] == "commit" or e == ("preedit", "shu")]
                    self.assertEqual(offered, [], "composition or commit sent for a result box")
                else:
                    self.compose(since)
                    s.key(key)
                    if committed == FIRST_CANDIDATE:
                        wait_until(lambda: any(e[0] == "commit" and len(e[1]) == 1
                                               and ord(e[1]) > 0x2e80
                                               for e in monitor.events(since)),
                                   f"committing a candidate (fcitx5 sent "
                                   f"{monitor.events(since)!r})")
                    else:
                        monitor.wait_event(("commit", committed), since, "committing")
                    self.assert_selection_kept(box, text)

    def test_digits_minus_and_point(self):
        s = self.session
        for identifier, texts in TYPED:
            with self.subTest(mw.rule(identifier)):
                box = self.focus(identifier)
                s.set_text(box, "")
                wait_for(lambda: s.text(box), "", "emptied")
                # Pinyin's punctuation remembers the last character typed
                # (a "." after a digit stays "."): a BackSpace, which fcitx5
                # sees before the keys that follow, makes it forget.
                s.key("BackSpace")
                since = s.fcitx.monitor.mark()
                # Each key is followed until the box shows it: Qt's fcitx5
                # plugin hands a key fcitx5 leaves alone (a digit) back to
                # the box only once fcitx5 has answered, and a commit fcitx5
                # sends for the next key (a ".") may come first. A key the
                # box refuses changes nothing wherever it lands.
                before = ""
                for key, after in zip(TYPED_KEYS, texts):
                    s.key(key)
                    if after != before:
                        wait_for(lambda: s.text(box), after, f"the text after {key}")
                    before = after
                s.fcitx.monitor.wait_event(("commit", "。"), since, "the first point")

    def test_switching_off_and_on(self):
        s = self.session
        box, text = self.select_all(NUMBER_BOX, DIAMETER)
        since = s.fcitx.monitor.mark()
        self.compose(since)
        s.fcitx.switch(False)
        s.fcitx.switch(True)
        # On again, a composition cancelled with Esc leaves no trace either.
        self.compose(s.fcitx.monitor.mark())
        s.key("Escape")
        self.assert_selection_kept(box, text)

    def test_focus_moving_in_the_middle(self):
        s = self.session
        following = program_tables.tab_sequence()
        after_number_box = following[(following.index(NUMBER_BOX) + 1) % len(following)]
        result = mw.find(s, RESULT_BOX)
        # name, the diameter, the moves, the control that has the focus then
        rows = [
            ("a click on another box", DIAMETER,
             lambda: s.click_control(mw.find(s, INTEGER_BOX)), INTEGER_BOX),
            ("Esc, then Tab", DIAMETER, lambda: s.key("Escape", "Tab"), after_number_box),
        ]
        # With Debian 13's Qt 6.8 and fcitx5 5.1 a click on 计算 in the middle
        # of a composition gives it the focus but, one time in two, does not
        # press it: the result stays. Known and not yet mended; where it
        # holds (Qt 6.4), it is checked.
        if QT_VERSION < (6, 8):
            rows.append(("a click on 计算", OTHER_DIAMETER,
                         lambda: s.click_control(mw.find(s, CALCULATE)), CALCULATE))
        for name, diameter, move, target in rows:
            with self.subTest(name):
                box, text = self.select_all(NUMBER_BOX, diameter)
                shown = s.text(result)
                self.compose(s.fcitx.monitor.mark())
                move()
                reached = mw.find(s, target)
                wait_for(lambda: s.is_focused(reached), True, "the focus moved")
                wait_for(lambda: s.text(box), rewritten(text), "the box left")
                if target == CALCULATE:
                    wait_until(lambda: s.text(result) != shown and
                               in_number_text_style(s.text(result)),
                               f"a new result from {text} (was {shown})")
                    reached = self.focus(NUMBER_BOX)
                # No composition is left in fcitx5 either: a digit goes in.
                s.select_all(reached)
                wait_for(lambda: s.selection(reached), s.text(reached), "the text selected")
                s.key("7")
                wait_for(lambda: s.text(reached), "7", "a digit typed after the move")


if __name__ == "__main__":
    main(tools=["fcitx5"], check=fcitx.missing)
