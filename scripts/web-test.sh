#!/usr/bin/env bash
# The browser test (docs/web.md): builds the page and the native trajectory it is held to and
# runs every case in headless Chromium, then in headless Firefox, with the pinned tools fetched.
# Run by scripts/test.sh web, in its test system.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
configure_build web
configure_build web-native bounce_trajectory
cd tests/web
export BOUNCE_WEB=$PWD/../../build/web
export BOUNCE_TRAJECTORY=$PWD/../../build/web-native/tests/bounce_trajectory
for browser in chromium firefox; do
    echo "== browser test in $browser"
    start=$SECONDS && BOUNCE_BROWSER=$browser node --test
    echo "$browser: $((SECONDS - start)) s"
done
