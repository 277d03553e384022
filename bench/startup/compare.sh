#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of Lorvane against the bare window, in alternating runs under an
# Xvfb of its own; prints each one's median wall time and peak memory, and
# the ratios.
#   bench/startup/compare.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)

. "$here/../../scripts/x-server.sh"
work=$(mktemp -d /tmp/lorvane-startup.XXXXXX)
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_x_server "$work"

cd "$build/bin"
one() {  # prints "milliseconds peak_kib"
  local start end peak
  start=$(date +%s%N)
  peak=$("$here/first_window.sh" "$1" "${@:2}")
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $peak"
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

: >/tmp/lorvane-startup-a.$$
: >/tmp/lorvane-startup-b.$$
one '^3\. Lorvane' ./Lorvane >/dev/null  # warm the caches once for each
one '^bare window$' "$build/bench/bare_window" >/dev/null
for _ in $(seq "$runs"); do
  one '^3\. Lorvane' ./Lorvane >>/tmp/lorvane-startup-a.$$
  one '^bare window$' "$build/bench/bare_window" >>/tmp/lorvane-startup-b.$$
done
a_ms=$(cut -d' ' -f1 /tmp/lorvane-startup-a.$$ | median)
b_ms=$(cut -d' ' -f1 /tmp/lorvane-startup-b.$$ | median)
a_kib=$(cut -d' ' -f2 /tmp/lorvane-startup-a.$$ | median)
b_kib=$(cut -d' ' -f2 /tmp/lorvane-startup-b.$$ | median)
rm -f /tmp/lorvane-startup-a.$$ /tmp/lorvane-startup-b.$$
printf 'runs each       %d, alternating\n' "$runs"
printf 'Lorvane         %5d ms  %7d KiB peak\n' "$a_ms" "$a_kib"
printf 'bare window     %5d ms  %7d KiB peak\n' "$b_ms" "$b_kib"
awk -v a="$a_ms" -v b="$b_ms" -v c="$a_kib" -v d="$b_kib" \
  'BEGIN { printf "ratio           %.3f wall, %.3f peak memory\n", a / b, c / d }'
