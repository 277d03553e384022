#!/usr/bin/env bash
# Configures and builds one tree.
#   scripts/build.sh DIR [--target T] [cmake options...]
set -euo pipefail
dir=$1
shift
target=()
if [ "${1:-}" = "--target" ]; then
  target=(--target "$2")
  shift 2
fi
mkdir -p "$dir"
if ! cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja "$@" >"$dir/configure.log" 2>&1; then
  cat "$dir/configure.log" >&2
  exit 1
fi
cmake --build "$dir" --parallel "$(nproc)" "${target[@]}"
