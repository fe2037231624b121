# SPDX-License-Identifier: GPL-3.0-or-later
"""Characters each input rule accepts and refuses, typed on the main keyboard
and on the keypad with Num Lock on and off, as the X server translates them.

Each row types refused keys between accepted ones and ends on an accepted
one, so the final text shows every key was handled, in order; the read-only
box, which takes none, is left with Tab, and the focus arriving on the next
control shows the keys before it were handled."""

from harness import SessionCase, main, wait_for
import main_window as mw

NUMBER, INTEGER, RESULT = "圆直径编辑框", "圆周率小数点编辑框", "圆计算结果编辑框"
AFTER_RESULT = "圆直径编辑框"  # where Tab goes from the result box

MAIN_KEYS = ["a", "1", "plus", "2", "e", "3", "minus", "space", "4", "period", "comma", "5",
             "E", "6", "7", "8", "9", "0"]
# The keypad's own keys, named by what they are with Num Lock off; with it on
# the server turns them into 1-9, 0 and the decimal point.
KEYPAD = ["KP_End", "KP_Down", "KP_Next", "KP_Left", "KP_Begin", "KP_Right", "KP_Home", "KP_Up",
          "KP_Prior", "KP_Insert", "KP_Delete", "KP_Subtract", "KP_Add", "KP_Multiply",
          "KP_Divide", "KP_End"]
# With Num Lock off: move right twice, Delete, to the end, "-", to the start,
# keys without a number character, "-".
KEYPAD_OFF = ["KP_Right", "KP_Right", "KP_Delete", "KP_End", "KP_Subtract", "KP_Home", "KP_Begin",
              "KP_Add", "KP_Multiply", "KP_Divide", "KP_Subtract"]

# name, box, Num Lock, starting text, keys, text afterwards
CASES = [
    ("number box, main keyboard", NUMBER, False, "", MAIN_KEYS, "123-4.567890"),
    ("decimal-places box, main keyboard", INTEGER, False, "", MAIN_KEYS, "123-4567890"),
    ("number box, keypad, Num Lock on", NUMBER, True, "", KEYPAD, "1234567890.-1"),
    ("decimal-places box, keypad, Num Lock on", INTEGER, True, "", KEYPAD, "1234567890-1"),
    ("number box, keypad, Num Lock off", NUMBER, False, "12345", KEYPAD_OFF, "-1245-"),
    ("decimal-places box, keypad, Num Lock off", INTEGER, False, "12345", KEYPAD_OFF, "-1245-"),
    ("result box, main keyboard and keypad", RESULT, True, "",
     ["1", "minus", "KP_End", "period"], ""),
]


class TypedCharacters(SessionCase):
    def test_rules(self):
        s = self.session
        for name, identifier, numlock, text, keys, after in CASES:
            with self.subTest(name):
                s.numlock(numlock)
                box = mw.find(s, identifier)
                s.focus_control(box)
                if identifier != RESULT:
                    s.key("ctrl+a", "BackSpace")
                    if text:
                        s.type_text(text)
                    s.key("Home")
                wait_for(lambda: (s.text(box), s.caret(box), s.is_focused(box)),
                         (text, 0, True), "setting up")
                s.key(*keys)
                if identifier == RESULT:
                    s.key("Tab")
                    following = mw.find(s, AFTER_RESULT)
                    wait_for(lambda: s.is_focused(following), True, "the focus after Tab")
                    self.assertEqual(s.text(box), after, "text")
                else:
                    wait_for(lambda: s.text(box), after, "text")


if __name__ == "__main__":
    main()
