#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_package.sh DEB SOURCE_DIR
# Looks at the binary package dpkg-buildpackage made as apt and a desktop
# will: the fields apt reads, every file where the menu, the icon theme, the
# software centres and man look for it, the menu entry and the metainfo as
# their validators read them, and the versions the package carries.
set -euo pipefail
deb=$(realpath "$1") src=$2
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "== $(basename "$deb"): control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velquist ] || fail "package name is '$(field Package)'"
[ "$(field Section)" = math ] || fail "section is '$(field Section)'"
depends=$(field Depends)
echo "Depends: $depends"
# What the program needs to be readable, beside the libraries dh_shlibdeps
# found, which come with the version floor of the Qt it was built with.
for need in 'fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei' 'qt6-translations-l10n' \
            'libqt6widgets6(t64)? \(>= [^)]+\)' 'libqt6core6(t64)? \(>= [^)]+\)'; do
  grep -Eq "(^|, )$need(,|$)" <<<"$depends" || fail "Depends lacks $need"
done

echo "== unpacked files"
# Everything lives under /usr, in the folders of the program, the menu, the
# icon theme, AppStream, the manual and the package's documentation; anything
# else is a stray install rule.
stray=$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' \
  | grep -Ev '^\./usr/(bin/velquist|share/(applications/velquist\.desktop|metainfo/org\.example\.velquist\.metainfo\.xml|icons/hicolor/[^/]+/apps/velquist\.(png|svg)))$' \
  | grep -Ev '^\./usr/share/(man/man1/velquist\.1\.gz|doc/velquist/(copyright|changelog\.gz))$' || true)
[ -z "$stray" ] || fail "files outside the expected places: $stray"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
desktop="$share/applications/velquist.desktop"
metainfo="$share/metainfo/org.example.velquist.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry at ${desktop#"$root"}"
[ -f "$metainfo" ] || fail "no metainfo at ${metainfo#"$root"}"
cmp -s "$share/doc/velquist/copyright" "$src/debian/copyright" || fail "the copyright file is not debian/copyright"

# The entry's Exec and Icon, and the metainfo's launchable, must name what
# the package holds, or the menu shows an entry that cannot start or has no icon.
exec_name=$(sed -n 's/^Exec=//p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -x "$root/usr/bin/$exec_name" ] && [ "$(head -c 4 "$root/usr/bin/$exec_name")" = $'\x7fELF' ] \
  || fail "Exec=$exec_name is no program in /usr/bin"
[ "$launchable" = "$(basename "$desktop")" ] || fail "metainfo launches '$launchable', the entry is $(basename "$desktop")"
svg="$share/icons/hicolor/scalable/apps/$icon_name.svg"
cmp -s "$svg" "$src/packaging/velquist.svg" || fail "Icon=$icon_name has no scalable SVG"
for side in 16 32 48 64 128 256; do
  png="$share/icons/hicolor/${side}x${side}/apps/$icon_name.png"
  # A PNG's IHDR holds its width and height as 32-bit big-endian numbers.
  size=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
  [ "$size" = "${side}x${side}" ] || fail "no ${side} px PNG at ${png#"$root"} (${size:-missing})"
done
echo "program, desktop entry, metainfo, icons, manual page, copyright and changelog are in place"

echo "== the menu entry and the metainfo as their validators read them"
"$here/validate.sh" desktop "$desktop"
"$here/validate.sh" metainfo "$metainfo"

echo "== versions"
"$here/check_versions.sh" "$src" "$deb"
