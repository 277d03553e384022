#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under wine as on a screen of DPI dots per inch: the
# prefix's desktop setting, which wine reads as each program starts, is set
# for the run and put back afterwards.
#   tests/win32/at_dpi.sh DPI RUNNER PROGRAM.exe [ARGS...]
# RUNNER is the build's wine runner; it finds the build tree's prefix from the
# program's directory.
set -euo pipefail
dpi=$1
runner=$2
shift 2
cd "$(dirname "$1")"
key='HKCU\Control Panel\Desktop'
previous=$("$runner" reg.exe query "$key" /v LogPixels 2>/dev/null | awk '$1 == "LogPixels" { print $3 }' || true)
restore() {
  if [ -n "$previous" ]; then
    "$runner" reg.exe add "$key" /v LogPixels /t REG_DWORD /d "$((previous))" /f >/dev/null 2>&1 || true
  else
    "$runner" reg.exe delete "$key" /v LogPixels /f >/dev/null 2>&1 || true
  fi
}
trap restore EXIT
"$runner" reg.exe add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
"$runner" "$@"
