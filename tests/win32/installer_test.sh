#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer, used as a person would use it, under wine in the X
# server of $DISPLAY: made by cpack, installed silently, Lorvane started from
# its Start-menu entry and "Calc" pressed, then uninstalled silently, which
# must leave nothing behind.
#   installer_test.sh BUILD_DIR ARTIFACT_DIR
# It installs into the wine prefix WINEPREFIX, or the build tree's when none
# is set, and prints how long each step took.
set -euo pipefail

build=$(cd "$1" && pwd)
mkdir -p "$2"
artifacts=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/window_helpers.sh"
run="$here/../../scripts/wine-run.sh"
export WINEPREFIX=${WINEPREFIX:-$build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# The shortcuts stay inside the prefix: wine's menu builder would copy them
# into this machine's own menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
work=$(mktemp -d /tmp/lorvane-win32-installer.XXXXXX)

drive=$WINEPREFIX/drive_c
install_dir="$drive/Program Files/Lorvane"
# An installer run by an administrator, as wine's user is, makes its entries
# in the Start menu of all users.
menu_dir="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Lorvane"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lorvane'

cleanup() {
  "$wineserver" -k 2>/dev/null || true
  end_run
}
trap cleanup EXIT

timings=""
last=$(date +%s%N)
mark() {
  local now
  now=$(date +%s%N)
  timings+="$(printf '  %-24s %3d.%d s' "$1" $(((now - last) / 1000000000)) $(((now - last) / 100000000 % 10)))"$'\n'
  last=$now
}
# Waits for the prefix's last process to end; its registry files are
# written then.
settle() { timeout 120 "$wineserver" -w; }
uninstall() {
  "$run" "$install_dir/Uninstall.exe" /S >>"$work/uninstall.log" 2>&1 || return 1
  # The uninstaller copies itself away and goes on from there.
  settle
}
# The system's own folders and the temporary ones are not the installer's.
leftovers() {
  find "$drive" \( -path "$drive/windows" -o -path "$drive/users/*/AppData/Local/Temp" \) -prune -o \
    -iname '*lorvane*' -print
  grep -iH '^\[[^]]*lorvane' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" || true
}

# What an earlier run that stopped half way left goes first.
if [ -f "$install_dir/Uninstall.exe" ]; then
  uninstall || fail "the install an earlier run left would not uninstall"
  mark "earlier install removed"
fi

cpack -G NSIS -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  fail "cpack -G NSIS failed"
setup=$(ls "$work"/package/lorvane-*-win64.exe)
mark "installer made"

"$run" "$setup" /S >"$work/install.log" 2>&1 || fail "the silent install failed"
mark "silent install"
for file in bin/Lorvane.exe bin/kucica.bmp bin/lorvane-score.exe bin/lorvane-solve.exe Uninstall.exe; do
  [ -f "$install_dir/$file" ] || fail "no $file under Program Files\\Lorvane"
done
[ ! -e "$drive/Program Files (x86)/Lorvane" ] || fail "installed under Program Files (x86)"
"$run" reg.exe query "$uninstall_key" /v UninstallString >"$work/registry.log" 2>&1 ||
  fail "no uninstall key $uninstall_key"
link="$menu_dir/Lorvane.lnk"
[ -f "$link" ] || fail "no Start-menu entry $link"
shortcut=$(perl "$here/shell_link.pl" "$link")
[ "$shortcut" = $'target=C:\\Program Files\\Lorvane\\bin\\Lorvane.exe\nworkdir=C:\\Program Files\\Lorvane\\bin' ] ||
  fail "the Start-menu entry is not Lorvane.exe in its folder: $shortcut"

# Started through the entry, from a folder without the picture, Lorvane finds
# kucica.bmp in the entry's working folder.
cd "$work"
"$run" start /unix "$link" >"$work/program.log" 2>&1
find_window
mark "started from the menu"
calc
shot calc
[ "$(read_score)" = "18" ] || fail "the example does not score 18 when started from the Start menu"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^3\. Lorvane   v1\.0$' >/dev/null 2>&1 || break
  sleep 0.2
done
xdotool search --onlyvisible --name '^3\. Lorvane   v1\.0$' >/dev/null 2>&1 && fail "Alt+F4 did not close Lorvane"
mark "Calc and close"

# Waiting for the uninstaller waits for Lorvane too: it must have ended.
uninstall || fail "the silent uninstall or Lorvane did not end"
mark "silent uninstall"
left=$(leftovers)
[ -z "$left" ] || fail "the uninstall left behind: $left"

status=0
printf 'Windows installer test passed; the steps took:\n%s' "$timings"
