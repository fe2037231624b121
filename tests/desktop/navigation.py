# SPDX-License-Identifier: GPL-3.0-or-later
"""Tab, Shift+Tab, the arrows on radio buttons, Space and Enter, on a real
keyboard: what moves the focus, what selects and what clicks.

Each case starts from a fresh program, so that no selection or focus is left
from another. The focus each case waits for differs from where its click put
it; where it arrives before the last key (a Space on the reached control), the
texts and selections waited for are those only that key gives. Enter, which
changes nothing, is followed by a Tab."""

from harness import SessionCase, main, wait_for
import main_window as mw

# name, control clicked first, what is typed into it first (None: nothing),
# keys, the control focused afterwards, {edit box: text} and radio buttons
# selected afterwards
CASES = [
    ("Tab to the next control", "圆计算结果编辑框", None, ["Tab"], "圆直径编辑框", {}, []),
    ("Shift+Tab wraps to the last", "圆计算结果编辑框", None, ["shift+Tab"], "矩形表面积", {}, []),
    ("Tab rewrites the box it leaves and wraps", "矩形长", "007.50", ["Tab", "Tab"],
     "圆计算结果编辑框", {"矩形长": "7.5"}, []),
    ("Right selects the next radio button", "圆周长", None, ["Right"], "圆面积", {}, ["圆面积"]),
    ("Left selects the previous one", "圆面积", None, ["Left"], "圆周长", {}, ["圆周长"]),
    ("Down runs the reached button's click", "矩形周长", None, ["Down"], "矩形体积",
     {"矩形高": ""}, ["矩形体积"]),
    ("Up wraps within the group", "矩形面积", None, ["Up"], "矩形表面积", {"矩形高": "1"},
     ["矩形表面积"]),
    ("Space on a button clicks it", "圆直径编辑框", "10", ["Tab", "Tab", "space"], "圆计算",
     {"圆计算结果编辑框": "31.4"}, []),
    # Enter changes nothing; the Tab after it, which moves on from the
    # button, shows it was handled, and where.
    ("Enter on a button does nothing", "圆直径编辑框", "10", ["Tab", "Tab", "Return", "Tab"],
     "圆面积", {"圆计算结果编辑框": ""}, []),
    ("Space on a radio button selects it", "圆直径编辑框", "10",
     ["Tab", "Tab", "Tab", "space"], "圆面积", {"圆直径编辑框": ""}, ["圆面积"]),
]


class Navigation(SessionCase):
    fresh_program = True

    def check(self, start, typed, keys, focused, texts, selected):
        s = self.session
        # The click handled first: the opening focus may be where a case ends.
        s.focus_control(mw.find(s, start))
        if typed is not None:
            s.type_text(typed)
        s.key(*keys)
        target = mw.find(s, focused)
        wait_for(lambda: s.is_focused(target), True, f"focus on {focused}")
        # A Space after the focus has arrived is handled later still.
        for identifier, text in texts.items():
            box = mw.find(s, identifier)
            wait_for(lambda: s.text(box), text, identifier)
        for identifier in selected:
            group = mw.CONTROLS[identifier][0]
            radios = [r for r in mw.RADIOS if mw.CONTROLS[r][0] == group]
            wait_for(lambda: [r for r in radios if s.is_checked(mw.find(s, r))], [identifier],
                     f"selected in {group}")


def _case(row):
    return lambda self: self.check(*row[1:])


for _row in CASES:
    setattr(Navigation, "test_" + _row[0].replace(" ", "_").replace("'", ""), _case(_row))

if __name__ == "__main__":
    main()
