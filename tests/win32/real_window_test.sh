#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Lorvane.exe under wine in the X server of $DISPLAY, driven as a person
# would: clicks, keys and the clipboard, nothing inside the program helping.
#   real_window_test.sh BUILD_DIR ARTIFACT_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
mkdir -p "$2"
artifacts=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/window_helpers.sh"
run="$here/../../scripts/wine-run.sh"
work=$(mktemp -d /tmp/lorvane-win32-window.XXXXXX)
app_signal=KILL
trap end_run EXIT

cp "$build/bin/Lorvane.exe" "$build/bin/kucica.bmp" "$work/"
cd "$work"
"$run" ./Lorvane.exe >"$work/program.log" 2>&1 &
app_pid=$!
find_window
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: *//p')
# Outer bounds 74, 34, 1058 x 640 leave this client area inside wine's frame.
[ "$X,$Y $geometry" = "78,57 1050x613" ] || fail "client area at $X,$Y $geometry, not 78,57 1050x613"
shot start
wait_pixel start 5 5 116,132,163 || fail "the window is not slate blue"
wait_pixel start $((24 + 35)) $((24 + 100)) 0,0,0 || fail "the board is not shown"
wait_pixel start $((352 + 110)) $((512 + 16)) 235,156,10 || fail "the score box is not orange"

# Without the picture file, first of all: one modal box owned by the window,
# the program carries on with its picture and score.
mv kucica.bmp kucica.bmp.away
calc
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Lorvane$' | head -n 1) ||
  fail "no error box titled 'Lorvane'"
shot error
owner=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[ "$((owner))" = "$window" ] || fail "the error box belongs to $owner, not to the window"
# The box's exact text is read in-process (contract_test); here it is seen
# and answered from the keyboard, once wine has made it the active window
# (with no window manager that takes a click, and a while on a busy machine).
box_x=$(xwininfo -id "$box" | sed -n 's/.*Absolute upper-left X: *//p')
box_y=$(xwininfo -id "$box" | sed -n 's/.*Absolute upper-left Y: *//p')
for _ in $(seq 10); do
  xdotool search --onlyvisible --name '^Lorvane$' >/dev/null || break
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool mousemove --sync $((box_x + 24)) $((box_y + 11)) click 1
  sleep 0.5
  xdotool key --clearmodifiers Return
  sleep 1.5
done
xdotool windowfocus --sync "$window"
shot closed
xdotool search --onlyvisible --name '^Lorvane$' >/dev/null && fail "the error box did not close on OK"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the error"
[ "$(read_score)" = "0" ] || fail "the score changed after the error"

# The file back: "Calc" on the example draws the route and scores 18.
mv kucica.bmp.away kucica.bmp

calc
shot calc
expect_route calc
[ "$(read_score)" = "18" ] || fail "the example does not score 18"
mkdir -p "$artifacts"
cp "$work/calc.png" "$artifacts/lorvane-win32-after-calc.png"

# A new route, typed, then Tab to the score box, Tab to "Calc" and Enter.
type_route "g7, f7, f8, g8, g7"
xdotool key --clearmodifiers Tab Tab Return
sleep 0.7
shot typed
[ "$(read_score)" = "3" ] || fail "the typed route pressed with Enter does not score 3"

status=0
echo "Windows real-window test passed"
