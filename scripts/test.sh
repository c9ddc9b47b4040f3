#!/usr/bin/env bash
# Builds bounce and runs its tests (docs/testing.md) in the kept test system of a Debian release
# (this machine's, or -r's): the parts named, all by default or the everyday ones for "quick",
# side by side, then a table of times.
# Usage: scripts/test.sh [-r 12|13] [-l] [quick | part...] (-l: package, ARM, desktops light)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
if [ ! -e /etc/bounce-test-system ]; then
    release=$(. /etc/os-release && echo "$VERSION_ID")
    [ "${1:-}" != -r ] || { release=$2 && shift 2; }
    scripts/deps.sh systems
    mapfile -t packages < <(scripts/deps.sh -n "$release" test desktops webtest windowstest \
        arm64-test armhf-test)
    keep_system "$release" "${packages[@]}" ca-certificates iproute2
    status=0 && in_system "$root" scripts/test.sh "$@" || status=$?
    # Files the system made in this tree are the user's.
    as_root chown -R "$(id -u):$(id -g)" build tests/web/node_modules 2>/dev/null || :
    exit "$status"
fi
all=(arm64 armhf package gates ci asan weston desktops soak web windows)
case ${1:-} in -l) light=-l && shift ;; *) light= ;; esac
[ "${1:-}" != quick ] || set -- gates ci asan weston web
selected=("${@:-${all[@]}}")
for name in "${selected[@]}"; do
    [[ " ${all[*]} " == *" $name "* ]] || fail "no part named $name; the parts: ${all[*]}, or quick"
done
# The compilers run through ccache, its cache kept with pbuilder's, so that a new clone builds
# from it; a release built again (lib.sh's reproducible) never does.
export CCACHE_DIR=/var/cache/pbuilder/ccache CCACHE_BASEDIR=$PWD CMAKE_C_COMPILER_LAUNCHER=ccache \
    CMAKE_CXX_COMPILER_LAUNCHER=ccache
# What comes from outside first: the parts but package and ARM go without a network.
export BOUNCE_DOWNLOADS=$PWD/build/downloads
[[ " ${selected[*]} " != *" web "* ]] ||
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
[[ " ${selected[*]} " != *" windows "* ]] || windows/libraries.sh build/windows-deps googletest
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

part_gates() { scripts/check.sh; }
part_ci() { locked ci cmake --workflow --preset ci; }
part_asan() { locked asan cmake --workflow --preset asan; }
# e2e_on SERVER [FILTER]: the end-to-end tests on another display server (docs/testing.md).
e2e_on() {
    configure_build ci e2e_tests && SECONDS=0
    BOUNCE_DISPLAY_SERVER=$1 build/ci/tests/e2e/e2e_tests --gtest_brief=1 ${2:+"--gtest_filter=$2"}
    echo "== $1 $(env | grep -E '^BOUNCE_(OUTPUTS|DESKTOP_ENTRY)=' | tr '\n' ' ' || :)passed" \
        "in $SECONDS s"
}
part_weston() { e2e_on weston; }
# On each desktop of the release (labwc: 13 on), the tests needing a window manager; on sway two
# outputs side by side and one at scale 2; on GNOME, KWin and sway, started from its entry.
part_desktops() {
    for desktop in gnome kwin sway xfce $(grep -q '_ID="12"' /etc/os-release || echo labwc); do
        e2e_on "$desktop" "Essentials*$([ -n "$light" ] || echo ':*/managed:*/leftButton:*Closes*')"
    done
    BOUNCE_OUTPUTS="1280x1024 1280x1024" e2e_on sway 'Essentials*:*/managed:*Output*'
    BOUNCE_OUTPUTS=2560x2048:2 e2e_on sway 'Essentials*:*/managed'
    for desktop in gnome kwin sway; do BOUNCE_DESKTOP_ENTRY=build/ci/org.example.bounce.desktop \
        e2e_on "$desktop" 'Essentials*:*/leftButton'; done
}
part_soak() { configure_build ci bounce && scripts/soak.sh 60 build/ci/bounce; }
part_package() { scripts/package-test.sh $light; }
# part_arch ARCH: the tests of an ARM build under qemu (docs/testing.md): the unit tests, the
# end-to-end tests of the cross-built program and the package test (light: Essentials alone).
part_arch() {
    register_emulator "$1"
    echo "== $1 unit tests under qemu"
    cmake --workflow --preset "$1-test" | grep -v -E '^\[ *[0-9]+%\]|^ +Start '
    echo "== $1 end-to-end tests under qemu"
    configure_build "$1" && configure_build ci e2e_tests
    # A smaller screen: what is checked here, the program on that processor, needs not the size.
    BOUNCE_EXECUTABLE=$PWD/build/$1/bounce BOUNCE_SCREEN=640x512 isolated \
        build/ci/tests/e2e/e2e_tests --gtest_brief=1 ${light:+--gtest_filter='Essentials*'}
    [ -n "$light" ] || scripts/package-test.sh "$1"
}
part_arm64() { part_arch arm64; }
part_armhf() { part_arch armhf; }
part_web() { scripts/web-test.sh; }
part_windows() { scripts/windows-test.sh; }

export light && export -f $(compgen -A function)
# Three at a time (BOUNCE_TEST_JOBS), in the order above; each part's output is printed when it
# ends. After a failure the running parts finish and no other starts.
logs=$PWD/build/test
rm -rf "$logs" && mkdir -p "$logs"
declare -A part_of began took result
start=$SECONDS next=0 running=0 failed=()
while :; do
    while [ ${#failed[@]} -eq 0 ] && [ "$running" -lt "${BOUNCE_TEST_JOBS:-3}" ] &&
        [ "$next" -lt ${#selected[@]} ]; do
        name=${selected[next++]}
        case $name in package | arm64 | armhf) run= ;; *) run=isolated ;; esac
        $run bash -c "set -euo pipefail && source scripts/lib.sh && part_$name" \
            >"$logs/$name.log" 2>&1 </dev/null &
        part_of[$!]=$name began[$name]=$SECONDS running=$((running + 1))
    done
    [ "$running" -gt 0 ] || break
    status=0 && wait -n -p pid || status=$?
    name=${part_of[$pid]} running=$((running - 1))
    took[$name]=$((SECONDS - ${began[$name]})) result[$name]=passed
    [ "$status" -eq 0 ] || { result[$name]=FAILED && failed+=("$name"); }
    echo "== $name: ${result[$name]} in ${took[$name]} s; its output ($logs/$name.log):"
    cat "$logs/$name.log"
done

printf '\n| part | result | seconds |\n|---|---|---|\n'
for name in "${selected[@]}"; do echo "| $name | ${result[$name]:-not run} | ${took[$name]:-} |"; done
echo "| the whole run | $( ((${#failed[@]})) && echo FAILED || echo passed) | $((SECONDS - start)) |"
[ ${#failed[@]} -eq 0 ] || fail "the part(s) ${failed[*]} (their output is above, and in $logs)"
