#!/usr/bin/env bash
# Builds the package of one architecture for Debian 12 and 13, tested with Debian's tools (docs/
# packages.md); -l: the release package alone. Usage: scripts/package-test.sh [-l] [architecture]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
case ${1:-} in -l) light=yes && shift ;; *) light= ;; esac
arch=${1:-$(dpkg --print-architecture)}
native=$([ "$arch" = "$(dpkg --print-architecture)" ] && echo yes || true)
id=$(sed -n 's/^set(BOUNCE_APP_ID \(.*\))$/\1/p' packaging/package.cmake)
work=$(mktemp -d) root=$work/root
trap 'as_root umount "$root/proc" 2>/dev/null || :; as_root rm -rf --one-file-system "$work"' EXIT
# check_build PACKAGE: the checks of one build's files, its .changes and build log.
check_build() {
    local deb=$1 unpacked=$work/unpacked tags depends files report
    echo "== $deb"
    # The package follows Policy 4.7.2, which Debian 12's lintian (2.116, up to 4.6.2) predates.
    tags=$(lintian -I --pedantic --suppress-tags newer-standards-version "${deb%.deb}.changes" \
        2>/dev/null) || fail "lintian:"$'\n'"$tags"
    # Left out: the harness's code read as a misspelt word (Debian 13's arm64 build), and what
    # testing's lintian finds old in a package built on Debian 12 (compat 13, fields dpkg needs).
    local old='out-of-date-standards-version|package-uses-old-debhelper-compat-version'
    tags=$(grep -v -E "^I: bounce-tests: spelling-error-in-binary |: ($old|redundant-\S+-field) " \
        <<<"$tags" || :)
    [ -z "$tags" ] || fail "lintian tags at -I --pedantic:"$'\n'"$tags"
    blhc "$(dirname "$deb")/build.log" || fail "blhc: flags missing in the build log"
    echo "lintian: no tags at -I --pedantic; blhc: no flags missing"
    depends=$(dpkg-deb -f "$deb" Depends)
    ! grep -q -E -- '-dev|libstdc\+\+' <<<"$depends" ||
        fail "Depends names a development package or the C++ runtime, never needed: $depends"
    files=$(dpkg-deb -c "$deb" | awk '$6 !~ /\/$/ {print $6}' | sort)
    [ "$files" = "$(printf './usr/%s\n' bin/bounce share/applications/$id.desktop \
        share/doc/bounce/{changelog.gz,copyright} share/man/man6/bounce.6.gz \
        share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
        share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/$id.png | sort)" ] ||
        fail "unexpected files in the package:"$'\n'"$files"
    rm -rf "$unpacked" && dpkg-deb -x "$deb" "$unpacked"
    desktop-file-validate "$unpacked/usr/share/applications/$id.desktop"
    appstreamcli validate --no-net --pedantic "$unpacked/usr/share/metainfo/$id.metainfo.xml"
    report=$(hardening-check "$unpacked/usr/bin/bounce" 2>/dev/null || true)
    for line in 'Position Independent Executable: yes' 'Stack protected: yes' \
        'Read-only relocations: yes' 'Immediate binding: yes'; do
        grep -q "$line" <<<"$report" || fail "hardening-check: not '$line'"$'\n'"$report"
    done
    # Control-flow protection (docs/packages.md): arm64's return-address signing, amd64's endbr64.
    case "$arch" in
        arm64) grep -q paciasp <<<"$(aarch64-linux-gnu-objdump -d "$unpacked/usr/bin/bounce")" ||
            fail "no return-address signing in bounce" ;;
        armhf) ;;
        *) grep -q 'Control flow integrity: yes' <<<"$report" ||
            grep -q endbr64 <<<"$(objdump -d "$unpacked/usr/bin/bounce")" ||
            fail "hardening-check: control flow" ;;
    esac
}

# What autopkgtest would install at each run, kept in its testbed (dpkg-dev, apt-utils its own).
depends="xvfb netpbm libglut3.12 libopengl0 libglx0 libxtst6 dpkg-dev apt-utils"

# test_installed RELEASE PACKAGE...: autopkgtest and piuparts in the kept testbed, where piuparts
# installs, removes and purges the package, not again the dependencies Debian tests itself.
test_installed() {
    local release=$1 deb system && shift
    system=$(keep_tgz "$release" "$arch" --variant=minbase --include="${depends// /,}")
    for deb in "$@"; do
        echo "== autopkgtest and piuparts in a clean Debian $release: $deb"
        as_root rm -rf --one-file-system "$root" && as_root mkdir "$root"
        as_root tar -C "$root" -xzf "$system"
        as_root mount -t proc proc "$root/proc"
        logged "$work/log" "autopkgtest in Debian $release" \
            as_root nice -n 10 autopkgtest $([ -n "$native" ] || echo --env=BOUNCE_SCREEN=640x512) \
            "${deb%.deb}.changes" -- chroot "$root"
        grep -m 1 -E '^essentials +PASS' "$work/log"
        as_root umount "$root/proc"
        logged "$work/log" "piuparts in Debian $release" as_root piuparts --arch "$arch" \
            --mirror "$(mirror) main" -d "$(codename "$release")" --basetgz "$system" "$deb"
        grep -o 'PASS: All tests.' "$work/log"
    done
}

release=$(scripts/package.sh -r 12 "$arch" | tail -n 1)
check_build "$release"
[ -z "$light" ] || { test_installed 12 "$release"; exit; }
latest=$(scripts/package.sh -r 13 "$arch" | tail -n 1)
check_build "$latest"
# Built against Debian 13's libglut.so.3, it must ask for the freeglut that has it.
grep -q -F 'libglut3.12 (>= 3.4.0-2)' <<<"$(dpkg-deb -f "$latest" Depends)" ||
    fail "the package built on Debian 13 would install on Debian 12's freeglut"
[ -z "$native" ] || reproducible "$release" scripts/package.sh -r 12 "$arch"
test_installed 12 "$release"
[ -z "$native" ] || test_installed 13 "$release" "$latest"
echo "$arch packages passed"
