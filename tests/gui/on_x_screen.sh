#!/bin/sh
# on_x_screen.sh WIDTHxHEIGHT COMMAND [ARG...]
#
# Runs COMMAND on a virtual X screen of that size (Xvfb, 24 bits) under the window manager
# openbox, as Debian ships it, with Qt on its X11 platform, and exits with COMMAND's status.
# Xvfb picks a free display number itself (-displayfd), so that runs of this script in
# parallel never race for one. Without Xvfb or openbox it exits 77 (CTest's skip; the tests
# run it through tests/support/run_or_skip.py, which fails a skip under CI).
set -u
size=$1
shift

missing=""
command -v Xvfb >/dev/null 2>&1 || missing="$missing Xvfb"
command -v openbox >/dev/null 2>&1 || missing="$missing openbox"
if [ -n "$missing" ]; then
  echo "on_x_screen: not installed:$missing"
  exit 77
fi

dir=$(mktemp -d)
server=""
manager=""
finish() {
  if [ -n "$manager" ]; then kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null; fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; fi
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

# Waits up to 10 s until `test TEST FILE` holds; false when it never does.
await() {
  for _ in $(seq 100); do
    if [ "$1" "$2" ]; then return 0; fi
    sleep 0.1
  done
  return 1
}

Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
server=$!
if ! await -s "$dir/display"; then
  echo "on_x_screen: Xvfb did not start"
  cat "$dir/xvfb.log"
  exit 1
fi
DISPLAY=":$(cat "$dir/display")"
export DISPLAY

# openbox runs its start-up command once it manages the screen's windows.
openbox --sm-disable --startup "touch $dir/managed" >"$dir/openbox.log" 2>&1 &
manager=$!
if ! await -e "$dir/managed"; then
  echo "on_x_screen: openbox did not start"
  cat "$dir/openbox.log"
  exit 1
fi

status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
