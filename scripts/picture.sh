#!/usr/bin/env bash
# Makes the README's picture anew from the real bounce under Xvfb: docs/bounce.png, and with
# ImageMagick's /usr/bin/convert docs/bounce.gif.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
scripts/deps.sh e2e
configure_build release bounce bounce_picture

frames=$(mktemp -d) && trap 'rm -rf "$frames"' EXIT
build/release/tests/e2e/bounce_picture docs/bounce.png "$frames"
echo "wrote docs/bounce.png"
if [ -x /usr/bin/convert ] && /usr/bin/convert -version 2>/dev/null | grep -q ImageMagick; then
    /usr/bin/convert -delay 20 -loop 0 "$frames"/frame*.png docs/bounce.gif
    echo "wrote docs/bounce.gif"
fi
