#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts a program, waits until its window is on the screen, prints the
# program's peak memory in KiB so far, and ends it. Timed as a whole process,
# this is the program's start-up to its first frame.
#   first_window.sh TITLE_REGEX PROGRAM [ARGS...]
# Needs DISPLAY and xdotool.
set -u
title=$1
shift
"$@" >/dev/null 2>"${FIRST_WINDOW_LOG:-/dev/null}" &
pid=$!
for _ in $(seq 2000); do
  if xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; then
    sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status"
    kill "$pid"
    wait "$pid" 2>/dev/null
    exit 0
  fi
  sleep 0.005
done
kill "$pid"
echo "no window matching '$title' within 10 s" >&2
exit 1
