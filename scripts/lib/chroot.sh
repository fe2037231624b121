# SPDX-License-Identifier: GPL-3.0-or-later
# Minimal Debian chroots of a release, made with debootstrap from the archive
# this machine's apt already uses: the one way the scripts and the packaging
# checks make a base, enter a chroot of it and throw it away. Needs root.
#
#   base=$(chroot_base trixie)        the cached base, made when missing or old
#   chroot_unpack "$base" "$root"     a fresh chroot of it, mounted
#   chroot_run "$root" DIR COMMAND... a command in it, with a clean environment
#   chroot_close "$base" "$root"      keeps its downloads, unmounts, removes it
# shellcheck shell=bash

# The bases are kept outside any checkout, so that a fresh clone (as CI makes
# one) finds the base an earlier run made; the .debs apt fetched inside are
# kept there too, so a later run downloads only what changed.
VELQUIST_CHROOT_CACHE=${VELQUIST_CHROOT_CACHE:-/var/cache/velquist}
# A base older than this is made again, so that a chroot stays close to what
# a fresh install of the release gives today.
VELQUIST_CHROOT_MAX_AGE_DAYS=${VELQUIST_CHROOT_MAX_AGE_DAYS:-7}
VELQUIST_CHROOT_PACKAGES=(debootstrap)

# debian_mirror [security]: prints the archive URI of this machine's apt
# sources (deb822 files and one-line lists): the one that carries this
# machine's release (or, on another system, the first whose path ends in
# /debian), or its security archive when asked. VELQUIST_DEBIAN_MIRROR and
# VELQUIST_DEBIAN_SECURITY override them.
debian_mirror() {
  local want=${1:-main} override codename found
  if [ "$want" = security ]; then override=${VELQUIST_DEBIAN_SECURITY:-}; else override=${VELQUIST_DEBIAN_MIRROR:-}; fi
  if [ -n "$override" ]; then echo "${override%/}"; return 0; fi
  # shellcheck disable=SC1091
  codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
  found=$(
    shopt -s nullglob
    {
      # One line per enabled deb source: its URI, then its suites.
      for f in /etc/apt/sources.list.d/*.sources; do
        awk -v RS= '{
          uri = ""; suites = ""; enabled = 1; deb = 0
          n = split($0, lines, "\n")
          for (i = 1; i <= n; i++) {
            line = lines[i]
            if (line ~ /^[ \t]*#/) continue
            if (line ~ /^Types:/ && line ~ /[ \t]deb([ \t]|$)/) deb = 1
            if (line ~ /^Enabled:[ \t]*no/) enabled = 0
            if (line ~ /^URIs:/) { split(line, w, /[ \t]+/); uri = w[2] }
            if (line ~ /^Suites:/) { suites = line; sub(/^Suites:[ \t]*/, "", suites) }
          }
          if (deb && enabled && uri != "") print uri, suites
        }' "$f"
      done
      for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^[ \t]*deb[ \t]\+\(\[[^]]*\][ \t]\+\)\?\([^ \t]\+\)[ \t]\+\([^ \t]\+\).*/\2 \3/p' "$f"
      done
    } | awk -v want="$want" -v codename="$codename" '
      {
        security = 0; ours = 0
        for (i = 2; i <= NF; i++) {
          if ($i ~ /-security$|\/updates$/) security = 1
          if (codename != "" && ($i == codename || $i == codename "-security" || $i == codename "/updates")) ours = 1
        }
        if ((want == "security") != security) next
        if (ours) { print $1; found = 1; exit }
        path = $1; sub(/\/+$/, "", path)
        tail = want == "security" ? "/debian-security$" : "/debian$"
        if (fallback == "" && path ~ tail) fallback = $1
      }
      END { if (!found && fallback != "") print fallback }'
  )
  [ -n "$found" ] || { echo "no Debian archive in this machine's apt sources" >&2; return 1; }
  echo "${found%/}"
}

# archive_reachable MIRROR RELEASE: whether the release's index can be fetched
# from MIRROR within a minute or two. Status 0: it can; 1: the archive cannot
# be reached (no network, no name, no answer); 2: it answered, but not with the
# index (a wrong release name, say). Prints apt's reason when it fails. apt's
# own downloader uses apt's proxy settings, as apt in the chroot will.
archive_reachable() {
  local mirror=$1 release=$2 out tmp status=0
  tmp=$(mktemp -d)
  out=$(timeout 120 /usr/lib/apt/apt-helper -o Acquire::http::Timeout=30 -o Acquire::Retries=1 \
          download-file "$mirror/dists/$release/InRelease" "$tmp/InRelease" 2>&1) || status=$?
  rm -rf "$tmp"
  [ $status -eq 0 ] && return 0
  out=$(grep -Ev '^W: Download is performed unsandboxed' <<<"$out" | grep -E '^(E|Err):' || tail -n 3 <<<"$out")
  echo "$out"
  # apt quotes the server's status ("404  Not Found") when there was one. A
  # server error (5xx, often a proxy that cannot reach it either) counts as
  # unreachable.
  if grep -Eq '^E: Failed to fetch .* 4[0-9][0-9] ' <<<"$out"; then return 2; fi
  return 1
}

# chroot_archive_ready RELEASE WHAT: status 0 when RELEASE can be fetched from
# this machine's archive. Otherwise it says so and returns 1 when the archive
# cannot be reached ("SKIPPED: ... so WHAT"; the caller skips, successfully)
# and 2 when the archive has no such release (a failure).
chroot_archive_ready() {
  local release=$1 what=$2 mirror reason status=0
  mirror=$(debian_mirror) || return 2
  reason=$(archive_reachable "$mirror" "$release") || status=$?
  case $status in
    0) return 0 ;;
    1) echo "SKIPPED: the Debian archive $mirror cannot be reached, so $what."
       sed 's/^/  apt: /' <<<"$reason"
       return 1 ;;
    *) echo "FAIL: $mirror has no Debian release '$release':" >&2
       sed 's/^/  apt: /' <<<"$reason" >&2
       return 2 ;;
  esac
}

# chroot_require_archive RELEASE WHAT: returns when RELEASE can be fetched;
# otherwise ends the calling script, successfully after saying that WHAT
# was skipped when the archive cannot be reached, with status 1 when it has
# no such release.
chroot_require_archive() {
  local status=0
  chroot_archive_ready "$1" "$2" || status=$?
  case $status in
    0) ;;
    1) exit 0 ;;
    *) exit 1 ;;
  esac
}

# chroot_base RELEASE: prints the path of the cached minimal base of RELEASE
# (a tarball, which piuparts also starts from), making it first when it is
# missing or older than VELQUIST_CHROOT_MAX_AGE_DAYS.
chroot_base() {
  local release=$1 arch base
  arch=$(dpkg --print-architecture)
  mkdir -p "$VELQUIST_CHROOT_CACHE/chroot"
  base="$VELQUIST_CHROOT_CACHE/chroot/$release-$arch-minbase.tar.gz"
  (
    # One maker at a time; the others wait and take its base.
    flock 9
    if [ -s "$base" ] && [ -z "$(find "$base" -mtime +"$VELQUIST_CHROOT_MAX_AGE_DAYS")" ]; then
      exit 0
    fi
    mirror=$(debian_mirror) || exit 1
    security=$(debian_mirror security 2>/dev/null || echo "${mirror%/debian}/debian-security")
    dir=$(mktemp -d /var/tmp/velquist-base.XXXXXX)
    # The bootstrap mounts /proc and /sys inside while it runs; nothing may
    # be mounted there when the tree is removed.
    trap 'chroot_unmount_all "$dir"; chroot_remove "$dir"' EXIT
    echo "Making a minimal Debian $release base from $mirror (cached in $base)" >&2
    if ! debootstrap --variant=minbase --arch="$arch" "$release" "$dir" "$mirror" \
        >"$dir.log" 2>&1; then
      tail -n 20 "$dir.log" >&2
      echo "debootstrap failed; its log: $dir.log" >&2
      exit 1
    fi
    rm -f "$dir.log"
    # The sources a fresh install of the release has: the release, its
    # updates and its security archive, from the same hosts as here.
    rm -f "$dir/etc/apt/sources.list"
    cat >"$dir/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $release $release-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: $release-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    # No package's maintainer script may start a service in the chroot.
    printf '#!/bin/sh\nexit 101\n' >"$dir/usr/sbin/policy-rc.d"
    chmod 755 "$dir/usr/sbin/policy-rc.d"
    chroot "$dir" apt-get clean
    chroot_unmount_all "$dir"
    tar -C "$dir" --numeric-owner -czf "$base.tmp" . && mv "$base.tmp" "$base"
    # The downloads of the old base go with it, so that they do not pile up.
    rm -rf "$(chroot_downloads "$base")"
  ) 9>"$VELQUIST_CHROOT_CACHE/chroot/.lock" || return 1
  echo "$base"
}

# chroot_downloads BASE: the folder that keeps the .debs apt fetched in
# chroots of BASE.
chroot_downloads() {
  echo "$VELQUIST_CHROOT_CACHE/apt/$(basename "$1" .tar.gz)"
}

# chroot_unpack BASE ROOT: a fresh chroot in the new folder ROOT from BASE,
# with /proc, /sys, /dev, /dev/pts and /dev/shm mounted and the .debs fetched
# before at hand. chroot_close undoes it.
chroot_unpack() {
  local base=$1 root=$2 downloads
  downloads=$(chroot_downloads "$base")
  mkdir -p "$root" "$downloads"
  tar -C "$root" --numeric-owner -xzf "$base"
  # mktemp's folders are private; inside, / must be open to every user
  # (apt's _apt, the user who builds).
  chmod 755 "$root"
  # Linked in rather than mounted, so that chroots running side by side do
  # not wait on one another's lock of apt's download folder; copied where
  # the cache lies on another file system.
  find "$downloads" -maxdepth 1 -name '*.deb' -exec cp -al -t "$root/var/cache/apt/archives" {} + 2>/dev/null \
    || find "$downloads" -maxdepth 1 -name '*.deb' -exec cp -a -t "$root/var/cache/apt/archives" {} +
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  # The chroot is thrown away after the run: dpkg need not wait for each
  # file to reach the disk, which makes installing several times faster.
  echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/velquist-unsafe-io"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  # A pty instance of its own, so that nothing in the chroot touches the host's.
  mount -t devpts -o newinstance,ptmxmode=0666,gid=5,mode=620 devpts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
}

# chroot_run ROOT DIR COMMAND...: runs COMMAND in the folder DIR of the chroot
# ROOT, with a clean environment such as a root shell of the release has.
# Variables the command needs go in front of it through env.
chroot_run() {
  local root=$1 dir=$2
  shift 2
  chroot "$root" /usr/bin/env -i \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" \
    bash -c 'cd "$0" && exec "$@"' "$dir" "$@"
}

# chroot_apt_get ROOT ARGUMENTS...: apt-get in the chroot, without questions
# and without Recommends, as the scripts install things there.
chroot_apt_get() {
  local root=$1
  shift
  chroot_run "$root" / env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 -o APT::Install-Recommends=false -y -q "$@"
}

# chroot_copy_checkout SOURCE DEST: copies the checkout SOURCE into the new
# folder DEST as it is, uncommitted changes included, without its build
# folders (nor anything else git ignores).
chroot_copy_checkout() {
  local source=$1 dest=$2
  mkdir -p "$dest"
  if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard \
       | tar --null -T - --ignore-failed-read -cf -) | tar -C "$dest" -xf -
  else
    tar -C "$source" --exclude='./build' --exclude='./build-*' -cf - . | tar -C "$dest" -xf -
  fi
}

# chroot_keep_downloads BASE ROOT: keeps the .debs apt fetched in ROOT for
# the next chroot of BASE.
chroot_keep_downloads() {
  local downloads
  downloads=$(chroot_downloads "$1")
  [ -d "$2/var/cache/apt/archives" ] || return 0
  mkdir -p "$downloads"
  find "$2/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -aln -t "$downloads" {} + 2>/dev/null \
    || find "$2/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -an -t "$downloads" {} + \
    || true
}

# chroot_kill ROOT: ends every process still running inside ROOT (a program
# a test left behind), so that its mounts can go.
chroot_kill() {
  local root p
  root=$(realpath -m "$1")
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -KILL "${p#/proc/}" 2>/dev/null || true
  done
}

# chroot_unmount_all ROOT: unmounts everything below ROOT, deepest first.
chroot_unmount_all() {
  local root mnt
  root=$(realpath -m "$1")
  for mnt in $(awk -v r="$root/" 'index($2 "/", r) == 1 { print $2 }' /proc/mounts | sort -r); do
    umount "$mnt" 2>/dev/null || umount -l "$mnt" || true
  done
}

# chroot_remove ROOT: removes the tree ROOT, but never while anything is still
# mounted below it (a bound /dev would take the host's device files with it).
chroot_remove() {
  local root
  root=$(realpath -m "$1")
  [ -d "$root" ] || return 0
  if awk -v r="$root/" 'index($2 "/", r) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
    echo "not removing $root: something is still mounted below it" >&2
    return 1
  fi
  rm -rf --one-file-system "$root"
}

# chroot_close BASE ROOT: the end of a chroot made by chroot_unpack, however
# its run ended: its downloads kept, its processes ended, its mounts undone
# and its tree removed. Status 1 when the tree had to be left in place.
chroot_close() {
  [ -d "$2" ] || return 0
  chroot_keep_downloads "$1" "$2"
  chroot_kill "$2"
  chroot_unmount_all "$2"
  chroot_remove "$2"
}
