#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the installed program in a real X server as a person would: clicks,
# keys and the clipboard, with nothing inside the program to help.
#   real_window_test.sh BUILD_DIR ARTIFACT_DIR
set -euo pipefail

build=$1
. "$(dirname "$0")/../../scripts/x-server.sh"
artifacts=$2
work=$(mktemp -d /tmp/lorvane-real-window.XXXXXX)
xvfb_pid=""
wm_pid=""
app_pid=""
status=1

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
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
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The installed layout: the program in bin, its picture in share/lorvane,
# started there as the desktop entry starts it.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
data="$work/prefix/share/lorvane"
[ -f "$data/kucica.bmp" ] || fail "the install did not bring kucica.bmp"

# An X server of our own on a free display, and a window manager for focus.
start_x_server "$work" "$work/xvfb.log"
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 0.5

shot() { import -window root "$work/$1.png"; }

# Colour of a screen pixel as "r,g,b".
pixel() {
  convert "$work/$1.png" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}

# The score as a person reads it: select all in the score box, copy, paste.
read_score() {
  local text=""
  printf '' | xclip -selection clipboard  # no earlier score can be read back by mistake
  xdotool mousemove --window "$window" $((352 + 60)) $((512 + 16)) click 1
  for _ in 1 2 3 4 5; do
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.3
    text=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ -n "$text" ] && break
  done
  printf '%s' "$text"
}

# Where the window's client area starts on the screen.
origin() {
  X=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
  Y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
}

calc() {
  xdotool mousemove --window "$window" $((512 + 37)) $((504 + 32)) click 1
  sleep 0.5
}

# The route points of the example, X = 31 * col + 10, Y = 31 * row + 10, inside Image1 at (24, 24).
example_points="7,7 6,7 6,8 6,9 7,9 8,9 9,9 10,9 10,8 10,7 9,7 8,7"
expect_route() {
  local name=$1 origin_x origin_y
  origin
  origin_x=$((X + 24))
  origin_y=$((Y + 24))
  for point in $example_points; do
    local row=${point%,*} col=${point#*,}
    local got
    got=$(pixel "$name" $((origin_x + 31 * col + 10)) $((origin_y + 31 * row + 10)))
    [ "$got" = "235,156,10" ] || fail "$name: route point row $row col $col is $got, not orange"
  done
}

cd "$data"
"$work/prefix/bin/Lorvane" >"$work/program.log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^3\. Lorvane   v1\.0$' | head -n 1) ||
  fail "no window titled '3. Lorvane   v1.0'"
sleep 0.5
shot start
origin
# The board's frame is black at (35, 32) of the picture; the picture starts at (24, 24).
[ "$(pixel start $((X + 24 + 35)) $((Y + 24 + 100)))" = "0,0,0" ] || fail "the board is not shown"

calc
shot calc
expect_route calc
# The window after "Calc" on the example, for the documentation.
mkdir -p "$artifacts"
import -window "$window" "$artifacts/lorvane-after-calc.png"
[ "$(read_score)" = "18" ] || fail "the example does not score 18"

# A new route, typed.
xdotool mousemove --window "$window" $((512 + 200)) $((24 + 200)) click 1
xdotool key --clearmodifiers ctrl+a Delete
xdotool type --delay 20 "g7, f7, f8, g8, g7"
calc
shot typed
[ "$(read_score)" = "3" ] || fail "the typed route does not score 3"

# Without the picture file: one modal error box, the program carries on.
mv kucica.bmp "$work/kucica.bmp.away"
calc
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Lorvane$' | head -n 1) ||
  fail "no error box titled 'Lorvane'"
shot error
xdotool windowactivate --sync "$box" key Return
sleep 0.5
xdotool search --onlyvisible --name '^Lorvane$' >/dev/null && fail "the error box did not close on Enter"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the error"
[ "$(read_score)" = "3" ] || fail "the score changed after the error"

# The file back: the route draws again.
mv "$work/kucica.bmp.away" kucica.bmp
xdotool mousemove --window "$window" $((512 + 200)) $((24 + 200)) click 1
xdotool key --clearmodifiers ctrl+a Delete
xdotool type --delay 20 "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7, g7"
calc
shot again
expect_route again
[ "$(read_score)" = "18" ] || fail "the example does not score 18 again"

status=0
echo "real-window test passed"
