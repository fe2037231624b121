# SPDX-License-Identifier: GPL-3.0-or-later
# A private virtual X server for the scripts that show the program without a
# display, and the few steps they take on it.
# shellcheck shell=bash

# start_xvfb [WIDTHxHEIGHT]: starts Xvfb through scripts/lib/with-xvfb, the
# one launcher of the scripts and tests (1024x768 unless told, 24 bits), and
# points DISPLAY at it; stop_xvfb ends it. The launcher holds the server
# until its standard input, the coprocess's pipe, closes.
start_xvfb() {
  local size=${1:-1024x768} display=
  coproc VELQUIST_XVFB { "$VELQUIST_ROOT/scripts/lib/with-xvfb" --screen "${size}x24" --hold; }
  read -r display <&"${VELQUIST_XVFB[0]}" || true
  if [ -z "$display" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=$display
}

stop_xvfb() {
  [ -n "${VELQUIST_XVFB_PID:-}" ] || return 0
  local pid=$VELQUIST_XVFB_PID input=${VELQUIST_XVFB[1]}
  eval "exec $input>&-"
  wait "$pid" 2>/dev/null || true
  VELQUIST_XVFB_PID=
}

# wait_for_window TITLE: prints the id of the visible window with exactly
# that title once it is there (xdotool waits for it, up to 30 s), and waits
# for it to be drawn. These are pictures for the documentation, not tests:
# nothing outside the program says when Qt has drawn a window's last state
# (the focus frame comes a moment after the first paint), so the short
# pause stays.
wait_for_window() {
  local id
  id=$(timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  if [ -z "$id" ]; then
    echo "no window \"$1\" appeared" >&2
    return 1
  fi
  sleep 0.5
  echo "$id"
}

# press_in_window ID KEY...: gives the window the keyboard focus and presses
# the keys, through the XTEST extension as a real keyboard would.
press_in_window() {
  local id=$1; shift
  xdotool windowfocus --sync "$id" key "$@"
}

# open_help_item ID N: opens the main window's menu "帮助" with a click on it
# and chooses its N-th item from the keyboard. The program takes the keys
# after the click, which opened the menu, whatever the menu's own window.
open_help_item() {
  local id=$1 n=$2 keys=()
  xdotool mousemove --window "$id" 20 10 click 1
  for _ in $(seq "$n"); do keys+=(Down); done
  xdotool key "${keys[@]}" Return
}

# wait_for_window_gone TITLE: returns once no visible window has that title.
wait_for_window_gone() {
  local i
  for i in $(seq 300); do
    [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] || return 0
    sleep 0.1
  done
  echo "the window \"$1\" did not close" >&2
  return 1
}

# wait_for_window_manager: returns once a window manager has put up its
# EWMH check window on the root window, which it does once it manages it.
wait_for_window_manager() {
  local i
  for i in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "no window manager came up" >&2
  return 1
}

VELQUIST_MAIN_TITLE="Velquist（双击窗口空白处查看运算公式）"
