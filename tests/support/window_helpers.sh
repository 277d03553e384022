# SPDX-License-Identifier: MIT
# Sourced, not run, by the scripts that drive Lorvane as a person would, in
# the X server of $DISPLAY: the Qt program, the packaged one, and Lorvane.exe
# under wine. The caller sets `work`, a folder for screenshots and logs, and
# `artifacts`, where they go when the run fails; `window` is the X window of
# the program's main window once find_window has seen it. A caller that
# starts the program, a window manager or an X server keeps their process ids
# in app_pid, wm_pid and xvfb_pid for end_run, and sets status=0 when every
# check has passed.

status=1
app_pid=""
wm_pid=""
xvfb_pid=""

# Ends what the run started, keeps the screenshots and logs of a failed run,
# and removes the work folder: the EXIT trap, or the last step of the
# caller's own. The program gets SIGTERM, or the signal named in app_signal.
end_run() {
  [ -n "$app_pid" ] && kill "-${app_signal:-TERM}" "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    mkdir -p "$artifacts"
    cp "$work"/*.png "$work"/*.log "$artifacts"/ 2>/dev/null || true
    echo "screenshots and logs of this run: $artifacts" >&2
  fi
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

shot() { import -window root "$work/$1.png"; }
# Colour of pixel X Y of screenshot $1 as "r,g,b".
pixel() {
  convert "$work/$1.png" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}
# Where the window's client area starts on the screen, X and Y (wine draws
# no frame without a window manager, but keeps the Windows geometry).
origin() {
  X=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
  Y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
}
# Waits for the main window and gives it the keyboard, which with no window
# manager nobody else does; sets `window`, X and Y.
find_window() {
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^3\. Lorvane   v1\.0$' | head -n 1) ||
    fail "no window titled '3. Lorvane   v1.0'"
  xdotool windowfocus --sync "$window"
  sleep 1
  origin
}
click() { xdotool mousemove --sync $(($X + $1)) $(($Y + $2)) click 1; sleep 0.3; }
calc() { click $((512 + 37)) $((504 + 32)); sleep 0.7; }
# The score as a person reads it: select the score box's line, copy, paste.
read_score() {
  local text=""
  printf '' | xclip -selection clipboard >/dev/null 2>&1  # no earlier score can be read back by mistake
  click $((352 + 60)) $((512 + 16))
  for _ in 1 2 3 4 5; do
    xdotool key --clearmodifiers End shift+Home ctrl+c
    sleep 0.3
    text=$(timeout 3 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null | tr -d '\r' || true)
    [ -n "$text" ] && break
  done
  printf '%s' "$text"
}
# Replaces the route box's text with $1, typed.
type_route() {
  click $((512 + 200)) $((24 + 200))
  xdotool key --clearmodifiers ctrl+Home ctrl+shift+End Delete
  xdotool type --delay 15 "$1"
}
# The example's route points, row,col; a point is at X = 31 * col + 10,
# Y = 31 * row + 10 inside the board picture at (24, 24).
example_points="7,7 6,7 6,8 6,9 7,9 8,9 9,9 10,9 10,8 10,7 9,7 8,7"
# A busy machine may paint late: screenshot $1 is taken again, for up to ten
# seconds, until pixel X Y of the window's client area ($2, $3) is colour $4.
wait_pixel() {
  local tries=0
  origin
  until [ "$(pixel "$1" $((X + $2)) $((Y + $3)))" = "$4" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 20 ] || return 1
    sleep 0.5
    shot "$1"
    origin
  done
}
# The example's route drawn in orange in screenshot $1 (taken again while the
# drawing is late).
expect_route() {
  for point in $example_points; do
    local row=${point%,*} col=${point#*,}
    wait_pixel "$1" $((24 + 31 * col + 10)) $((24 + 31 * row + 10)) 235,156,10 ||
      fail "$1: route point row $row col $col is $(pixel "$1" $((X + 24 + 31 * col + 10)) $((Y + 24 + 31 * row + 10))), not orange"
  done
}
