# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts: where things are, and installing what is missing.
# shellcheck shell=bash

VELQUIST_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# Each purpose has its own CMake preset and build folder (CMakePresets.json),
# so no script reconfigures another's build: dev (build/: program, tests and
# tools), release (build-release/: the program as it is run and packaged),
# asan (build-asan/) and fuzz (build-fuzz/).
VELQUIST_BUILD="$VELQUIST_ROOT/build"
VELQUIST_RELEASE_BUILD="$VELQUIST_ROOT/build-release"
VELQUIST_JOBS=$(nproc 2>/dev/null || echo 2)

# Debian packages every build needs: the compiler is assumed, the rest is ours.
# GMP is for the exact reference of the tests, verifiers and fuzzers only.
# tools/startup_time talks to the X server itself, DAMAGE extension included.
VELQUIST_BUILD_PACKAGES=(
  g++ cmake make pkg-config
  libgtest-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  libgmp-dev
  libxcb1-dev libxcb-damage0-dev
)
# The icon renderer (the program's build bakes the icon in) and the
# freedesktop and AppStream validators, which the packaging tests run on the
# menu entry and the metainfo.
VELQUIST_PACKAGING_PACKAGES=(
  librsvg2-bin desktop-file-utils appstream
)
VELQUIST_BUILD_PACKAGES+=("${VELQUIST_PACKAGING_PACKAGES[@]}")
# Qt's own words (the OK button, the edit boxes' menu) in Chinese: the program
# loads Qt's catalogue qtbase_zh_CN when it is there, and its test checks it.
VELQUIST_BUILD_PACKAGES+=(qt6-translations-l10n)

# What starting the program and its GUI tests need besides; xdotool drives
# the menus for the screenshots of scripts/screenshot.sh. The window tests
# lay the windows out under the interface fonts of GNOME (Cantarell, through
# Qt's GTK platform theme) and of other desktops (DejaVu Sans, WenQuanYi).
VELQUIST_DISPLAY_PACKAGES=(
  xvfb xauth x11-utils imagemagick fonts-wqy-microhei xdotool
  fonts-dejavu-core fonts-cantarell qt6-gtk-platformtheme
)
# The desktop tests (tests/desktop/) run the program on Xvfb (started by
# scripts/lib/with-xvfb, X resources set with xrdb) with a private D-Bus
# session and AT-SPI bus, press keys through XTEST (python3-xlib) and read the
# windows back with Debian's Python and its pyatspi; under openbox; and under
# a headless mutter on Wayland (qt6-wayland) and through its Xwayland, with
# its screen casts read from PipeWire by gst-launch (videoconvert is in
# gstreamer1.0-plugins-base) into numpy. Typing through a Chinese input
# method: fcitx5 with its Pinyin engine (in fcitx5-chinese-addons) and the
# Qt 6 plugin the program loads for it.
VELQUIST_DESKTOP_TEST_PACKAGES=(
  python3 python3-pyatspi python3-gi python3-xlib python3-numpy at-spi2-core dbus
  xvfb x11-xserver-utils openbox
  mutter xwayland qt6-wayland pipewire wireplumber
  gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-base
  fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6
)
# Plasma 6, from Debian 13 on, gives every Qt 6 program KDE's platform theme
# and the Breeze style; the desktop tier starts the program as a Plasma session
# does (Noto Sans, the Breeze colour schemes, the icons Breeze's buttons ask
# for) under kwin_x11. Debian 12's Plasma 5 has no Qt 6 theme to run it with.
if [ "$(. /etc/os-release && echo "${VERSION_ID:-99}" | cut -d. -f1)" -ge 13 ]; then
  VELQUIST_DESKTOP_TEST_PACKAGES+=(
    plasma-integration kde-style-breeze kf6-breeze-icon-theme qt6-svg-plugins
    fonts-noto-core kwin-x11
  )
fi
# The screenshots of scripts/screenshot.sh include a message box under openbox.
VELQUIST_DISPLAY_PACKAGES+=(openbox)
# The fuzz targets (scripts/fuzz.sh) need Clang with its libFuzzer runtime.
# Both are the release's default Clang (14 on Debian 12, 19 on Debian 13):
# libclang-rt-dev brings the runtime of whichever clang is the default.
VELQUIST_FUZZ_PACKAGES=(
  clang libclang-rt-dev
)
# scripts/package.sh builds in a chroot, and looks at the package it made
# with the validators of the menu entry and the metainfo.
VELQUIST_PACKAGE_CHECK_PACKAGES=(
  desktop-file-utils appstream
)
# The clean-install check (scripts/package.sh --check): the minimal chroot,
# piuparts, and the X server and tools that look at the program from outside
# the chroot.
VELQUIST_CLEAN_INSTALL_PACKAGES=(
  debootstrap piuparts xvfb x11-utils imagemagick python3
)

# ensure_packages PKG...: installs those not yet installed. As root that is one
# apt-get update and one apt-get install; otherwise it prints the exact command
# and stops, since nothing else can succeed without them.
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
      || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Velquist needs these Debian packages; install them, then run this again:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  if [ -z "${VELQUIST_APT_UPDATED:-}" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
    export VELQUIST_APT_UPDATED=1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

# build_preset PRESET [TARGET...]: configures and builds that preset's folder.
build_preset() {
  local preset=$1; shift
  (cd "$VELQUIST_ROOT" && cmake --preset "$preset" >/dev/null)
  if [ $# -gt 0 ]; then
    (cd "$VELQUIST_ROOT" && cmake --build --preset "$preset" -j "$VELQUIST_JOBS" --target "$@")
  else
    (cd "$VELQUIST_ROOT" && cmake --build --preset "$preset" -j "$VELQUIST_JOBS")
  fi
}
