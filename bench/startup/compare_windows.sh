#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of Lorvane.exe against the bare Windows window, under wine on an
# Xvfb of its own: each run is a whole process, timed from its start until
# its window is on the screen, that is until wine has mapped its first
# painted frame. Runs alternate; prints each one's median and the ratio.
#   bench/startup/compare_windows.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/x-server.sh"
run="$here/../../scripts/wine-run.sh"
export WINEPREFIX=${WINEPREFIX:-$build/wine}
export WINEDEBUG=-all
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
work=$(mktemp -d /tmp/lorvane-startup-windows.XXXXXX)
xvfb_pid=""
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_x_server "$work"

cp "$build/bin/Lorvane.exe" "$build/bin/kucica.bmp" "$build/bench/bare_win32.exe" "$work/"
cd "$work"
# A wine server kept running, as on a desktop where wine is already up.
"$wineserver" -p
"$run" cmd.exe /c exit >/dev/null 2>&1 || true

one() {  # prints milliseconds
  local start end pid
  start=$(date +%s%N)
  "$run" "$2" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 4000); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && break
    sleep 0.005
  done
  end=$(date +%s%N)
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # Let the killed process's windows go before the next start.
  for _ in $(seq 400); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || break
    sleep 0.005
  done
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

one '^3\. Lorvane' ./Lorvane.exe >/dev/null  # warm the caches once for each
one '^bare window$' ./bare_win32.exe >/dev/null
: >"$work/a"
: >"$work/b"
for _ in $(seq "$runs"); do
  one '^3\. Lorvane' ./Lorvane.exe >>"$work/a"
  one '^bare window$' ./bare_win32.exe >>"$work/b"
done
a_ms=$(median <"$work/a")
b_ms=$(median <"$work/b")
printf 'runs each       %d, alternating, under wine\n' "$runs"
printf 'Lorvane.exe     %5d ms\n' "$a_ms"
printf 'bare window     %5d ms\n' "$b_ms"
awk -v a="$a_ms" -v b="$b_ms" 'BEGIN { printf "ratio           %.3f\n", a / b }'
