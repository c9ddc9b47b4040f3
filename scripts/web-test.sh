#!/usr/bin/env bash
# The browser test (docs/web.md): builds the page and the native trajectory it is held to and
# runs every case in headless Chromium, then in headless Firefox, with the pinned tools.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
scripts/deps.sh webtest
configure_build web
configure_build web-native bounce_trajectory
cd tests/web
# Fetched before, where the test runs without a network (scripts/test.sh).
[ node_modules/.package-lock.json -nt package-lock.json ] ||
    npm ci --no-audit --no-fund --loglevel=error
export BOUNCE_WEB=$PWD/../../build/web
export BOUNCE_TRAJECTORY=$PWD/../../build/web-native/tests/bounce_trajectory
for browser in chromium firefox; do
    echo "== browser test in $browser"
    start=$SECONDS && BOUNCE_BROWSER=$browser node --test
    echo "$browser: $((SECONDS - start)) s"
done
