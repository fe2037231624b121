#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# clean_install.sh DEB RELEASE
# Installs DEB as a new user of Debian RELEASE (bookworm, trixie) would: into
# a minimal chroot (debootstrap --variant=minbase) from the archive this
# machine's apt uses, with apt-get install --no-install-recommends. Then,
# seeing only what the package brought into that chroot, it checks that every
# character of the program's texts has a glyph in a font fontconfig finds
# there, that Qt's Chinese catalogue is there, and that the program maps its
# main window on an X server, whose picture it saves; last, piuparts installs,
# removes and purges the package and looks for anything left behind.
#
# One line per check, then "N passed, M failed"; the exit status is 1 when a
# check failed. When the archive cannot be reached, it says so and exits 0
# without checking anything.
#
# The minimal base is the one scripts/lib/chroot.sh keeps for RELEASE (in
# /var/cache/velquist/chroot/, made again after a week), which piuparts also
# starts from; the packages apt downloads are kept beside it. The picture and
# the logs go to DEB's folder, in clean-install-RELEASE/. Needs root,
# debootstrap, piuparts, Xvfb, xwininfo (x11-utils) and import (imagemagick).
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 DEB RELEASE" >&2
  exit 2
fi
deb=$(realpath "$1") release=$2
here=$(cd "$(dirname "$0")" && pwd)
sources=$(cd "$here/../.." && pwd)
source "$sources/scripts/lib/chroot.sh"
out="$(dirname "$deb")/clean-install-$release"

die() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$deb" ] || die "no package at $1"
[[ $release =~ ^[a-z]+$ ]] || die "RELEASE is a Debian code name such as bookworm, not '$release'"
[ "$(id -u)" -eq 0 ] || die "debootstrap, chroot and piuparts need root"
for tool in debootstrap piuparts Xvfb xwininfo import python3; do
  command -v "$tool" >/dev/null || die "$tool is missing (packages debootstrap piuparts xvfb x11-utils imagemagick)"
done

mkdir -p "$out"
chroot_require_archive "$release" "the clean-install check of $release did not run"

passed=0 failed=0
pass() { echo "PASS: $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# Everything mounted or started here is undone however the script ends.
base=$(chroot_base "$release") || die "no minimal $release base"
echo "base: $base, made $(date -u -r "$base" '+%Y-%m-%d %H:%M UTC')"
work=$(mktemp -d /var/tmp/velquist-clean-install.XXXXXX)
root="$work/root"
started=()
cleanup() {
  local p
  for p in "${started[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  for p in "${started[@]}"; do wait "$p" 2>/dev/null || true; done
  if chroot_close "$base" "$root"; then
    rm -rf "$work"
  else
    echo "left $work in place: something is still mounted inside it" >&2
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The user's system: the base with the package, installed as a user would.
chroot_unpack "$base" "$root"
cp "$deb" "$root/tmp/"
in_root() { chroot_run "$root" / "$@"; }
base_count=$(in_root dpkg-query -W -f='${Package}\n' | wc -l)
if in_root apt-get -o DPkg::Lock::Timeout=600 update >"$out/apt.log" 2>&1 \
   && in_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y \
        --no-install-recommends "/tmp/$(basename "$deb")" >>"$out/apt.log" 2>&1; then
  brought=$(( $(in_root dpkg-query -W -f='${Package}\n' | wc -l) - base_count ))
  pass "apt-get install --no-install-recommends $(basename "$deb") into a minimal $release: $brought packages added to the base's $base_count, $(sed -n 's/^Need to get \(.*\) of archives.*/\1/p' "$out/apt.log" | sed 's|.*/||' | tail -n1) of packages"
else
  tail -n 20 "$out/apt.log"
  fail "apt-get install --no-install-recommends $(basename "$deb") into a minimal $release; see $out/apt.log"
  finish
  exit 1
fi
in_root dpkg-query -W -f='${Package} ${Version}\n' >"$out/installed-packages.txt"

# Every character of the program's texts, taken from its sources, asked of
# fontconfig inside the chroot one by one.
codes=$(python3 "$here/program_texts.py" "$(dirname "$deb")/program-tables.json")
count=$(wc -l <<<"$codes")
if ! in_root sh -c 'command -v fc-list' >/dev/null; then
  fail "glyphs: fontconfig's fc-list is not in the chroot, so nothing can say which fonts it finds"
else
  missing=$(in_root sh -c 'for c in "$@"; do [ -n "$(fc-list ":charset=$c" family)" ] || echo "$c"; done' sh $codes)
  families=$(in_root fc-list --format '%{family[0]}\n' | sort -u | paste -sd, | sed 's/,/, /g')
  if [ -z "$missing" ]; then
    pass "glyphs: every one of the $count characters of the program's texts is in a font fontconfig finds ($families)"
  else
    fail "glyphs: $(wc -l <<<"$missing") of the $count characters of the program's texts are in no font fontconfig finds ($families): $(python3 -c 'import sys; print("".join(chr(int(c, 16)) for c in sys.argv[1:]))' $missing)"
  fi
fi

catalogue=/usr/share/qt6/translations/qtbase_zh_CN.qm
if [ -s "$root$catalogue" ]; then
  pass "Qt's Chinese catalogue: $catalogue from $(in_root dpkg -S "$catalogue" | cut -d: -f1)"
else
  fail "Qt's Chinese catalogue: $catalogue is not there"
fi

# The X server runs outside the chroot, so that nothing it needs enters it;
# the program reaches it through the abstract socket, which a chroot shares.
# start_x_server LOG: the scripts' launcher holds a private Xvfb on a display
# it picks itself, and names it once the server takes clients; the server
# goes when its pipe closes, which the end of this script does. Exports
# DISPLAY.
start_x_server() {
  local number=
  coproc XVFB { "$here/../../scripts/lib/with-xvfb" --screen 1280x1024x24 --log "$1" --hold; }
  started+=("$XVFB_PID")
  read -r -t 60 number <&"${XVFB[0]}" || true
  [ -n "$number" ] && export DISPLAY="$number"
}
# main_window PID: prints the id of the program's viewable main window once
# there is one; fails when the program ends first or after 20 s. The
# program's class is the sign, as the title may reach xwininfo in another
# encoding.
main_window() {
  local window
  for _ in $(seq 200); do
    kill -0 "$1" 2>/dev/null || return 1
    window=$(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*("velquist" .*/\1/p' | head -n1)
    if [ -n "$window" ] && xwininfo -id "$window" | grep -q 'Map State: IsViewable'; then
      echo "$window"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
# take_picture WINDOW FILE: saves the window once the program has painted
# it. Qt gives its windows no background, so until the first paint the
# window shows the root window's one or two colours; the skin's gradients
# have many more.
take_picture() {
  for _ in $(seq 100); do
    import -window "$1" "$2" 2>>"$out/import.log" \
      && [ "$(identify -format '%k' "$2" 2>>"$out/import.log")" -gt 16 ] && return 0
    sleep 0.1
  done
  return 1
}
picture="$out/clean-install-$release.png"
if ! start_x_server "$out/xvfb.log"; then
  fail "main window: Xvfb did not start; see $out/xvfb.log"
else
  in_root env DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb velquist >"$out/velquist.log" 2>&1 &
  started+=($!)
  if ! window=$(main_window "${started[-1]}"); then
    fail "main window: the installed velquist mapped no main window within 20 s; see $out/velquist.log"
  else
    geometry=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    if take_picture "$window" "$picture"; then
      pass "main window: the installed velquist maps its main window ($geometry) on Xvfb $DISPLAY; picture: $picture"
    else
      fail "main window: mapped, but not painted within 10 s; see $out/import.log"
    fi
  fi
fi

# piuparts starts from the same base, in a chroot of its own, fetches the
# dependencies itself without Recommends, installs the package, removes it
# and purges it, and compares the files with those it started with. Its
# verdict is quoted as it gives it.
verdict() { sed -n 's/^[0-9]*m[0-9.]*s INFO: \(\(PASS\|FAIL\): .*\)/\1/p' "$out/piuparts.log" | sort -u | paste -sd' '; }
# Debian 13's debconf leaves its own scratch folder tmp.ci behind whatever it
# configured, which Debian 12's piuparts does not know to ignore yet.
# It keeps the base's apt sources: the release, its updates and its
# security archive.
if timeout 1800 piuparts --basetgz "$base" --keep-sources-list --distribution "$release" \
     --no-upgrade-test --ignore=/var/cache/debconf/tmp.ci/ \
     --log-file "$out/piuparts.log" "$deb" >/dev/null 2>&1; then
  pass "piuparts (install, remove, purge, nothing left behind): $(verdict)"
else
  fail "piuparts (install, remove, purge, nothing left behind): $(verdict; grep -E '^[0-9]*m[0-9.]*s (ERROR|FAIL)' "$out/piuparts.log" | tail -n3); see $out/piuparts.log"
fi

finish
