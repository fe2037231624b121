#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs scripts/test.sh in a fresh minimal chroot of another Debian release, as
# a new user of that release would: from the base scripts/lib/chroot.sh keeps
# (debootstrap --variant=minbase, cached in /var/cache/velquist/), test.sh
# installs what it needs with apt-get, builds and runs every test.
#   scripts/test-in-chroot.sh [RELEASE [TEST.SH ARGUMENTS...]]   (default: trixie)
# The checkout is copied in as it is, uncommitted changes included, without
# its build folders. The package of the release is built and checked by
# scripts/package.sh --check RELEASE, from the same base. When this machine's
# Debian archive cannot be reached it says so and skips (exit status 0); any
# other failure fails. Needs root.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
source "$(dirname "$0")/lib/chroot.sh"

release=${1:-trixie}
shift || true

if [ "$(id -u)" -ne 0 ]; then
  echo "$0 makes and enters a chroot, which needs root; run it as root (sudo)." >&2
  exit 1
fi

chroot_require_archive "$release" "Velquist was not tested on Debian $release"

ensure_packages "${VELQUIST_CHROOT_PACKAGES[@]}"
base=$(chroot_base "$release")
root=$(mktemp -d "/var/tmp/velquist-$release.XXXXXX")
trap 'status=$?; chroot_close "$base" "$root" || status=1; exit $status' EXIT
trap 'exit 130' INT TERM
chroot_unpack "$base" "$root"

# The checkout goes to /velquist/velquist, and the team's shared folder, when it
# lies beside the checkout, to /velquist/shared, where the tests look for it.
inside=/velquist/velquist
chroot_copy_checkout "$VELQUIST_ROOT" "$root$inside"
if [ -d "$VELQUIST_ROOT/../shared" ]; then
  cp -rL "$VELQUIST_ROOT/../shared" "$root/velquist/shared"
fi

echo "== Debian $release chroot: scripts/test.sh $*"
chroot_run "$root" "$inside" bash scripts/test.sh "$@"
