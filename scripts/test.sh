#!/usr/bin/env bash
# Installs what is missing, builds Lorvane three ways and runs every test:
#   build/main   g++: unit, window and real-window tests (and the benchmarks are built)
#   build/asan   clang with AddressSanitizer and UndefinedBehaviorSanitizer: the same tests
#   build/fuzz   clang with libFuzzer: each fuzz target runs for a bounded time
# FUZZ_SECONDS sets the fuzzing time per target (default 30).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-30}

"$root/scripts/install-deps.sh"

step() { printf '\n==== %s\n' "$*"; }

step "build: main"
"$root/scripts/build.sh" "$root/build/main"
step "build: sanitizers"
"$root/scripts/build.sh" "$root/build/asan" -DCMAKE_CXX_COMPILER=clang++ -DLORVANE_SANITIZE=ON \
  -DLORVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
step "build: fuzz targets"
"$root/scripts/build.sh" "$root/build/fuzz" -DCMAKE_CXX_COMPILER=clang++ -DLORVANE_FUZZ=ON \
  -DLORVANE_GUI=OFF -DLORVANE_TESTS=OFF -DLORVANE_BENCH=OFF

step "fuzz: ${fuzz_seconds}s per target"
for target in "$root"/build/fuzz/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus="$root/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  cp -n "$root/fuzz/corpus/${name%_fuzz}/"* "$corpus/" 2>/dev/null || true
  echo "-- $name"
  (cd "$root/build/fuzz" && "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
    -artifact_prefix="$root/build/fuzz/$name-" "$corpus" 2>&1 | tail -n 12)
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
step "tests: sanitizers"
ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs" -LE real-window

step "tests: main"
ctest --test-dir "$root/build/main" --output-on-failure -j "$jobs"

step "windows: cross build and tests under wine"
"$root/scripts/test-windows.sh"
