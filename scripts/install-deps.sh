#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Lorvane needs:
#   scripts/install-deps.sh run    to build the window and the tools and run them
#   scripts/install-deps.sh test   also everything the tests, the Windows build
#                                  and the Debian package checks use
# Idempotent and non-interactive: apt-get runs only when something is missing,
# and its package lists are updated once, right before that.
set -euo pipefail

run_packages=(
  cmake ninja-build g++ zlib1g-dev
  qt6-base-dev qt6-base-private-dev qt6-qpa-plugins
  fonts-liberation
)
test_packages=(
  git make man-db
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool xclip imagemagick x11-utils openbox
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 nsis
  dpkg-dev lintian appstream desktop-file-utils
  emscripten chromium
)

# npm drives the page tests. Debian's npm conflicts with a node installed
# from elsewhere, which brings its own npm.
command -v npm >/dev/null || test_packages+=(npm)

case ${1:-} in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
