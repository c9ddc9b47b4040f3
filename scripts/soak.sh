#!/usr/bin/env bash
# Soak (docs/testing.md): bounce under Xvfb may grow by 128 KiB of resident memory at most past a
# warm-up of 40 s, counted in its processor time (the frames it drew), as a loaded machine is slow.
# Usage: scripts/soak.sh [seconds (100)] [path/to/bounce]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
seconds=${1:-100} bounce=${2:-build/release/bounce} warmup=40 bound=128
[ "$seconds" -gt "$warmup" ] || fail "a soak must last longer than its warm-up of $warmup s"
scripts/deps.sh e2e
[ -x "$bounce" ] || configure_build release bounce

start_xvfb
# Else llvmpipe's threads' blocks of about 1 MiB come and go, and resident memory with them.
GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=4294967295 \
    LP_NUM_THREADS=0 "$bounce" & app=$!
trap 'kill $app $XVFB_PID 2>/dev/null; wait 2>/dev/null' EXIT

ticks=$(getconf CLK_TCK) elapsed=0 shown=0 first= warm= SECONDS=0
while [ "$elapsed" -lt "$seconds" ]; do
    sleep 1
    [ "$SECONDS" -lt $((10 * seconds)) ] ||
        fail "bounce had $elapsed s of processor time in $SECONDS s"
    now=$(awk '/^VmRSS/ {print $2}' "/proc/$app/status") || fail "bounce ended"
    elapsed=$(awk -v tick="$ticks" '{print int(($14 + $15) / tick)}' "/proc/$app/stat")
    first=${first:-$now}
    [ -n "$warm" ] || [ "$elapsed" -lt "$warmup" ] || warm=$now
    [ "$elapsed" -lt $((shown + 10)) ] || { shown=$elapsed && echo "after $elapsed s: $now KiB"; }
done
echo "resident memory after 1 s: $first KiB; after the warm-up of $warmup s: $warm KiB;" \
    "after $elapsed s: $now KiB (of processor time, in $SECONDS s)"
growth=$((now - warm)) && [ "$growth" -le "$bound" ] ||
    fail "resident memory grew by $growth KiB after the warm-up (at most $bound KiB)"
echo "soak passed: $growth KiB of growth in $((elapsed - warmup)) s after the warm-up"
