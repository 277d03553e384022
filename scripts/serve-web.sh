#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser site (the page and its files, no tests) and serves it on
# this machine only, as a static site is served (scripts/serve_web.py):
#   scripts/serve-web.sh [PORT]      PORT defaults to 8080
# Open the address it prints; Ctrl+C stops the server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8080}
echo "Building the site in build/web ..."
LORVANE_WEB_TARGET=Lorvane_site "$root/scripts/build-web.sh" "$root/build/web"
echo "Lorvane: http://127.0.0.1:$port/lorvane.html"
exec python3 "$root/scripts/serve_web.py" "$port" "$root/build/web/site"
