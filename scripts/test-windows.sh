#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build and its tests under wine, headless:
#   build/windows   MinGW-w64 cross build: Lorvane.exe, the tools, the tests
# The unit tests and the window tests run under wine through ctest; then
# Lorvane.exe is driven in an X server of its own. The wine prefix lives in
# the build tree and is reused; its processes are ended at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LORVANE_WINDOWS_BUILD:-$root/build/windows}

export WINEPREFIX=$build/wine
export WINEDEBUG=-all
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
work=$(mktemp -d /tmp/lorvane-test-windows.XXXXXX)
xvfb_pid=""
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

step() { printf '\n==== %s\n' "$*"; }

step "build: windows"
"$root/scripts/build.sh" "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DLORVANE_BENCH=ON

# An X server of our own on a free display: the window tests need one.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
exec 3>&-

step "tests: windows (under wine)"
ctest --test-dir "$build" --output-on-failure -j 2

step "tests: Lorvane.exe in a real X server"
bash "$root/tests/win32/real_window_test.sh" "$build" "$build/real-window-artifacts"
