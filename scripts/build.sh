#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds one tree.
#   scripts/build.sh DIR [--target T]... [cmake options...]
set -euo pipefail
dir=$1
shift
targets=()
while [ "${1:-}" = "--target" ]; do
  targets+=(--target "$2")
  shift 2
done
mkdir -p "$dir"
if ! cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja "$@" >"$dir/configure.log" 2>&1; then
  cat "$dir/configure.log" >&2
  exit 1
fi
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
