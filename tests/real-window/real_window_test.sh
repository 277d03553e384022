#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the installed program in a real X server as a person would: clicks,
# keys and the clipboard, with nothing inside the program to help.
#   real_window_test.sh BUILD_DIR ARTIFACT_DIR
set -euo pipefail

build=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/x-server.sh"
. "$here/../support/window_helpers.sh"
artifacts=$2
work=$(mktemp -d /tmp/lorvane-real-window.XXXXXX)
trap end_run EXIT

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

cd "$data"
"$work/prefix/bin/Lorvane" >"$work/program.log" 2>&1 &
app_pid=$!
find_window
shot start
# The board's frame is black at (35, 32) of the picture; the picture starts at (24, 24).
wait_pixel start $((24 + 35)) $((24 + 100)) 0,0,0 || fail "the board is not shown"

calc
shot calc
expect_route calc
# The window after "Calc" on the example, for the documentation.
mkdir -p "$artifacts"
import -window "$window" "$artifacts/lorvane-after-calc.png"
[ "$(read_score)" = "18" ] || fail "the example does not score 18"

# A new route, typed.
type_route "g7, f7, f8, g8, g7"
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
type_route "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7, g7"
calc
shot again
expect_route again
[ "$(read_score)" = "18" ] || fail "the example does not score 18 again"

status=0
echo "real-window test passed"
