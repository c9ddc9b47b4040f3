#!/usr/bin/env bash
# Builds bounce and runs its tests' parts side by side in a Debian release's test system (docs/
# testing.md). Usage: scripts/test.sh [-r 12|13|forky|sid] [-l (light)] [quick | part...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
if [ ! -e /etc/bounce-test-system ]; then
    release=$(this_release)
    [ "${1:-}" != -r ] || { release=$2 && shift 2; }
    # What the test systems need of the machine, before anything is made or fetched.
    as_root unshare --mount --propagation private true 2>/dev/null || fail "no mount namespace of" \
        "its own here: in a chroot, mount --bind DIR DIR first; a container must be privileged"
    for fs in overlay binfmt_misc; do grep -q -w $fs /proc/filesystems || as_root modprobe $fs ||
        fail "the kernel has no $fs filesystem, which the test systems need"; done
    scripts/deps.sh systems
    keep_system "$release" test desktops webtest windowstest arm64-test armhf-test
    status=0 && in_system "$root" scripts/test.sh "$@" || status=$?
    # Files the system made in this tree are the user's.
    as_root chown -R "$(id -u):$(id -g)" build tests/web/node_modules 2>/dev/null || :
    exit "$status"
fi
all=(arm64 armhf package gates ci asan weston desktops soak web windows)
case ${1:-} in -l) light=-l && shift ;; *) light= ;; esac
[ "${1:-}" != quick ] || set -- gates ci asan weston web
selected=("${@:-${all[@]}}") parts=()
declare -A part_of began took result
for name in "${selected[@]}"; do
    [[ " ${all[*]} " == *" $name "* ]] || fail "no part named $name; the parts: ${all[*]}, or quick"
    # A part whose packages (its task's, or test's) the release lacks is not run, saying so.
    why=$(sed -n -E "s/^($name-?(test)?|test): //p" /etc/bounce-lacks 2>/dev/null || :)
    [ -n "$why" ] && result[$name]="not run: the release lacks $why" || parts+=("$name")
done
# Compilers through ccache, its cache kept with pbuilder's for new clones anywhere (not rebuilds).
export CCACHE_DIR=/var/cache/pbuilder/ccache CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 \
    CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
# What comes from outside first: the parts but package and ARM go without a network.
export BOUNCE_DOWNLOADS=$PWD/build/downloads
[[ " ${parts[*]} " != *" web "* ]] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
[[ " ${parts[*]} " != *" windows "* ]] || windows/libraries.sh build/windows-deps googletest
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# The code-quality gates (CONTRIBUTING.md), on every C++ file or every source of the program.
part_gates() {
    local program=(app input motion render common x11)
    echo "== clang-format" && clang-format --dry-run --Werror $(git ls-files '*.cpp' '*.hpp')
    echo "== release build with warnings as errors" && configure_build ci
    # clang ignores GCC's link-time optimisation flags; clang-tidy 19 counts the files it reads.
    echo "== clang-tidy" && clang-tidy -p build/ci --quiet \
        --extra-arg=-Wno-ignored-optimization-argument $(git ls-files "${program[@]/%//*.cpp}") \
        2> >(grep -v -E '^[0-9]+ warnings generated\.$|^\[[0-9]+/[0-9]+\] Processing ' >&2 || :)
    echo "== cppcheck" && cppcheck --enable=warning,style,performance,portability --quiet \
        --error-exitcode=1 --inline-suppr --std=c++17 --language=c++ -I . \
        --suppress=missingIncludeSystem "${program[@]}"
    echo "all gates passed"
}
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
# On each desktop (labwc: 13 on) the tests needing one, also started from the entry; on sway, GNOME
# and KWin two outputs, the focused one at scale 2 (KWin's share one mode and scale).
part_desktops() {
    local desktops="gnome kwin sway xfce $(grep -q '_ID="12"' /etc/os-release || echo labwc)"
    local more=:*/managed:*/leftButton:*Closes* also=Essentials*: && [ -z "$light" ] || more= also=
    for desktop in $desktops; do e2e_on "$desktop" "Essentials*:Identity*$more"; done
    for desktop in sway gnome kwin; do
        BOUNCE_OUTPUTS="1600x1200:2 $([ $desktop = kwin ] && echo 1600x1200:2 || echo 1280x1024)" \
            e2e_on "$desktop" "$also*/managed:*Output*"
    done
    for desktop in $desktops; do BOUNCE_DESKTOP_ENTRY=build/ci/org.example.bounce.desktop \
        e2e_on "$desktop" "${also}Identity*:*/leftButton"; done
}
part_soak() { configure_build ci bounce && scripts/soak.sh 60 build/ci/bounce; }
part_package() { scripts/package-test.sh $light; }
# part_arch ARCH: an ARM build's unit, end-to-end (light: Essentials) and package tests, under qemu.
part_arch() {
    register_emulator "$1"
    echo "== $1 unit tests under qemu"
    cmake --workflow --preset "$1-test" | grep -v -E '^\[ *[0-9]+%\]|^ +Start '
    echo "== $1 end-to-end tests under qemu"
    configure_build "$1" && configure_build ci e2e_tests
    # A smaller screen, enough for the program on that processor; drawing, it yields to the builds.
    BOUNCE_EXECUTABLE=$PWD/build/$1/bounce BOUNCE_SCREEN=640x512 isolated nice -n 10 \
        build/ci/tests/e2e/e2e_tests --gtest_brief=1 ${light:+--gtest_filter='Essentials*'}
    [ -n "$light" ] || scripts/package-test.sh "$1"
}
part_arm64() { part_arch arm64; } && part_armhf() { part_arch armhf; }
# The browser test (docs/web.md): every case in headless Chromium, then Firefox.
part_web() {
    configure_build web && configure_build web-native bounce_trajectory
    export BOUNCE_WEB=$PWD/build/web BOUNCE_TRAJECTORY=$PWD/build/web-native/tests/bounce_trajectory
    for browser in chromium firefox; do
        echo "== browser test in $browser" && SECONDS=0
        (cd tests/web && BOUNCE_BROWSER=$browser node --test)
        echo "$browser: $SECONDS s"
    done
}
# The Windows tests under Wine (docs/windows.md): the zip, its exe, a second build, the tests.
part_windows() {
    work=$(mktemp -d) && export WINEPREFIX=$PWD/build/wine
    # Wine's server and the services it started outlive the programs; they end with the tests.
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
    zip=$(scripts/windows.sh | tail -n 1) && echo "== $zip" && unzip -q "$zip" -d "$work/zip"
    files=$(cd "$work/zip" && find . -type f -printf '%P\n' | sort)
    [ "$files" = "$(printf '%s\n' LICENSE.txt README.txt bounce.exe freeglut-COPYING.txt \
        libfreeglut.dll)" ] || fail "unexpected files in the zip:"$'\n'"$files"
    # Every DLL the programs name is in the zip or one of Windows' own.
    imports=$(x86_64-w64-mingw32-objdump -p "$work"/zip/*.{exe,dll} | awk '/DLL Name:/ {print $3}')
    for dll in $imports; do
        [ -f "$work/zip/$dll" ] || [[ " ADVAPI32 GDI32 KERNEL32 msvcrt OPENGL32 USER32 WINMM " == \
            *" ${dll%.dll} "* ]] || fail "the zip's programs need $dll, neither in it nor Windows'"
    done
    echo "== bounce.exe: hardening, icon and version"
    header=$(x86_64-w64-mingw32-objdump -p "$work/zip/bounce.exe")
    characteristics=$((0x$(awk '/^DllCharacteristics/ {print $2}' <<<"$header")))
    for flag in "0x20 HIGH_ENTROPY_VA" "0x40 DYNAMIC_BASE" "0x100 NX_COMPAT"; do
        (( characteristics & ${flag% *} )) || fail "bounce.exe is not ${flag#* }"
    done
    grep -q -E '^Time/Date\s+Thu Jan  1 00:00:00 1970' <<<"$header" ||
        fail "bounce.exe has a timestamp"
    grep -q -e '-fstack-protector-strong' build/windows/compile_commands.json ||
        fail "bounce.exe is not built with the stack protector"
    wrestool -x --type=14 "$work/zip/bounce.exe" >"$work/bounce.ico"
    [ "$(icotool -l "$work/bounce.ico" | grep -o -- '--width=[0-9]*' | tr '\n' ' ')" = \
        "--width=16 --width=32 --width=48 --width=256 " ] || fail "bounce.exe has not the icon"
    version=$(project_version build/windows)
    strings=$(wrestool -x --raw --type=16 "$work/zip/bounce.exe" | tr -d '\0')
    for text in "ProductNamebounce" "FileVersion$version" "ProductVersion$version" \
        "LegalCopyright$(grep -m 1 '^Copyright' LICENSE)"; do
        grep -q -F "$text" <<<"$strings" || fail "the version resource lacks $text"
    done
    reproducible "$zip" scripts/windows.sh
    # One Wine session, its services on a display of their own, serves all tests: none meets a
    # server as it ends, and every process the end-to-end tests see started is bounce's own.
    windows/wine.sh wineboot >/dev/null 2>&1 && wineserver --wait && wineserver --persistent
    start_xvfb
    windows/wine.sh wineboot >/dev/null 2>&1
    kill "$XVFB_PID" && unset DISPLAY
    echo "== unit tests and imports, built for Windows, under Wine"
    configure_build windows-test
    ctest --preset windows-test -j"$(nproc)"
    # Under openbox, without which Wine's window never gets the focus (docs/windows.md).
    echo "== end-to-end tests of bounce.exe from the zip, under Wine and openbox"
    configure_build ci e2e_tests
    BOUNCE_LAUNCHER=$PWD/windows/wine.sh BOUNCE_EXECUTABLE=$work/zip/bounce.exe \
        BOUNCE_NEEDS_WINDOW_MANAGER=1 build/ci/tests/e2e/e2e_tests --gtest_brief=1
    echo "== frame rate of bounce.exe and the reference program under Wine"
    bench/framerate.sh 3 3 windows
}

export light && export -f $(compgen -A function)
# Three at a time (BOUNCE_TEST_JOBS), each printed when it ends; after a failure none starts.
logs=$PWD/build/test
rm -rf "$logs" && mkdir -p "$logs"
start=$SECONDS next=0 running=0 failed=()
while :; do
    while [ ${#failed[@]} -eq 0 ] && [ "$running" -lt "${BOUNCE_TEST_JOBS:-3}" ] &&
        [ "$next" -lt ${#parts[@]} ]; do
        name=${parts[next++]}
        # What draws flat out yields to the builds; the browsers, whose waits are timed, do not.
        case $name in package | arm64 | armhf) run= ;; web) run=isolated ;;
            *) run="isolated nice -n 10" ;; esac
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
for name in "${selected[@]}"; do echo "| $name | ${result[$name]:-not run} | ${took[$name]:-} |"
done
echo "| the whole run | $( ((${#failed[@]})) && echo FAILED || echo passed) |" \
    "$((SECONDS - start)) |"
[ ${#failed[@]} -eq 0 ] || fail "the part(s) ${failed[*]} (their output is above, and in $logs)"
