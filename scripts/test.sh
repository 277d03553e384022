#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then builds and checks Lorvane five ways, each a
# tree with its own tests:
#   main      g++ with the Debian packages' flags: unit, window and real-window tests
#   deb       the Debian packages made from the main tree, linted, unpacked and started
#   asan      clang with AddressSanitizer and UndefinedBehaviorSanitizer: the same
#             tests, then the libFuzzer targets, each for a bounded time
#   windows   the MinGW-w64 build and its tests under wine
#   web       the Emscripten build and its tests under node and in headless Chromium
# make runs their phases side by side (scripts/test.mk), and at the end the
# command prints each phase's wall and processor time.
#   scripts/test.sh [TREE...] [make options...]     every tree by default
# FUZZ_SECONDS sets each fuzz target's time (default 30).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
table=$(mktemp)

# The total's processor time is the sum of the phases'.
report() {
  printf '\n==== time per phase\n'
  cat "$table"
  awk -v wall="$SECONDS" '{ sub(/.* s wall +/, ""); cpu += $1 }
    END { printf "%-22s %5d s wall %5d s cpu\n", "total", wall, cpu }' "$table"
  rm -f "$table"
}
trap report EXIT

"$root/scripts/phase.sh" "$table" "install packages" "$root/scripts/install-deps.sh" test
make -f "$root/scripts/test.mk" -j "$(nproc)" --output-sync=target --no-print-directory TABLE="$table" "$@"
