# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's own tables, as the build exported them from the program.

Every build of the program writes program-tables.json into its build tree
(tables/export_program_tables.cpp): the main window built by the program's
own code and walked as a screen reader finds it, the three windows' titles
and outer sizes, the menu, the tooltips, the formula and About texts, every
message and caption, the message box's OK word and the start-up error box.
The tests take their expected texts from here, never from a copy.

The file is the one named by VELQUIST_PROGRAM_TABLES (CTest sets it), else
the dev build's, build/program-tables.json beside this checkout's sources.
Standard library only, for Debian's /usr/bin/python3.
"""

import json
import os

ENVIRONMENT = "VELQUIST_PROGRAM_TABLES"
SOURCES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEV_BUILD_FILE = os.path.join(SOURCES, "build", "program-tables.json")

_loaded = {}


def path():
    return os.environ.get(ENVIRONMENT) or DEV_BUILD_FILE


def load(file=None):
    """The whole export as Python values (read once per file)."""
    file = file or path()
    if file not in _loaded:
        try:
            with open(file, encoding="utf-8") as f:
                _loaded[file] = json.load(f)
        except FileNotFoundError:
            raise FileNotFoundError(
                f"{file}: no exported program tables; build the program (cmake --build), "
                f"which writes them, or name the file in {ENVIRONMENT}") from None
    return _loaded[file]


def window(definition):
    """A window's frame: MainWindow, FormulaWindow or AboutWindow, as
    {"title", "outer_size": [w, h], "minimise_box"}."""
    return load()["windows"][definition]


def title(definition):
    return window(definition)["title"]


def outer_size(definition):
    return tuple(window(definition)["outer_size"])


def controls():
    """The main window's controls in its own order, each {"id", "kind"
    (label, edit box, radio button, push button), "group" (its group box's
    id), "accessible_name", "role" (AT-SPI's word), "rule" (an edit box's
    EditInputMode: ReadOnly, IntegerText, DoubleNumber), "text" (as the
    window opens), "selected" (a radio button's, as it opens)}."""
    return load()["main_window"]["controls"]


def groups():
    """The group boxes, each {"id", "title", "accessible_name", "role"}."""
    return load()["main_window"]["groups"]


def group_title(group_id):
    return next(g["title"] for g in groups() if g["id"] == group_id)


def tab_sequence():
    """The identifiers in the order of Tab; a ring: Tab on the last goes to
    the first."""
    return load()["main_window"]["tab_sequence"]


def menus():
    """The menu bar's menus, each {"id", "title", "accessible_name", "role",
    "items": [{"id", "text", "accessible_name", "role"}]}."""
    return load()["main_window"]["menus"]


def menu(menu_id):
    return next(m for m in menus() if m["id"] == menu_id)


def menu_item(item_id):
    return next(i for m in menus() for i in m["items"] if i["id"] == item_id)


def tooltips():
    """{control id: the tip's lines}."""
    return {t["control"]: t["lines"] for t in load()["main_window"]["tooltips"]}


def messages():
    """{name in core/message_texts.h: text}, every text the calculators have."""
    return {m["name"]: m["text"] for m in load()["messages"]}


def message(name):
    return messages()[name]


def captions():
    """The captions a calculator's message box can have."""
    return list(load()["captions"])


def default_caption():
    return load()["message_box"]["default_caption"]


def ok_button():
    """The message box's one button as a screen reader names it (Qt's word,
    in Chinese when Qt's catalogue was there to load)."""
    return load()["message_box"]["ok_button"]


def startup_error():
    """{"caption", "text"} of the box with which start-up gives up."""
    return load()["startup_error"]


def displayed_texts(tables=None):
    """Every text the program shows: window titles, group titles, labels,
    radio button and button texts, initial box texts, menus, tooltips, the
    formula and About texts, messages, captions, the message box's word and
    the start-up error box."""
    t = tables or load()
    texts = [w["title"] for w in t["windows"].values()]
    main = t["main_window"]
    texts += [g["title"] for g in main["groups"]]
    texts += [c["text"] for c in main["controls"]] + [c["accessible_name"] for c in main["controls"]]
    for m in main["menus"]:
        texts += [m["title"]] + [i["text"] for i in m["items"]]
    for tip in main["tooltips"]:
        texts += tip["lines"]
    texts += [t["formula_text"], t["about_text"]]
    texts += [m["text"] for m in t["messages"]] + t["captions"]
    texts += [t["message_box"]["default_caption"], t["message_box"]["ok_button"]]
    texts += [t["startup_error"]["caption"], t["startup_error"]["text"]]
    return texts
