#!/usr/bin/env bash
# Builds every file of a release into build/dist (docs/building.md), the same on every run of a
# commit: the sources, Debian 12's packages, the Windows zip, the web app, SHA256SUMS.
# Usage: scripts/release.sh [architecture...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
source_date
[ $# -gt 0 ] || set -- amd64 arm64 armhf

dist=$PWD/build/dist
rm -rf "$dist" && mkdir -p "$dist"
for arch in "$@"; do
    deb=$(scripts/package.sh -r 12 "$arch" | tail -n 1)
    cp "$deb" "$(dirname "$deb")"/bounce_*.dsc "$(dirname "$deb")"/bounce_*.tar.xz "$dist/"
done
cp "$(scripts/windows.sh | tail -n 1)" "$dist/"

scripts/deps.sh web
rm -rf build/web
configure_build web
web=bounce-$(project_version build/web)-web
cmake --install build/web --prefix "build/web/$web" >/dev/null
cp LICENSE "build/web/$web/"
tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    -C build/web -cf - "$web" | gzip -9n >"$dist/$web.tar.gz"

(cd "$dist" && sha256sum -- *.dsc *.tar.xz *.deb *.zip *.tar.gz >SHA256SUMS)
cat "$dist/SHA256SUMS" >&2
echo "$dist"
