#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser build and its tests:
#   build/web   Emscripten: the site, and the unit tests run under node
# ctest runs the unit tests, installs the pinned puppeteer-core with `npm ci`,
# and drives the page in headless Chromium.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LORVANE_WEB_BUILD:-$root/build/web}
"$root/scripts/build-web.sh" "$build" -DCMAKE_UNITY_BUILD=ON
ctest --test-dir "$build" --output-on-failure -j 2
