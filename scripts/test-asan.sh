#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The sanitizers' tree, its tests and the fuzzing:
#   build/asan   clang with AddressSanitizer and UndefinedBehaviorSanitizer, and
#                the libFuzzer targets, their code under the same sanitizers
# ctest runs the tests (those that drive a real window aside) and replays the
# fuzz targets' seed corpora; then each fuzz target runs for FUZZ_SECONDS
# (default 30), all side by side.
#   scripts/test-asan.sh [build|test|fuzz]    all three, one after another, by default
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/asan
what=${1:-all}
case $what in all | build | test | fuzz) ;; *) echo "usage: $0 [build|test|fuzz]" >&2; exit 2 ;; esac

# Optimised, so the tests run at a useful speed, and with assertions kept;
# line tables are all the sanitizers' reports need of debug information.
if [ "$what" = all ] || [ "$what" = build ]; then
  "$root/scripts/build.sh" "$build" -DCMAKE_CXX_COMPILER=clang++ \
    -DLORVANE_SANITIZE=ON -DLORVANE_FUZZ=ON -DLORVANE_TESTS=ON -DLORVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_UNITY_BUILD=ON
fi

if [ "$what" = all ] || [ "$what" = test ]; then
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} \
  LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE real-window
fi

if [ "$what" = all ] || [ "$what" = fuzz ]; then
  # Each target grows a corpus of its own in the tree, from the seeds.
  fuzz=$build/fuzz
  targets=$(ninja -C "$build" -t targets all | sed -n 's/^\([A-Za-z0-9_]*_fuzz\): phony$/\1/p' | grep -v "^cmake_" | sort -u)
  pids=()
  for name in $targets; do
    mkdir -p "$fuzz/corpus/$name"
    cp -n "$root/fuzz/corpus/${name%_fuzz}/"* "$fuzz/corpus/$name/" 2>/dev/null || true
    (cd "$fuzz" && "./$name" -max_total_time="${FUZZ_SECONDS:-30}" -print_final_stats=1 \
      -artifact_prefix="$fuzz/$name-" "$fuzz/corpus/$name" >"$fuzz/$name.log" 2>&1) &
    pids+=($!)
  done
  status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  for name in $targets; do
    echo "-- $name"
    tail -n 12 "$fuzz/$name.log"
  done
  exit $status
fi
