# SPDX-License-Identifier: MIT
# Sourced, not run, by the scripts that need an X server of their own:
#   start_x_server DIR [LOG]
# starts Xvfb on a free display (its number comes back through a file in
# DIR), waits until it takes connections, exports DISPLAY and sets xvfb_pid,
# which the caller kills when done. The screen has room for the window at 144
# dots per inch (about 1590 x 960); the system keeps a window within the screen.

start_x_server() {
  local dir=$1 log=${2:-/dev/null}
  exec 3>"$dir/display"
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  exec 3>&-
  [ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -n 1 "$dir/display")"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "cannot connect to the X server on $DISPLAY" >&2; return 1; }
}
