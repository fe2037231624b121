# SPDX-License-Identifier: GPL-3.0-or-later
"""Editing keys in the edit boxes, pressed on a real keyboard (XTEST).

X11 gives Delete and Shift+Delete the text U+007F and BackSpace U+0008, which
no offscreen key event carries; each row here is one key that way. What each
row waits for can only be there once all its keys were handled: a row whose
keys leave the text as it was waits for the selection they make, or ends with
keys that change the text."""

from harness import SessionCase, main, wait_for
import main_window as mw

NUMBER_BOX = "圆直径编辑框"
OTHER_BOX = "矩形长"
INTEGER_BOX = "圆周率小数点编辑框"

# name, box, starting text, caret, keys, expected text, expected selection,
# and what pasting into the other box must give afterwards (None: not tried)
CASES = [
    ("Delete", NUMBER_BOX, "12345", 2, ["Delete"], "1245", "", None),
    ("Delete over a selection", NUMBER_BOX, "12345", 1,
     ["shift+Right", "shift+Right", "Delete"], "145", "", None),
    ("Delete in a decimal-places box", INTEGER_BOX, "25", 0, ["Delete"], "5", "", None),
    ("BackSpace", NUMBER_BOX, "12345", 2, ["BackSpace"], "1345", "", None),
    ("Home", NUMBER_BOX, "12345", 3, ["Home", "9"], "912345", "", None),
    ("End", NUMBER_BOX, "12345", 1, ["End", "9"], "123459", "", None),
    ("Shift+Left", NUMBER_BOX, "12345", 5, ["shift+Left", "shift+Left"], "12345", "45", None),
    ("Shift+Right", NUMBER_BOX, "12345", 0, ["shift+Right"], "12345", "1", None),
    ("Ctrl+A", NUMBER_BOX, "12345", 2, ["ctrl+a", "7"], "7", "", None),
    ("Ctrl+C then Ctrl+V into another box", NUMBER_BOX, "12345", 0,
     ["shift+End", "ctrl+c"], "12345", "12345", "12345"),
    ("Ctrl+X", NUMBER_BOX, "12345", 1, ["shift+Right", "shift+Right", "ctrl+x"], "145", "", "23"),
    # Undone, the text is as it was: the 7 typed after it shows the undo
    # was handled (without it the text would read 1234597).
    ("Ctrl+Z", NUMBER_BOX, "12345", 5, ["9", "ctrl+z", "End", "7"], "123457", None, None),
    ("Shift+Delete", NUMBER_BOX, "12345", 0, ["shift+End", "shift+Delete"], "", "", "12345"),
    ("Shift+Insert", NUMBER_BOX, "12345", 0,
     ["shift+Right", "ctrl+c", "End", "shift+Insert"], "123451", "", None),
]


class EditingKeys(SessionCase):
    def put(self, identifier, text, caret):
        """Gives the box the focus, the text and the caret, and checks them."""
        s = self.session
        box = mw.find(s, identifier)
        s.focus_control(box)
        s.key("ctrl+a")
        if text:
            s.type_text(text)
        else:
            s.key("BackSpace")
        s.key("Home", *["Right"] * caret)
        wait_for(lambda: (s.text(box), s.caret(box)), (text, caret), f"setting up {identifier}")
        return box

    def test_keys(self):
        s = self.session
        for name, identifier, text, caret, keys, after, selected, pasted in CASES:
            with self.subTest(name):
                self.put(OTHER_BOX, "", 0)
                box = self.put(identifier, text, caret)
                s.key(*keys)
                if selected:
                    # The selection is what changes here; the text must be
                    # right once it has.
                    wait_for(lambda: s.selection(box), selected, "selection")
                    self.assertEqual(s.text(box), after, "text")
                else:
                    wait_for(lambda: s.text(box), after, "text")
                    if selected is not None:
                        self.assertEqual(s.selection(box), selected, "selection")
                if pasted is not None:
                    other = mw.find(s, OTHER_BOX)
                    s.focus_control(other)
                    s.key("ctrl+v")
                    wait_for(lambda: s.text(other), pasted, "pasted into the other box")


if __name__ == "__main__":
    main()
