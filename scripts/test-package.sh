#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian packages made by scripts/package-deb.sh as a packager and a
# new user would: lintian, the desktop entry and the AppStream metainfo, then
# the packages installed, `lorvane` typed in a terminal in the home folder,
# and "Calc" on the example route showing 18.
#   scripts/test-package.sh [DIR [OTHER]]
# DIR holds the .deb files (default build/deb). OTHER, when given, holds the
# packages of a second `scripts/package-deb.sh OTHER` from the same commit,
# which must be the same bytes: the folder a package is built in must not
# reach it. (That needs a second build, so test.sh leaves it out.)
#
# The packages are unpacked into a temporary root rather than installed into
# the system, so the check needs no root and leaves the machine as it was; the
# launcher finds the program and its picture from its own folder, so the
# unpacked tree runs exactly the files the installed one would.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/x-server.sh"
. "$root/tests/support/window_helpers.sh"
dir=$(cd "${1:-$root/build/deb}" && pwd)
other=${2:-}
work=$(mktemp -d /tmp/lorvane-package.XXXXXX)
artifacts=$dir/artifacts
trap end_run EXIT

window_deb=$(ls "$dir"/lorvane_*.deb)
tools_deb=$(ls "$dir"/lorvane-tools_*.deb)

if [ -n "$other" ]; then
  echo "-- the same bytes from another folder"
  for deb in "$window_deb" "$tools_deb"; do
    cmp "$deb" "$other/$(basename "$deb")" || fail "$(basename "$deb") differs when built in $other"
  done
fi

echo "-- lintian"
lintian --fail-on error,warning --info "$window_deb" "$tools_deb"

echo "-- dependencies"
depends=$(dpkg-deb -f "$tools_deb" Depends)
case $depends in
  *qt*|*Qt*) fail "lorvane-tools depends on Qt: $depends" ;;
esac
[ "$(dpkg-deb -f "$window_deb" Recommends)" = "lorvane-tools (= $(dpkg-deb -f "$tools_deb" Version))" ] ||
  fail "lorvane does not recommend this lorvane-tools"
# Every dependency can be met on this system (apt only simulates here).
apt-get install --simulate --no-install-recommends "$window_deb" "$tools_deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "the packages cannot be installed"; }

prefix=$work/root
dpkg-deb -x "$window_deb" "$prefix"
dpkg-deb -x "$tools_deb" "$prefix"
usr=$prefix/usr

echo "-- desktop entry and metainfo"
desktop-file-validate "$usr/share/applications/lorvane.desktop"
grep -qx 'Exec=/usr/bin/lorvane' "$usr/share/applications/lorvane.desktop" || fail "the desktop entry does not start lorvane"
grep -qx 'StartupWMClass=lorvane' "$usr/share/applications/lorvane.desktop" || fail "the desktop entry names no window class"
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml

echo "-- tools and manuals"
example='g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7, g7'
[ "$(printf '%s\n' "$example" | "$usr/bin/lorvane-score")" = "-: 18" ] || fail "lorvane-score does not score the example 18"
for program in lorvane lorvane-score lorvane-solve; do
  [ -x "$usr/bin/$program" ] || fail "$program is not installed"
  [ -s "$usr/share/man/man1/$program.1.gz" ] || fail "$program has no manual page"
done
version=$("$usr/bin/lorvane" --version)
[ "$version" = "lorvane $(dpkg-deb -f "$window_deb" Version | sed 's/-[^-]*$//')" ] || fail "lorvane --version says '$version'"
for program in lorvane-score lorvane-solve; do
  bash -c 'source "$1" && complete -p "$2"' _ "$usr/share/bash-completion/completions/$program" "$program" >/dev/null ||
    fail "the bash completion of $program does not load"
done

# A write that fails and a session with no display, each said in one line.
for program in lorvane lorvane-score lorvane-solve; do
  written=0
  "$usr/bin/$program" --help >/dev/full 2>"$work/err" || written=$?
  [ "$written:$(cat "$work/err")" = "2:$program: the output could not be written" ] ||
    fail "$program --help >/dev/full: status $written, '$(cat "$work/err")'"
done
shown=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/lorvane" >/dev/null 2>"$work/err" || shown=$?
[ "$shown:$(cat "$work/err")" = "1:Lorvane: no display could be opened" ] ||
  fail "lorvane without a display: status $shown, '$(cat "$work/err")'"

echo "-- lorvane from the home folder"
start_x_server "$work" "$work/xvfb.log"
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 0.5

# As typed in a terminal: by name, found through PATH, in the home folder, with
# the unpacked tree where an installed system has /usr.
(
  cd "$HOME"
  export PATH="$usr/bin:$PATH" XDG_DATA_DIRS="$usr/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
  exec lorvane
) >"$work/program.log" 2>&1 &
app_pid=$!
find_window

wm_class=$(xprop -id "$window" WM_CLASS)
[ "$wm_class" = 'WM_CLASS(STRING) = "lorvane", "lorvane"' ] || fail "the window class is not lorvane: $wm_class"
icon=$(xprop -id "$window" _NET_WM_ICON)
case $icon in
  *'Icon ('*) ;;
  *) fail "the window has no icon: $icon" ;;
esac

calc
shot calc
score=$(read_score)
[ "$score" = "18" ] || fail "Calc on the example shows '$score', not 18 (program output: $(cat "$work/program.log"))"

status=0
echo "package test passed"
