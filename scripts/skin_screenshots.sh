#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the control skin on a virtual X server: a hovered, a pressed and
# a focused button, the selected radio button and the diameter box's balloon,
# and at Qt's scale factor 1.5 the whole main window and the balloon, into
# docs/screenshots/ (or the folder given). scripts/screenshot.sh calls it.
#   scripts/skin_screenshots.sh [OUTPUT_FOLDER]
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
with_xvfb="$(dirname "$0")/lib/with-xvfb"

out=${1:-"$VELQUIST_ROOT/docs/screenshots"}
ensure_packages "${VELQUIST_BUILD_PACKAGES[@]}" "${VELQUIST_DISPLAY_PACKAGES[@]}"
build_preset dev skin_pictures
mkdir -p "$out"

"$with_xvfb" -- env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb \
  "$VELQUIST_BUILD/tests/app/skin_pictures" "$out"
# At 150 %, on a screen that holds the window.
"$with_xvfb" --screen 1600x1300x24 -- env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1.5 \
  "$VELQUIST_BUILD/tests/app/skin_pictures" "$out"
echo "Saved: $out/skin-button-hover.png $out/skin-button-pressed.png" \
     "$out/skin-button-focused.png $out/skin-radio-selected.png $out/skin-balloon.png" \
     "$out/main-window-scale-1.5.png $out/skin-balloon-scale-1.5.png"
