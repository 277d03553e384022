#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser tree and serves its site on this machine only:
#   scripts/serve-web.sh [PORT]      PORT defaults to 8080
# Open the address it prints; Ctrl+C stops the server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8080}
"$root/scripts/build-web.sh" "$root/build/web" >/dev/null
echo "Lorvane: http://127.0.0.1:$port/lorvane.html"
exec python3 -m http.server "$port" --bind 127.0.0.1 -d "$root/build/web/site"
