# SPDX-License-Identifier: MIT
# The configuration the Debian packages are built with, for scripts/package-deb.sh
# and for the test tree that the packages are then made from:
#   . scripts/deb-flags.sh; deb_configure_args TREE  # fills the array deb_args
# Sourcing it sets SOURCE_DATE_EPOCH and the locale, which the build reads.
# Two trees configured this way in two folders give the same bytes.
lorvane_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The commit's own time stands for "now" in everything that would record it;
# outside a git clone, the time of the latest changelog entry.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if ! SOURCE_DATE_EPOCH=$(git -C "$lorvane_root" log -1 --format=%ct 2>/dev/null); then
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$lorvane_root/assets/debian/changelog" -S Timestamp)
  fi
fi
export SOURCE_DATE_EPOCH
export LC_ALL=C.UTF-8 TZ=UTC
# Stack protector, _FORTIFY_SOURCE, full RELRO (bindnow); the compiler makes PIE
# by default.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all

deb_configure_args() {
  local tree=$1 cppflags cxxflags ldflags
  # Read from the source root, so file paths are recorded relative to it. The
  # tree's paths are recorded as "build", wherever it is (the last map that
  # matches wins, and the tree may lie inside the source root).
  cppflags=$(cd "$lorvane_root" && dpkg-buildflags --get CPPFLAGS)
  cxxflags="$(cd "$lorvane_root" && dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$tree=build"
  ldflags=$(cd "$lorvane_root" && dpkg-buildflags --get LDFLAGS)
  deb_args=(
    -DCMAKE_BUILD_TYPE=None
    -DCMAKE_INSTALL_PREFIX=/usr
    "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags"
    "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
  )
}
