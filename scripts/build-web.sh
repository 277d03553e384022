#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds the browser tree with Emscripten; the site is left in
# DIR/site.
#   scripts/build-web.sh [DIR] [cmake options...]     DIR defaults to build/web
# LORVANE_WEB_TARGET=T builds target T alone (Lorvane_site: the site).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build/web}
shift || true
# Emscripten's tools need Debian's node modules when another node comes first.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$dir"
if ! emcmake cmake -S "$root" -B "$dir" -G Ninja -DLORVANE_BENCH=OFF "$@" >"$dir/configure.log" 2>&1; then
  cat "$dir/configure.log" >&2
  exit 1
fi
cmake --build "$dir" --parallel "$(nproc)" ${LORVANE_WEB_TARGET:+--target "$LORVANE_WEB_TARGET"}
