#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_versions.sh SOURCE_DIR [DEB]
# The release is written in four places, which must agree, or it would go out
# under two numbers or two dates: CMake's project version, the top entry of
# debian/changelog (which dpkg takes the package's version from), the
# metainfo's latest release and the manual page's header. With DEB, the
# package and the changelog and manual page inside it must carry it too.
set -euo pipefail
src=$1 deb=${2:-}
failed=0
agree() {
  if [ "$2" = "$3" ]; then
    echo "ok: $1 is $3"
  else
    echo "FAIL: $1 is '$2', the changelog's top entry says $3" >&2
    failed=1
  fi
}

# The top entry: "velquist (VERSION) DISTRIBUTION; urgency=...", then its
# trailer " -- NAME <MAIL>  Fri, 11 Dec 2026 12:00:00 +0000".
changelog_version() { sed -n '1s/^velquist (\([^)]*\)) .*/\1/p'; }
version=$(changelog_version <"$src/debian/changelog")
trailer=$(sed -n '/^ -- .*>  /{p;q}' "$src/debian/changelog")
day=$(sed -n 's/.*>  [A-Z][a-z][a-z], \([0-9]\{1,2\} [A-Z][a-z][a-z] [0-9]\{4\}\) .*/\1/p' <<<"$trailer")
[ -n "$version" ] && [ -n "$day" ] || { echo "FAIL: no version or date in debian/changelog's top entry" >&2; exit 1; }
iso_day=$(date -u -d "$day" +%Y-%m-%d)
echo "the changelog's top entry: $version of $day"

agree "CMake's project version" \
  "$(sed -n 's/^project(Velquist VERSION \([^ ]*\).*/\1/p' "$src/CMakeLists.txt")" "$version"
# AppStream lists releases newest first; the first <release> is the latest.
release=$(grep -o '<release [^>]*>' "$src/packaging/org.example.velquist.metainfo.xml" | head -n1)
agree "the metainfo's latest release" "$(sed -n 's/.*version="\([^"]*\)".*/\1/p' <<<"$release")" "$version"
agree "the metainfo's latest release date" "$(sed -n 's/.*date="\([^"]*\)".*/\1/p' <<<"$release")" "$iso_day"
# .TH VELQUIST 1 "DATE" "Velquist VERSION" "User Commands"
th() { sed -n 's/^\.TH VELQUIST 1 "\([^"]*\)" "Velquist \([^"]*\)".*/\1|\2/p'; }
agree "the manual page's date and version" "$(th <"$src/packaging/velquist.1")" "$day|$version"

if [ -n "$deb" ]; then
  agree "the package's version" "$(dpkg-deb -f "$deb" Version)" "$version"
  member() { dpkg-deb --fsys-tarfile "$deb" | tar -xO "$1" | gzip -dc; }
  agree "the packaged changelog's top entry" \
    "$(member ./usr/share/doc/velquist/changelog.gz | changelog_version)" "$version"
  agree "the packaged manual page's date and version" \
    "$(member ./usr/share/man/man1/velquist.1.gz | th)" "$day|$version"
fi
exit $failed
