#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under wine, quietly, in the prefix WINEPREFIX, or in
# one beside the program's build tree when none is set; a new prefix is set up
# first, once.
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
fonts=$(cd "$(dirname "$0")/.." && pwd)/src/platform/stand_in_fonts.txt
wine=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
if [ -z "${WINEPREFIX:-}" ]; then
  dir=$(cd "$(dirname "$1")" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ "$dir" != / ] || dir=${XDG_CACHE_HOME:-$HOME/.cache}/lorvane
  export WINEPREFIX=$dir/wine
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # One start-up at a time sets up a new prefix.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$wine" wineboot.exe -i >/dev/null 2>&1 || true
      # The fonts the window names, as a Windows machine has them: their
      # metric twins from fonts-liberation, as the table of stand-ins says.
      while IFS= read -r row; do
        case $row in '#'* | '') continue ;; esac
        family=${row%% = *}
        stand_in=${row#* = }
        stand_in=${stand_in%% ; *}
        "$wine" reg.exe add 'HKCU\Software\Wine\Fonts\Replacements' /v "$family" /d "$stand_in" /f </dev/null \
          >/dev/null 2>&1 || true
      done <"$fonts"
      "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -w 2>/dev/null || true
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
