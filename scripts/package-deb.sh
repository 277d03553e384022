#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian packages lorvane and lorvane-tools from this checkout:
#   scripts/package-deb.sh [DIR]
# DIR (default build/deb) is wiped and holds the build tree and the two .deb
# files. Built for /usr with Debian's hardening flags; two runs from the same
# commit give the same bytes, in the same DIR or in two different ones.
set -euo pipefail
umask 022
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/deb}" && cd "${1:-$root/build/deb}" && pwd)
tree=$out/tree
work=$out/work

# The commit's own time stands for "now" in everything that would record it;
# outside a git clone, the time of the latest changelog entry.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if ! SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null); then
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/assets/debian/changelog" -S Timestamp)
  fi
fi
export SOURCE_DATE_EPOCH
export LC_ALL=C.UTF-8 TZ=UTC

# Stack protector, _FORTIFY_SOURCE, full RELRO (bindnow); the compiler makes PIE
# by default. Read from the source root, so file paths are recorded relative to it.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
# The build tree's paths are recorded as "build", wherever DIR is (the last
# map that matches wins, and the tree may lie inside the source root).
cxxflags="$(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$tree=build"
ldflags=$(dpkg-buildflags --get LDFLAGS)

rm -rf "$tree" "$work" "$out"/*.deb
cmake -S "$root" -B "$tree" -G Ninja \
  -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DLORVANE_TESTS=OFF -DLORVANE_BENCH=OFF >"$out/configure.log"
cmake --build "$tree" --parallel "$(nproc)"

version=$(dpkg-parsechangelog -l "$root/assets/debian/changelog" -S Version)
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")
if [ "${version%-*}" != "$project_version" ]; then
  echo "assets/debian/changelog is at $version, the project at $project_version: add a changelog entry" >&2
  exit 1
fi

# dpkg-shlibdeps and dpkg-gencontrol read debian/ in the current directory.
mkdir -p "$work/debian"
cp "$root/assets/debian/control" "$root/assets/debian/changelog" "$work/debian/"
{
  cat "$root/assets/debian/copyright.in"
  # The licence text from LICENSE, as DEP-5 indents it.
  sed -n '/^Permission is hereby granted/,$p' "$root/LICENSE" | sed 's/^$/./; s/^/ /'
} >"$work/debian/copyright"

# Whatever installs without naming its package would be lost: refuse it.
DESTDIR="$work/unclaimed" cmake --install "$tree" --component Unspecified >/dev/null
if [ -d "$work/unclaimed" ]; then
  echo "installed files that belong to no package:" >&2
  find "$work/unclaimed" \( -type f -o -type l \) >&2
  exit 1
fi

for package in lorvane lorvane-tools; do
  stage=$work/debian/$package
  DESTDIR="$stage" cmake --install "$tree" --component "$package" >/dev/null
  mapfile -t elves < <(cd "$work" && find "debian/$package/usr/bin" -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print | sort)
  (cd "$work" && strip --remove-section=.comment --remove-section=.note "${elves[@]}")

  doc=$stage/usr/share/doc/$package
  install -d "$doc"
  install -m 644 "$work/debian/copyright" "$doc/copyright"
  gzip -9n <"$root/assets/debian/changelog" >"$doc/changelog.Debian.gz"
  install -D -m 644 "$root/assets/debian/lintian-overrides" "$stage/usr/share/lintian/overrides/$package"

  # Manual pages are shipped compressed; links follow their pages.
  if [ -d "$stage/usr/share/man" ]; then
    find "$stage/usr/share/man" -type f -name '*.[1-9]' -exec gzip -9n {} +
    find "$stage/usr/share/man" -type l -name '*.[1-9]' | while read -r link; do
      target=$(readlink "$link")
      rm "$link"
      ln -s "$target.gz" "$link.gz"
    done
  fi

  (
    cd "$work"
    mkdir -p "debian/$package/DEBIAN"
    dpkg-shlibdeps -T"debian/$package.substvars" "${elves[@]}"
    dpkg-gencontrol -p"$package" -P"debian/$package" -T"debian/$package.substvars"
  )
  (cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
  chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
  find "$stage" -type d -exec chmod 755 {} +
  find "$stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
  dpkg-deb --root-owner-group -Zxz --build "$stage" "$out" >/dev/null
done

ls "$out"/*.deb
