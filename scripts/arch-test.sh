#!/usr/bin/env bash
# Tests bounce for arm64 or armhf under qemu's user-mode emulation (docs/testing.md): the unit
# tests, the end-to-end tests of the cross-built program and the package test; with -l, the
# unit tests and the end-to-end Essentials alone.
# Usage: scripts/arch-test.sh [-l] ARCH (in a test system: scripts/test.sh arm64, say)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
case $1 in -l) light=yes && shift ;; *) light= ;; esac
arch=$1
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
register_emulator "$arch"

echo "== $arch unit tests under qemu"
cmake --workflow --preset "$arch-test" | grep -v -E '^\[ *[0-9]+%\]|^ +Start '
echo "== $arch end-to-end tests under qemu"
configure_build "$arch"
configure_build ci e2e_tests
# A smaller screen: what is checked here, the program on that processor, does not need the size.
BOUNCE_EXECUTABLE=$PWD/build/$arch/bounce BOUNCE_SCREEN=640x512 isolated \
    build/ci/tests/e2e/e2e_tests --gtest_brief=1 \
    ${light:+--gtest_filter='Essentials*'}
[ -n "$light" ] || scripts/package-test.sh "$arch"
