#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Formats the C++ sources that git tracks with .clang-format, or, with
# --check, names those it would change and fails:
#   scripts/format.sh [--check] [PATH...]     the whole checkout by default
# Only C++ sources go to clang-format, which would take any other file, a
# CMakeLists.txt among them, for C++ too and mangle it.
set -euo pipefail
mode=(-i)
if [ "${1:-}" = --check ]; then
  mode=(--dry-run -Werror)
  shift
fi
mapfile -t files < <(git ls-files -- "$@" | grep -E '\.(cpp|h)$' || true)
[ ${#files[@]} -eq 0 ] || clang-format "${mode[@]}" "${files[@]}"
