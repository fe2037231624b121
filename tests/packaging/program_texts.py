#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""program_texts.py TABLES

Prints, one per line as a hexadecimal code point, every character of the
texts the program shows, as the build exported them from the program itself
into TABLES (program-tables.json in the build tree, beside the package that
scripts/package.sh makes there): the windows' titles, the group boxes'
titles, labels, radio button and button texts, the boxes' initial texts, the
menu, the tooltips, the formula and About texts, every message and caption,
the message box's OK word and the start-up error box. Control characters
(the texts' line breaks) are left out.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
import program_tables  # noqa: E402 (found beside the desktop tests)


def main(args):
    if len(args) != 1:
        sys.exit(__doc__)
    if not os.path.isfile(args[0]):
        sys.exit(f"{args[0]}: no exported program tables; the build that made the package "
                 "writes them to program-tables.json in its build tree")
    chars = set("".join(program_tables.displayed_texts(program_tables.load(args[0]))))
    for c in sorted(chars):
        if ord(c) >= 0x20 and c != '\x7f':
            print(f'{ord(c):04x}')


if __name__ == '__main__':
    main(sys.argv[1:])
