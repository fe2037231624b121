#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Velquist and runs every test.
#   scripts/test.sh              the development build in build/
#   scripts/test.sh --sanitize   everything under AddressSanitizer and
#                                UndefinedBehaviorSanitizer in build-asan/
#   scripts/test.sh --fuzz [S]   a short run of each fuzz target (S seconds
#                                each, default 5) in build-fuzz/
#   scripts/test.sh --soak N     the desktop tier N times in a row on the
#                                development build, while a busy loop holds
#                                a core
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

case "${1:-}" in
  "")
    ensure_packages "${VELQUIST_BUILD_PACKAGES[@]}" "${VELQUIST_DISPLAY_PACKAGES[@]}" \
      "${VELQUIST_DESKTOP_TEST_PACKAGES[@]}"
    build_preset dev
    # The preset has the window tests draw offscreen: they need no display.
    # The desktop tests (label "desktop") start Xvfb and their buses each.
    (cd "$VELQUIST_ROOT" && ctest --preset dev -j "$VELQUIST_JOBS")
    ;;
  --sanitize)
    ensure_packages "${VELQUIST_BUILD_PACKAGES[@]}" "${VELQUIST_DISPLAY_PACKAGES[@]}" \
      "${VELQUIST_DESKTOP_TEST_PACKAGES[@]}"
    build_preset asan
    # The preset sets the offscreen platform, the sanitizer options and the
    # leak suppressions for Qt's and fontconfig's own caches. The desktop
    # tests run here too, on the sanitized program (about two minutes more):
    # a real X server and AT-SPI reach code the offscreen tests never do.
    (cd "$VELQUIST_ROOT" && ctest --preset asan -j "$VELQUIST_JOBS")
    ;;
  --fuzz)
    bash "$VELQUIST_ROOT/scripts/fuzz.sh" "${2:-5}"
    ;;
  --soak)
    runs=${2:-}
    [[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 --soak RUNS" >&2; exit 2; }
    ensure_packages "${VELQUIST_BUILD_PACKAGES[@]}" "${VELQUIST_DISPLAY_PACKAGES[@]}" \
      "${VELQUIST_DESKTOP_TEST_PACKAGES[@]}"
    build_preset dev
    # A loaded machine is what the tier must stand: one core kept busy.
    bash -c 'while :; do :; done' &
    busy=$!
    trap 'kill "$busy" 2>/dev/null' EXIT
    trap 'exit 130' INT TERM
    logs=$(mktemp -d)
    passed=0 failed=0
    for run in $(seq "$runs"); do
      if (cd "$VELQUIST_ROOT" && ctest --preset dev -L desktop -j "$VELQUIST_JOBS" \
            --output-on-failure) >"$logs/run-$run.log" 2>&1; then
        passed=$((passed + 1))
        echo "soak run $run: passed ($(grep -o 'Total Test time (real) = *[0-9.]* sec' \
          "$logs/run-$run.log" | grep -o '[0-9.]* sec'))"
      else
        failed=$((failed + 1))
        echo "soak run $run: FAILED; the failing cases:"
        # CTest's failed scripts, and unittest's failed cases within them
        # with their tracebacks: the run's log may not outlive the run (under
        # scripts/test-in-chroot.sh it goes with the chroot).
        { grep -E '^\s+[0-9]+ - desktop_' "$logs/run-$run.log"
          awk '/^====================+$/ { inside = 1 } /^Ran [0-9]+ tests? in / { inside = 0 } inside' \
            "$logs/run-$run.log"; } | sed 's/^/    /'
        echo "    (the run's whole output: $logs/run-$run.log)"
      fi
    done
    echo "soak: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    ;;
  *)
    echo "usage: $0 [--sanitize | --fuzz [SECONDS] | --soak RUNS]" >&2
    exit 2
    ;;
esac
