#!/usr/bin/env bash
# Builds the source package from the files git tracks, dated at the commit's time, then the
# binary package with pbuilder in a clean chroot of the release (docs/packages.md), for another
# architecture cross-built. Prints the .deb last; the .changes and build log are beside.
# Usage: scripts/package.sh [-r 12|13] [architecture] (as root or through sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
release=$(codename "$(this_release)")
[ "${1:-}" != -r ] || { release=$(codename "$2") && shift 2; }
arch=${1:-$(dpkg --print-architecture)}
scripts/deps.sh package
source_date
# pbuilder's build compiles through a ccache of its own, but one proving another's (CCACHE_DISABLE).
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER && ccache=/var/cache/pbuilder/ccache-deb
[ -n "${CCACHE_DISABLE:-}" ] && ccache= || as_root mkdir -p $ccache
out=$PWD/build/debian/$release-$arch version=$(dpkg-parsechangelog -SVersion)
# The build's system goes in /tmp, a tmpfs in the test systems: dpkg's syncs there cost nothing.
place=$(mktemp -d) && trap 'as_root rm -rf --one-file-system "$place"' EXIT

rm -rf "$out" && mkdir -p "$out/bounce-$version"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ ! -e "$file" ] || printf '%s\0' "$file"; done |
    tar --null -T - --mtime="@$SOURCE_DATE_EPOCH" -cf - | tar -xf - -C "$out/bounce-$version"
(cd "$out" && dpkg-source -b "bounce-$version" >/dev/null)

# apt resolves the Build-Depends (as a cross build's multiarch ones need), which the clean system,
# named by them, holds already: as pbuilder installs them, a cross build's under its profiles.
depends=ccache:native,$(sed -n '/^Build-Depends:/,/^[^ ]/{/^ /p; s/^Build-Depends://p}' \
    debian/control | tr -s ' \n' ' ')
native=$(dpkg --print-architecture) cross=() profiles=
[ "$arch" = "$native" ] || cross=(--architectures="$arch") profiles="nocheck cross" \
    depends="crossbuild-essential-$arch:native, libc-dev:$arch,$depends"
base=$(keep_tgz "$release" "$native" --variant=buildd "${cross[@]}" --customize-hook="chroot \
    \"\$1\" env DEB_BUILD_PROFILES='$profiles' apt-get satisfy -y -a $arch '$depends'")
printf '%s\n' PBUILDERSATISFYDEPENDSCMD=/usr/lib/pbuilder/pbuilder-satisfydepends-apt \
    "CCACHEDIR=$ccache" >"$place/pbuilderrc"
as_root pbuilder build --basetgz "$base" --buildplace "$place" --aptcache "" --configfile \
    "$place/pbuilderrc" --host-arch "$arch" --buildresult "$out" --logfile "$out/build.log" \
    "$out/bounce_$version.dsc" >/dev/null 2>&1 ||
    { tail -n 40 "$out/build.log" >&2; fail "the $arch build on $release"; }
echo "$out/bounce_${version}_$arch.deb"
