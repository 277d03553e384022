#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build and its tests under wine, headless:
#   build/windows   MinGW-w64 cross build: Lorvane.exe, the tools, the tests
# The unit tests and the window tests run under wine through ctest; then
# Lorvane.exe is driven in an X server of its own, and so is the installer:
# installed, started from the Start menu and uninstalled. The wine prefix
# lives in the build tree and is reused; its processes are ended at the end.
#   scripts/test-windows.sh [build|test]    both, one after the other, by default
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/x-server.sh"
build=${LORVANE_WINDOWS_BUILD:-$root/build/windows}
what=${1:-all}
case $what in all | build | test) ;; *) echo "usage: $0 [build|test]" >&2; exit 2 ;; esac

export WINEPREFIX=$build/wine
export WINEDEBUG=-all
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
work=$(mktemp -d /tmp/lorvane-test-windows.XXXXXX)
xvfb_pid=""
wm_pid=""
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

step() { printf '\n==== %s\n' "$*"; }

if [ "$what" != test ]; then
  step "build: windows"
  "$root/scripts/build.sh" "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DLORVANE_BENCH=ON -DCMAKE_UNITY_BUILD=ON
fi
[ "$what" != build ] || exit 0

# An X server of our own on a free display: the window tests need one.
start_x_server "$work" "$work/xvfb.log"

step "tests: windows (under wine)"
# With no window manager, wine waits for one at every window it shows or
# hides until it gives up; the tests' windows need no more than that it
# answers. The real-window tests below see the screen as it is without one.
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
ctest --test-dir "$build" --output-on-failure -j 2
kill "$wm_pid"
wait "$wm_pid" 2>/dev/null || true
wm_pid=""

step "tests: Lorvane.exe in a real X server"
bash "$root/tests/win32/real_window_test.sh" "$build" "$build/real-window-artifacts"

step "tests: the installer, Lorvane started from the Start menu"
bash "$root/tests/win32/installer_test.sh" "$build" "$build/installer-artifacts"
