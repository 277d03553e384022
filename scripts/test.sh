#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then builds and checks Lorvane in these phases:
#   build/main   g++ with the Debian packages' flags: unit, window and real-window tests
#   build/asan   clang -O1 with AddressSanitizer and UndefinedBehaviorSanitizer: the same
#                tests, and the libFuzzer targets, each run for a bounded time
#   Windows      scripts/test-windows.sh: the Windows build, then its tests under wine while
#   build/web    scripts/test-web.sh builds the browser tree and runs its tests under node and Chromium
#   build/deb    the Debian packages made from build/main, linted, unpacked and started
# and prints the time each phase took. FUZZ_SECONDS sets the fuzzing time per
# target (default 30); the targets run side by side.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-30}
# The lanes' compiling yields to their tests, which wait on wine, Chromium and
# X servers and so, when they wake, hold up the run until they get a core.
build_niceness=5

# Wall time, and the processor time of the phase's programs, which tells on a
# busy machine what the phase would take on an idle one. A phase's row goes
# into a file, as the lanes below run in shells of their own.
rows=$(mktemp)
log_dir=$(mktemp -d)
# `times` must run in the phase's own shell, not in $(...), to count its children.
cpu_seconds() {
  awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] } printf "%d", total }' "$1"
}
# Called in a condition (a lane's chain), bash ignores `set -e` inside, so
# each phase hands on its own status.
phase() {
  local name=$1 start=$SECONDS cpu_file cpu_start status=0
  cpu_file=$(mktemp)
  times >"$cpu_file"
  cpu_start=$(cpu_seconds "$cpu_file")
  shift
  printf '\n==== %s\n' "$name"
  "$@" || status=$?
  times >"$cpu_file"
  printf '%-22s %5d s wall %5d s cpu%s\n' "$name" $((SECONDS - start)) $(($(cpu_seconds "$cpu_file") - cpu_start)) \
    "$([ $status -eq 0 ] || echo '   FAILED')" >>"$rows"
  rm -f "$cpu_file"
  return $status
}
report() {
  printf '\n==== time per phase\n'
  cat "$rows"
  local cpu_file
  cpu_file=$(mktemp)
  times >"$cpu_file"
  printf '%-22s %5d s wall %5d s cpu\n' "total" "$SECONDS" "$(cpu_seconds "$cpu_file")"
  rm -rf "$cpu_file" "$rows" "$log_dir"
}
trap report EXIT

# Runs its phases one after another in a shell of its own, beside the other
# lane, its output kept in a log: the phases of one lane wait on wine, the
# browser and X servers much of the time, which the other fills with compiling.
#   lane NAME PHASE-FUNCTION...
# Each lane is a process group of its own (job control), so that a fault in
# the main tree's tests can end it whole.
lanes=()
lane() {
  local name=$1
  shift
  set -m
  (
    for step in "$@"; do "$step" || exit 1; done
  ) >"$log_dir/$name.log" 2>&1 &
  lanes+=("$name:$!")
  set +m
  echo "==== lane '$name' started: $*"
}
stop_lanes() {
  local entry
  for entry in "${lanes[@]}"; do kill -TERM -- "-${entry#*:}" 2>/dev/null || true; done
  for entry in "${lanes[@]}"; do wait "${entry#*:}" 2>/dev/null || true; done
  echo "==== lanes stopped"
}
# Waits for the lanes, then shows each one's whole output; fails if one did.
join_lanes() {
  local entry status=0
  for entry in "${lanes[@]}"; do
    if wait "${entry#*:}"; then
      echo "==== lane '${entry%%:*}' passed"
    else
      echo "==== lane '${entry%%:*}' FAILED"
      status=1
    fi
  done
  for entry in "${lanes[@]}"; do
    printf '\n==== output of lane %s\n' "${entry%%:*}"
    cat "$log_dir/${entry%%:*}.log"
  done
  lanes=()
  return $status
}

# Every tree here is a unity build: a target's sources compiled together, so
# the headers they share are read once, which saves about a third of the
# compiling. A developer's own tree compiles each source alone and so still
# shows a source that leans on another's includes.
#
# Configured as the Debian packages are built, so the packages are made from
# the very tree these tests pass on.
build_main() {
  . "$root/scripts/deb-flags.sh" &&
  deb_configure_args "$root/build/main" &&
  "$root/scripts/build.sh" "$root/build/main" "${deb_args[@]}" -DLORVANE_TESTS=ON -DLORVANE_BENCH=OFF \
    -DCMAKE_UNITY_BUILD=ON
}

test_main() {
  ctest --test-dir "$root/build/main" --output-on-failure -j "$jobs"
}

# Optimised, so the tests run at a useful speed, and with assertions kept;
# line tables are all the sanitizers' reports need of debug information. The
# fuzz targets are built in the same tree, their code under the same
# sanitizers; ctest replays their seed corpora.
build_asan() {
  nice -n "$build_niceness" "$root/scripts/build.sh" "$root/build/asan" -DCMAKE_CXX_COMPILER=clang++ \
    -DLORVANE_SANITIZE=ON -DLORVANE_FUZZ=ON -DLORVANE_TESTS=ON -DLORVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_UNITY_BUILD=ON
}

test_asan() {
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} \
  LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs" -LE real-window
}

fuzz_targets() {
  ninja -C "$root/build/asan" -t targets all | sed -n 's/^\([A-Za-z0-9_]*_fuzz\): phony$/\1/p' |
    grep -v '^cmake_' | sort -u
}

run_fuzz() {
  local name pids=() status=0 fuzz=$root/build/asan/fuzz
  for name in $(fuzz_targets); do
    local corpus="$fuzz/corpus/$name"
    mkdir -p "$corpus"
    cp -n "$root/fuzz/corpus/${name%_fuzz}/"* "$corpus/" 2>/dev/null || true
    (cd "$fuzz" && "./$name" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
      -artifact_prefix="$fuzz/$name-" "$corpus" >"$fuzz/$name.log" 2>&1) &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  for name in $(fuzz_targets); do
    echo "-- $name"
    tail -n 12 "$fuzz/$name.log"
  done
  return $status
}

build_windows() { nice -n "$build_niceness" "$root/scripts/test-windows.sh" build; }
test_windows() { "$root/scripts/test-windows.sh" test; }
build_web() { nice -n "$build_niceness" "$root/scripts/test-web.sh" build; }
test_web() { "$root/scripts/test-web.sh" test; }

# The Windows tests mostly wait on wine and an X server, so the browser tree
# compiles and is tested beside them; their output follows the browser's.
windows_tests_beside_web() {
  local log=$log_dir/windows-tests.log pid status=0
  phase "tests: windows" test_windows >"$log" 2>&1 &
  pid=$!
  { phase "build: web" build_web && phase "tests: web" test_web; } || status=1
  wait "$pid" || status=1
  cat "$log"
  return $status
}

test_package() {
  "$root/scripts/package-deb.sh" "$root/build/deb" "$root/build/main" &&
    "$root/scripts/test-package.sh" "$root/build/deb"
}

# The phases of each lane, as functions.
# The packages come first in theirs: that phase waits on lintian and an X
# server, which the other lane's compiling fills, where at the end little would.
packages_and_sanitizers() { phase "Debian packages" test_package && phase "build: sanitizers" build_asan &&
  phase "tests: sanitizers" test_asan && phase "fuzz: ${fuzz_seconds}s" run_fuzz; }
other_systems() { phase "build: windows" build_windows && windows_tests_beside_web; }

# The main tree first, its tests shown as they run, to show a fault soonest;
# the two lanes start beside those tests, which mostly wait on an X server.
phase "install packages" "$root/scripts/install-deps.sh" test
phase "build: main" build_main
lane packages-and-sanitizers packages_and_sanitizers
lane other-systems other_systems
phase "tests: main" test_main || { stop_lanes; exit 1; }
join_lanes
