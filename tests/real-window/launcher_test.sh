#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed `lorvane` command and the program it starts, where no window
# can open: their help, their failed writes and a session with no display.
#   launcher_test.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d /tmp/lorvane-launcher.XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0

fail() {
  echo "FAIL: $*" >&2
  status=1
}

# expect NAME STATUS STDERR COMMAND...: the command's status and standard error.
expect() {
  local name=$1 want_status=$2 want_err=$3
  shift 3
  local got_status=0
  "$@" >"$work/out" 2>"$work/err" || got_status=$?
  [ "$got_status" = "$want_status" ] || fail "$name: status $got_status, not $want_status"
  [ "$(cat "$work/err")" = "$want_err" ] || fail "$name: standard error says '$(cat "$work/err")', not '$want_err'"
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
bin=$work/prefix/bin

"$bin/lorvane" --help >"$work/help"
"$bin/lorvane" -h >"$work/h"
cmp -s "$work/help" "$work/h" || fail "lorvane -h does not write the help"

unwritten="lorvane: the output could not be written"
expect "lorvane --help >/dev/full" 2 "$unwritten" sh -c '"$1" --help >/dev/full' _ "$bin/lorvane"
expect "lorvane --help >&-" 2 "$unwritten" sh -c '"$1" --help >&-' _ "$bin/lorvane"
expect "lorvane --version >/dev/full" 2 "$unwritten" sh -c '"$1" --version >/dev/full' _ "$bin/lorvane"

# No display at all, and one that cannot be reached: one line, its own status.
nodisplay="Lorvane: no display could be opened"
expect "lorvane without a display" 1 "$nodisplay" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/lorvane"
expect "Lorvane without a display" 1 "$nodisplay" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/Lorvane"
expect "Lorvane with an unreachable display" 1 "$nodisplay" \
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:65000 "$bin/Lorvane"

exit "$status"
