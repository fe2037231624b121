# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window's controls as the desktop tests address them, read from
the program's own tables that the build exports (program_tables.py).

The program's own identifiers (圆直径编辑框) are not visible from outside; an
edit box is announced by the label beside it and a button or radio button by
its text, inside its group box. CONTROLS maps each identifier of an edit
box, radio button or button to that (group box title, accessible name, AT-SPI
role) and to the edit box's input rule, as the program itself gives them.
"""

import program_tables

TITLE = program_tables.title("MainWindow")

# An edit box's input rule: the program's EditInputMode.
NUMBER, INTEGER, RESULT = "DoubleNumber", "IntegerText", "ReadOnly"

_KINDS = ("edit box", "radio button", "push button")
_ADDRESSED = [c for c in program_tables.controls() if c["kind"] in _KINDS]

# identifier: (group box, accessible name, role, rule of an edit box)
CONTROLS = {c["id"]: (program_tables.group_title(c["group"]), c["accessible_name"], c["role"],
                      c["rule"]) for c in _ADDRESSED}

EDIT_BOXES = [c["id"] for c in _ADDRESSED if c["kind"] == "edit box"]
RADIOS = [c["id"] for c in _ADDRESSED if c["kind"] == "radio button"]
BUTTONS = [c["id"] for c in _ADDRESSED if c["kind"] == "push button"]

# What the boxes and radio buttons hold when the window opens.
INITIAL_TEXTS = {c["id"]: c["text"] for c in _ADDRESSED if c["kind"] == "edit box"}
INITIALLY_SELECTED = {c["id"] for c in _ADDRESSED if c["selected"]}


def rule(identifier):
    return CONTROLS[identifier][3]


def find(session, identifier):
    """The control with that identifier in the running program."""
    group, name, role, _ = CONTROLS[identifier]
    return session.control(name, within=group, role=role)
