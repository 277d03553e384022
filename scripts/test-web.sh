#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser build and its tests:
#   build/web   Emscripten: the site, and the unit tests run under node
# ctest runs the unit tests, installs the pinned puppeteer-core with `npm ci`,
# and drives the page in headless Chromium.
#   scripts/test-web.sh [build|test]    both, one after the other, by default
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LORVANE_WEB_BUILD:-$root/build/web}
what=${1:-all}
case $what in all | build | test) ;; *) echo "usage: $0 [build|test]" >&2; exit 2 ;; esac
[ "$what" = test ] || "$root/scripts/build-web.sh" "$build" -DCMAKE_UNITY_BUILD=ON
[ "$what" = build ] || ctest --test-dir "$build" --output-on-failure -j 2
