#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Velquist's Debian source and binary packages as Debian builds them:
# dpkg-buildpackage, as an ordinary user, in a fresh minimal chroot of the
# release (scripts/lib/chroot.sh) that has nothing but build-essential and
# what `apt-get build-dep` installs. The results are copied to
# build-package/RELEASE/; lintian --pedantic, of that release, must find no
# error and no warning in the .changes (source and binary), and the .deb is
# checked from outside (tests/packaging/check_package.sh).
#   scripts/package.sh [RELEASE]                 build and check (default: this machine's release)
#   scripts/package.sh --check [RELEASE]         then autopkgtest in a fresh chroot of RELEASE
#                                                and the clean-install check
#   scripts/package.sh --reproducible [RELEASE]  build twice, with different folders, times,
#                                                users, umasks, locales, time zones and job
#                                                counts, and compare the .debs byte for byte
# DEB_BUILD_OPTIONS=nocheck leaves the tests out of the build, and their build
# dependencies out of the chroot (the nocheck profile). When this machine's
# Debian archive cannot be reached it says so and skips (exit status 0).
# Needs root.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
source "$(dirname "$0")/lib/chroot.sh"

mode=build
case "${1:-}" in
  --check) mode=check; shift ;;
  --reproducible) mode=reproducible; shift ;;
  -*) echo "usage: $0 [--check | --reproducible] [RELEASE]" >&2; exit 2 ;;
esac
# shellcheck disable=SC1091
release=${1:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
if [ "$(id -u)" -ne 0 ]; then
  echo "$0 builds in a chroot, which needs root; run it as root (sudo)." >&2
  exit 1
fi

chroot_require_archive "$release" "the package for Debian $release was not built"

ensure_packages "${VELQUIST_CHROOT_PACKAGES[@]}" "${VELQUIST_PACKAGE_CHECK_PACKAGES[@]}"
[ "$mode" != check ] || ensure_packages "${VELQUIST_CLEAN_INSTALL_PACKAGES[@]}"

# The tests are left out as Debian leaves them out: the option for the
# build, the profile for its dependencies.
profiles=()
case " ${DEB_BUILD_OPTIONS:-} " in *" nocheck "*) profiles=(--build-profiles=nocheck) ;; esac
version=$(sed -n '1s/^velquist (\([^)]*\)) .*/\1/p' "$VELQUIST_ROOT/debian/changelog")
arch=$(dpkg --print-architecture)
out="$VELQUIST_ROOT/build-package/$release"
base=$(chroot_base "$release")

# Every chroot this run makes is closed however it ends.
roots=()
close_all() {
  local status=$? root
  for root in "${roots[@]}"; do chroot_close "$base" "$root" || status=1; done
  exit $status
}
trap close_all EXIT
trap 'exit 130' INT TERM
# new_chroot: a fresh chroot of the base, with apt's lists fetched, in $root.
new_chroot() {
  root=$(mktemp -d "/var/tmp/velquist-package-$release.XXXXXX")
  roots+=("$root")
  chroot_unpack "$base" "$root"
  chroot_apt_get "$root" update >/dev/null
}

# prepare_build ROOT: build-essential, the user who builds, and the
# build dependencies of the checkout's debian/control.
prepare_build() {
  local root=$1
  chroot_copy_checkout "$VELQUIST_ROOT" "$root/build/control/velquist-$version"
  chroot_apt_get "$root" install build-essential >"$root/build/setup.log" 2>&1 \
    && chroot_apt_get "$root" build-dep "${profiles[@]}" "/build/control/velquist-$version/" >>"$root/build/setup.log" 2>&1 \
    || { tail -n 30 "$root/build/setup.log" >&2; echo "FAIL: the build dependencies did not install" >&2; return 1; }
  rm -rf "$root/build/control"
}

# build ROOT DIR USER UMASK LOCALE TZ JOBS [WRAPPER...]: copies the checkout
# to DIR/velquist-VERSION in the chroot and builds it there as USER (made
# when missing), with those settings; the results land in DIR.
build() {
  local root=$1 dir=$2 user=$3 umask=$4 locale=$5 tz=$6 jobs=$7
  shift 7
  chroot_run "$root" / sh -c "id -u $user >/dev/null 2>&1 || useradd --create-home $user"
  chroot_copy_checkout "$VELQUIST_ROOT" "$root$dir/velquist-$version"
  chroot_run "$root" / chown -R "$user:" "$dir"
  echo "== dpkg-buildpackage${profiles[*]:+ ${profiles[*]}} in a minimal Debian $release chroot: $dir, user $user, umask $umask, LC_ALL=$locale, TZ=$tz, $jobs jobs${DEB_BUILD_OPTIONS:+, DEB_BUILD_OPTIONS=$DEB_BUILD_OPTIONS}${1:+, $*}"
  if ! chroot_run "$root" "$dir/velquist-$version" runuser -u "$user" -- \
      env -i PATH=/usr/bin:/bin HOME="/home/$user" LC_ALL="$locale" TZ="$tz" \
        DEB_BUILD_OPTIONS="parallel=$jobs${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
        sh -c 'umask "$0" && exec "$@"' "$umask" "$@" dpkg-buildpackage -us -uc "${profiles[@]}" \
      >"$root$dir/build.log" 2>&1; then
    tail -n 40 "$root$dir/build.log" >&2
    echo "FAIL: dpkg-buildpackage failed; its log is kept in $out/" >&2
    mkdir -p "$out" && cp "$root$dir/build.log" "$out/"
    return 1
  fi
}

# lintian_changes ROOT DIR: the release's lintian, pedantic, on the .changes
# in DIR; prints its findings and fails on errors and warnings.
lintian_changes() {
  local root=$1 dir=$2 changes findings
  changes="$dir/velquist_${version}_$arch.changes"
  chroot_apt_get "$root" install lintian >"$root$dir/lintian-setup.log" 2>&1 \
    || { tail -n 20 "$root$dir/lintian-setup.log" >&2; return 1; }
  chroot_run "$root" "$dir" runuser -u builder -- \
    lintian --pedantic --display-info --color never "$changes" >"$root$dir/lintian.log" 2>&1 || true
  findings=$(grep -E '^[EWIPXCON]: ' "$root$dir/lintian.log" || true)
  echo "== lintian $(chroot_run "$root" / dpkg-query -W -f='${Version}' lintian) --pedantic --display-info $(basename "$changes")"
  [ -z "$findings" ] || printf '%s\n' "$findings"
  if grep -Eq '^[EW]: ' <<<"$findings" || grep -Eq '^(internal error|Traceback)' "$root$dir/lintian.log"; then
    echo "FAIL: lintian found errors or warnings (or failed) in $(basename "$changes")" >&2
    return 1
  fi
  echo "lintian: no errors, no warnings; $(grep -c '^I: ' <<<"$findings" || true) info and $(grep -c '^P: ' <<<"$findings" || true) pedantic tags"
}

# copy_out ROOT DIR: the source package, the binaries, the .buildinfo, the
# .changes and the logs of DIR, to build-package/RELEASE/, and the program's
# tables as the package's build exported them, whose texts the clean-install
# check looks for glyphs of.
copy_out() {
  local root=$1 dir=$2 tables
  rm -rf "$out"
  mkdir -p "$out"
  find "$root$dir" -maxdepth 1 -type f -exec cp -t "$out" {} +
  tables=$(find "$root$dir/velquist-$version" -maxdepth 2 -name program-tables.json -path '*/obj-*' | head -n 1)
  if [ -z "$tables" ]; then
    echo "FAIL: the package's build exported no program-tables.json" >&2
    return 1
  fi
  cp "$tables" "$out/"
}

# autopkgtest_in_chroot: the package's own tests (debian/tests/control) on
# the package as built, installed in a fresh chroot of the release, with
# autopkgtest's null runner (the chroot is the testbed).
autopkgtest_in_chroot() {
  new_chroot
  mkdir -p "$root/srv/velquist"
  cp "$out"/*.dsc "$out"/*.tar.* "$out"/*.deb "$root/srv/velquist/"
  chroot_apt_get "$root" install autopkgtest >"$out/autopkgtest-setup.log" 2>&1 \
    || { tail -n 20 "$out/autopkgtest-setup.log" >&2; return 1; }
  echo "== autopkgtest $(chroot_run "$root" / dpkg-query -W -f='${Version}' autopkgtest) in a fresh minimal Debian $release chroot (null runner)"
  local status=0
  chroot_run "$root" /srv/velquist autopkgtest --output-dir /srv/velquist/autopkgtest \
    "velquist_$version.dsc" "velquist_${version}_$arch.deb" -- null \
    >"$out/autopkgtest.log" 2>&1 || status=$?
  rm -rf "$out/autopkgtest"
  cp -r "$root/srv/velquist/autopkgtest" "$out/autopkgtest" 2>/dev/null || true
  if [ -s "$out/autopkgtest/summary" ]; then
    sed 's/^/autopkgtest: /' "$out/autopkgtest/summary"
  fi
  if [ $status -ne 0 ]; then
    tail -n 40 "$out/autopkgtest.log" >&2
    echo "FAIL: autopkgtest failed (status $status); see $out/autopkgtest.log" >&2
    return 1
  fi
}

jobs=$VELQUIST_JOBS
case $mode in
  build | check)
    new_chroot
    prepare_build "$root"
    build "$root" /build builder 0022 C.UTF-8 UTC "$jobs"
    lintian_changes "$root" /build
    copy_out "$root" /build
    bash "$VELQUIST_ROOT/tests/packaging/check_package.sh" "$out/velquist_${version}_$arch.deb" "$VELQUIST_ROOT"
    echo "built for Debian $release in $out/:"
    (cd "$out" && ls -1 ./*.dsc ./*.tar.* ./*.deb ./*.changes)
    if [ $mode = check ]; then
      autopkgtest_in_chroot
      bash "$VELQUIST_ROOT/tests/packaging/clean_install.sh" "$out/velquist_${version}_$arch.deb" "$release"
    fi
    echo "$out/velquist_${version}_$arch.deb"
    ;;
  reproducible)
    new_chroot
    prepare_build "$root"
    # The second build's locale must exist for the variation to be real.
    chroot_apt_get "$root" install locales faketime >/dev/null
    sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' "$root/etc/locale.gen"
    chroot_run "$root" / locale-gen >/dev/null
    build "$root" /build/first builder 0022 C.UTF-8 UTC "$jobs"
    # A year and a month later by the build's clock (faketime), in another
    # folder, by another user, with another umask, locale, time zone and
    # number of jobs.
    build "$root" /var/tmp/second/build/place tester 0002 zh_CN.UTF-8 CST-8 1 faketime '+400 days'
    rm -rf "$out/reproducible"
    mkdir -p "$out/reproducible/first" "$out/reproducible/second"
    cp "$root"/build/first/*.{deb,buildinfo,log} "$out/reproducible/first/"
    cp "$root"/var/tmp/second/build/place/*.{deb,buildinfo,log} "$out/reproducible/second/"
    # What dpkg recorded of each build: when and where it ran, and in what
    # environment.
    for which in first second; do
      echo "$which build: $(grep -E '^(Build-Date|Build-Path):' "$out"/reproducible/$which/*.buildinfo | paste -sd' ')," \
        "$(sed -n '/^Environment:/,$p' "$out"/reproducible/$which/*.buildinfo | grep -E '^ (LC_ALL|TZ|DEB_BUILD_OPTIONS)=' | paste -sd' ')"
    done
    differ=0
    for deb in "$out"/reproducible/first/*.deb; do
      other="$out/reproducible/second/$(basename "$deb")"
      if cmp -s "$deb" "$other"; then
        echo "identical: $(basename "$deb") ($(sha256sum <"$deb" | cut -c1-16)...)"
      else
        differ=1
        echo "DIFFERENT: $(basename "$deb"):"
        diff <(dpkg-deb -c "$deb" | awk '{print $1, $3, $4, $5, $6}') \
             <(dpkg-deb -c "$other" | awk '{print $1, $3, $4, $5, $6}') | head -n 20 || true
        mkdir -p "$out/reproducible/diff/a" "$out/reproducible/diff/b"
        dpkg-deb -R "$deb" "$out/reproducible/diff/a/$(basename "$deb" .deb)"
        dpkg-deb -R "$other" "$out/reproducible/diff/b/$(basename "$deb" .deb)"
        diff -rq "$out/reproducible/diff/a" "$out/reproducible/diff/b" | head -n 20 || true
      fi
    done
    [ "$(ls "$out"/reproducible/second/*.deb | wc -l)" -eq "$(ls "$out"/reproducible/first/*.deb | wc -l)" ] || differ=1
    if [ $differ -ne 0 ]; then
      echo "FAIL: the two builds differ (both kept in $out/reproducible/)"
      exit 1
    fi
    echo "reproducible: the two builds gave byte-identical .deb files"
    ;;
esac
