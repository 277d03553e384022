#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian packages lorvane and lorvane-tools from this checkout:
#   scripts/package-deb.sh [DIR [TREE]]
# DIR (default build/deb) is wiped and holds the two .deb files and, unless
# TREE is given, the build tree. Built for /usr with Debian's hardening flags
# (scripts/deb-flags.sh); two runs from the same commit give the same bytes, in
# the same DIR or in two different ones. TREE is a tree already configured with
# scripts/deb-flags.sh, such as the one scripts/test-main.sh tests, which is then
# packaged instead of building a tree of its own.
set -euo pipefail
umask 022
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/deb}" && cd "${1:-$root/build/deb}" && pwd)
tree=$out/tree
[ -z "${2:-}" ] || tree=$(cd "$2" && pwd)
work=$out/work

. "$root/scripts/deb-flags.sh"
deb_configure_args "$tree"
cd "$root"

rm -rf "$work" "$out"/*.deb
if [ -n "${2:-}" ]; then
  # A tree configured otherwise would give other bytes: refuse it.
  for arg in "${deb_args[@]}"; do
    name=${arg#-D}
    name=${name%%=*}
    grep -qxF "$name:${arg#*=}" <(sed 's/^\([^:]*\):[A-Z]*=/\1:/' "$tree/CMakeCache.txt") ||
      { echo "$tree is not configured for the packages ($name differs): see scripts/deb-flags.sh" >&2; exit 1; }
  done
else
  rm -rf "$tree"
  cmake -S "$root" -B "$tree" -G Ninja "${deb_args[@]}" \
    -DLORVANE_TESTS=OFF -DLORVANE_BENCH=OFF >"$out/configure.log"
fi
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
