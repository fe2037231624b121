#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_spdx.sh [--list] SOURCE_DIR
# Every file of the checkout that takes comments starts with the line
#   <comment> SPDX-License-Identifier: GPL-3.0-or-later
# (after the #! line of a script): "//" in C++, ".\"" in the manual page's
# roff, "#" in everything else (Python, shell, CMake, make, debhelper's and
# autopkgtest's control files, the menu entry, the tools' settings). Left
# out are the files that take no comments or are data: images, fuzzer
# inputs, Markdown, JSON, XML (the metainfo is CC0 by AppStream's rule, the
# icon is artwork), the licence texts and the changelog and source format
# dpkg reads. The files are git's: those tracked, and those not yet added
# that git does not ignore; outside a git checkout there are none to
# check (status 77, a skip).
# --list prints, for each file without the line, its comment and its path
# separated by a tab, and nothing else.
set -euo pipefail
list=
[ "${1:-}" != --list ] || { list=1; shift; }
src=$1
spdx='SPDX-License-Identifier: GPL-3.0-or-later'
if ! git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: no tracked files to check"
  exit 77
fi
cd "$src"

missing=0 checked=0
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  case $file in
    fuzz/corpus/* | *.png | *.md | *.json | *.xml | *.svg | LICENSE | debian/copyright | \
      debian/changelog | debian/source/format) continue ;;
    *.cpp | *.h) comment=// ;;
    *.1) comment='.\"' ;;
    *) comment='#' ;;
  esac
  checked=$((checked + 1))
  head=$(head -n 2 "$file")
  [[ $head == '#!'* ]] && head=$(sed -n 2p <<<"$head") || head=$(head -n 1 <<<"$head")
  [ "$head" = "$comment $spdx" ] && continue
  missing=$((missing + 1))
  if [ -n "$list" ]; then
    printf '%s\t%s\n' "$comment" "$file"
  else
    echo "FAIL: $file does not start with \"$comment $spdx\""
  fi
done < <(git ls-files -z --cached --others --exclude-standard)
[ -n "$list" ] || echo "$((checked - missing)) of the $checked files that take comments start with the SPDX line"
[ "$missing" -eq 0 ]
