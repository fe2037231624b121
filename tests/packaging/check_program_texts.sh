#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_program_texts.sh TABLES
# The glyph check of clean_install.sh is only as good as program_texts.py:
# every character of every text in the exported tables TABLES must come out
# of it. The texts are found here without its help, as every string of the
# file but those that name or classify something (identifiers, the tab order,
# kinds, roles, rules, message names, Qt's version), so that a kind of text
# it skips, or one the export gains later, shows here.
set -euo pipefail
tables=$1
here=$(cd "$(dirname "$0")" && pwd)
found=$(python3 "$here/program_texts.py" "$tables")
python3 - "$tables" "$found" <<'PY'
import json, sys

NOT_SHOWN = {"id", "kind", "role", "rule", "group", "control", "name", "initial_focus",
             "tab_sequence", "qt"}

def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)
    elif isinstance(value, dict):
        for k, v in value.items():
            if k not in NOT_SHOWN:
                yield from strings(v)

tables = json.load(open(sys.argv[1], encoding="utf-8"))
shown = {c for s in strings(tables) for c in s if ord(c) >= 0x20 and c != "\x7f"}
found = {chr(int(code, 16)) for code in sys.argv[2].split()}
missing = "".join(sorted(shown - found))
if missing:
    sys.exit(f"FAIL: program_texts.py misses: {missing}")
# The formula window's "＋", the tooltip's "π", a message's and the start-up
# error box's characters stand for texts of every kind.
for c in "＋π请错":
    if c not in found:
        sys.exit(f"FAIL: program_texts.py misses {c}")
print(f"program_texts.py finds {len(found)} characters, the {len(shown)} of the exported texts among them")
PY
