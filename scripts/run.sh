#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what running needs, builds the window and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" run
"$root/scripts/build.sh" "$root/build/main" --target Lorvane -DLORVANE_TESTS=OFF -DLORVANE_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  exit 1
fi
# The program reads its board picture, kucica.bmp, from the current directory.
cd "$root/build/main/bin"
exec ./Lorvane
