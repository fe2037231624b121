# SPDX-License-Identifier: GPL-3.0-or-later
"""The names the desktop cases find the program's windows, boxes and menu
by, taken from the program's own tables (main_window.py has the main
window's title and controls)."""

import program_tables

MESSAGE_CAPTION = program_tables.default_caption()
FORMULA_TITLE = program_tables.title("FormulaWindow")
ABOUT_TITLE = program_tables.title("AboutWindow")
HELP_MENU = program_tables.menu("帮助")["accessible_name"]
FORMULAS_ITEM = program_tables.menu_item("查看运算公式")["accessible_name"]
ABOUT_ITEM = program_tables.menu_item("关于")["accessible_name"]
# Frame included, by title.
OUTER_SIZES = {program_tables.title(w): program_tables.outer_size(w)
               for w in ("MainWindow", "FormulaWindow", "AboutWindow")}
