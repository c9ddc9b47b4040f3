#!/usr/bin/env bash
# Builds bounce for 64-bit Windows with freeglut from Debian's sources (docs/windows.md) and
# writes its zip, the same bytes for every build of a commit; prints the zip's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
scripts/deps.sh windows
source_date

windows/libraries.sh build/windows-deps
rm -rf build/windows
configure_build windows
echo "$PWD/build/windows/bounce-$(project_version build/windows)-windows-x86_64.zip"
