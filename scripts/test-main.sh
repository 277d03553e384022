#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The main tree and its tests:
#   build/main   g++ with the Debian packages' flags (scripts/deb-flags.sh), so
#                that the packages are made from the very tree these tests pass on
# ctest runs the unit tests, the window tests on offscreen Qt and the
# real-window tests, which drive the program under Xvfb.
#   scripts/test-main.sh [build|test]    both, one after the other, by default
#
# The test command builds every tree as a unity build: a target's sources
# compiled together, so the headers they share are read once. A developer's own
# tree compiles each source alone and so still shows a source that leans on
# another's includes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/main
what=${1:-all}
case $what in all | build | test) ;; *) echo "usage: $0 [build|test]" >&2; exit 2 ;; esac
if [ "$what" != test ]; then
  . "$root/scripts/deb-flags.sh"
  deb_configure_args "$build"
  "$root/scripts/build.sh" "$build" "${deb_args[@]}" -DLORVANE_TESTS=ON -DLORVANE_BENCH=OFF \
    -DCMAKE_UNITY_BUILD=ON
fi
[ "$what" = build ] || ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
