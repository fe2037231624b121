# SPDX-License-Identifier: GPL-3.0-or-later
"""A seeded random walk of real key presses and clicks, checked after every
action with the window tests' monkey invariants:

- a message box appears only after a "计算" button, with one of the program's
  own texts and captions ("信息：", or "计算结果" for the notes), and Enter
  dismisses it;
- a result box changes only when its own button is pressed, and then to a
  text in the number text style, or is emptied by the circle's radio buttons;
- a typed character goes in at the caret (over the selection) exactly when
  the box's rule accepts it; Delete and BackSpace remove exactly the selection
  or the character beside the caret;
- a dimension box that loses the focus holds its rewriting; the radio buttons'
  side effects write what they write; every other box keeps its text.

After each action the walk waits until the program has read it
(sync_program), so the state it checks is the one the action left.

VELQUIST_WALK_SEED and VELQUIST_WALK_ACTIONS choose another walk."""

import os
import random

from harness import SessionCase, main, wait_until
import main_window as mw
from number_oracle import in_number_text_style, rewritten
import program_tables

SEED = int(os.environ.get("VELQUIST_WALK_SEED", "10"))
ACTIONS = int(os.environ.get("VELQUIST_WALK_ACTIONS", "300"))

TYPED = {"0": "0", "1": "1", "2": "2", "5": "5", "9": "9", "minus": "-", "period": ".",
         "a": "a", "e": "e", "plus": "+", "space": " "}
# The caret moves back often, so that Delete has something to delete.
EDITING = ["Delete", "Delete", "BackSpace", "Home", "Home", "End", "Left", "Left", "Right",
           "shift+Left", "shift+Right", "ctrl+a", "ctrl+c", "ctrl+v", "ctrl+x", "ctrl+z",
           "shift+Delete", "shift+Insert"]
# Keys that change a box's text in ways this walk does not model (the
# clipboard and the undo history): the box may then hold anything.
UNMODELLED = {"ctrl+v", "ctrl+x", "ctrl+z", "shift+Delete", "shift+Insert"}
CAPTIONS = tuple(program_tables.captions())
# Each group's button and the result box it writes: the group's read-only box.
RESULT_OF = {b: next(k for k in mw.EDIT_BOXES
                     if mw.CONTROLS[k][0] == mw.CONTROLS[b][0] and mw.rule(k) == mw.RESULT)
             for b in mw.BUTTONS}
RADIO_WRITES = {"圆周长": {"圆直径编辑框": "", "圆计算结果编辑框": ""},
                "圆面积": {"圆直径编辑框": "", "圆计算结果编辑框": ""},
                "矩形周长": {"矩形高": "1"}, "矩形面积": {"矩形高": "1"}, "矩形体积": {"矩形高": ""}}


def accepts(identifier, ch):
    rule = mw.rule(identifier)
    if rule == mw.NUMBER:
        return ch.isdigit() or ch in "-."
    if rule == mw.INTEGER:
        return ch.isdigit() or ch == "-"
    return False


# --- the walk -----------------------------------------------------------------

class RandomWalk(SessionCase):
    def test_walk(self):
        print(f"seed {SEED}, {ACTIONS} actions", flush=True)
        problem = walk(self.session)
        self.assertIsNone(problem)


def walk(s):
    messages = set(program_tables.messages().values())
    rng = random.Random(SEED)
    controls = {k: mw.find(s, k) for k in mw.CONTROLS}
    places = {}
    for k, acc in controls.items():
        x, y, w, h = s.extents(acc)
        places[k] = (x + w // 2, y + h // 2)

    likely = []  # where the focus probably is: asked first, since one control has it

    def snapshot():
        texts = {k: s.text(controls[k]) for k in mw.EDIT_BOXES}
        order = [k for k in likely if k in controls] + list(controls)
        focused = next((k for k in order if s.is_focused(controls[k])), None)
        return texts, focused

    def message_frames():
        return [f for f in s.app.frames() if f.name in CAPTIONS]

    def answer_messages(allowed):
        """Dismisses every box that is up; returns a fault or None."""
        for _ in range(5):
            frames = message_frames()
            if not frames:
                return None
            if not allowed:
                return f"a message box appeared: {frames[0].name}"
            frame = frames[0]
            texts = s.app.texts(frame, "label")
            if len(texts) != 1 or texts[0] not in messages:
                return f"message {texts} under the caption {frame.name}"
            wait_until(lambda: s.is_active(frame), "the box active")
            s.key("Return")
            wait_until(lambda: frame not in message_frames(), "the box to close")
        return "message boxes kept coming"

    history = []
    texts, focused = snapshot()
    for step in range(ACTIONS):
        box_focused = focused in mw.EDIT_BOXES
        roll = rng.random()
        caret = selection = None
        if box_focused and roll < 0.35:
            key = rng.choice(list(TYPED))
            action = ("type", key)
        elif box_focused and roll < 0.55:
            key = rng.choice(EDITING)
            action = ("edit", key)
        elif roll < 0.75 or focused is None:
            # Keys need a control with the focus to go to.
            action = ("click", rng.choice(list(mw.CONTROLS)))
        elif roll < 0.85:
            action = ("key", rng.choice(["Tab", "shift+Tab"]))
        elif roll < 0.93:
            action = ("key", rng.choice(["Up", "Down", "Left", "Right"]))
        else:
            action = ("key", rng.choice(["space", "space", "Return"]))
        if box_focused and action[0] in ("type", "edit"):
            t = controls[focused].queryText()
            caret = t.caretOffset
            selection = t.getSelection(0) if t.getNSelections() else None
        history.append(f"{step}: {action[0]} {action[1]} (focus {focused})")
        likely[:] = [action[1], focused]

        if action[0] == "click":
            s.click(*places[action[1]])
        else:
            s.key(action[1])
        s.sync_program()

        pressed = None  # the button whose click ran
        if action[0] == "click" and action[1] in mw.BUTTONS:
            pressed = action[1]
        elif action == ("key", "space") and focused in mw.BUTTONS:
            pressed = focused
        fault = answer_messages(pressed is not None)

        state = {}

        def check():
            if fault:
                return fault
            now, now_focused = state["now"] = snapshot()
            clicked_radio = None
            if action[0] == "click" and action[1] in mw.RADIOS:
                clicked_radio = action[1]
            elif action == ("key", "space") and focused in mw.RADIOS:
                clicked_radio = focused
            elif action[0] == "key" and action[1] in ("Up", "Down", "Left", "Right") \
                    and focused in mw.RADIOS and now_focused != focused:
                clicked_radio = now_focused
            expected = {}
            free = set()
            if focused in mw.EDIT_BOXES and now_focused != focused \
                    and mw.rule(focused) == mw.NUMBER:
                expected[focused] = rewritten(texts[focused])
            if action[0] in ("type", "edit") and mw.rule(focused) != mw.RESULT:
                old = texts[focused]
                start, end = selection if selection else (caret, caret)
                if action[0] == "type":
                    ch = TYPED[action[1]]
                    expected[focused] = old[:start] + ch + old[end:] if accepts(focused, ch) else old
                elif action[1] == "Delete":
                    expected[focused] = old[:start] + old[end:] if selection else \
                        old[:caret] + old[caret + 1:]
                elif action[1] == "BackSpace":
                    expected[focused] = old[:start] + old[end:] if selection else \
                        old[:max(caret - 1, 0)] + old[caret:]
                elif action[1] in UNMODELLED:
                    free.add(focused)
            expected.update(RADIO_WRITES.get(clicked_radio, {}))
            for k in mw.EDIT_BOXES:
                if k in free:
                    continue
                if mw.rule(k) == mw.RESULT and k not in expected and now[k] != texts[k]:
                    if pressed and RESULT_OF[pressed] == k and in_number_text_style(now[k]):
                        continue
                    return f"{k} changed from {texts[k]!r} to {now[k]!r}"
                want = expected.get(k, texts[k])
                if now[k] != want:
                    return f"{k} holds {now[k]!r}, expected {want!r}"
            return None

        problem = check()
        if problem:
            print("\n".join(history[-12:]))
            return f"random walk, seed {SEED}, action {step}: {problem}"
        texts, focused = state["now"] if "now" in state else snapshot()
    return None


if __name__ == "__main__":
    main()
