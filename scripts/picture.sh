#!/usr/bin/env bash
# Makes the README's picture, docs/bounce.png, anew from the real bounce under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
scripts/deps.sh e2e
configure_build release bounce bounce_picture

frames=$(mktemp -d) && trap 'rm -rf "$frames"' EXIT
build/release/tests/e2e/bounce_picture docs/bounce.png "$frames"
echo "wrote docs/bounce.png"
