#!/usr/bin/env bash
# Installs the Debian packages that tasks need, when missing; -n prints those of a release's test
# system, -c installs them in it task by task, noting those it lacks in its /etc/bounce-lacks.
# Usage: scripts/deps.sh [-n RELEASE | -c ROOT RELEASE] TASK... (build, e2e, test, desktops, ...)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
release=$(this_release) print= into=
case ${1:-} in -n) release=$2 print=yes && shift 2 ;; -c) into=$2 release=$3 && shift 3 ;; esac
codename=$(codename "$release")

# Each task's packages; a name in capitals stands for another task's.
declare -A needs=(
    [build]="cmake make g++ pkg-config binutils libgl-dev libglut-dev libx11-dev netpbm
             libgtest-dev"
    [package]="BUILD dpkg-dev debhelper pbuilder mmdebstrap git"
    [e2e]="BUILD xvfb openbox libx11-dev libxtst-dev zlib1g-dev time"
    [test]="PACKAGE E2E clang-format clang-tidy cppcheck desktop-file-utils appstream lintian blhc
            devscripts autopkgtest piuparts weston xwayland dbus-daemon x11-xserver-utils ccache"
    [desktops]="E2E gnome-shell gjs gnome-screenshot libglib2.0-bin kwin-wayland sway grim xfwm4
                xfce4-panel exo-utils dbus-daemon xwayland x11-apps x11-utils x11-xserver-utils
                kde-cli-tools $([ "$codename" = bookworm ] || echo labwc wlr-randr wlrctl)"
    [bench]="TEST libbenchmark-dev valgrind"
    [web]="cmake make emscripten"
    [webtest]="BUILD WEB chromium firefox-esr nodejs npm"
    [windows]="cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 icoutils zip
               dpkg-dev"
    [windowstest]="E2E WINDOWS wine wine64 googletest unzip"
    # What lib.sh's bootstrap runs; mmdebstrap's eatmydata hook asks dpkg-architecture (dpkg-dev).
    [bootstrap]="mmdebstrap dpkg-dev"
    [fresh]="BOOTSTRAP git"
    [systems]="BOOTSTRAP arch-test qemu-user-static"
)
# Another architecture's tests: its cross compiler and libraries, GoogleTest, Mesa's drivers, qemu.
for arch in arm64:aarch64-linux-gnu armhf:arm-linux-gnueabihf; do
    needs[${arch%:*}-test]="E2E g++-${arch#*:} $(printf "%s:${arch%:*} " libglut-dev libgl-dev \
        libgtest-dev libgl1-mesa-dri) qemu-user-static arch-test"
done
wanted=() tasks=("${@:-build}")
for ((i = 0; i < ${#tasks[@]}; ++i)); do
    [ -n "${needs[${tasks[i]}]:-}" ] || { echo "usage: $0 TASK... (see the script)" >&2; exit 2; }
    for package in ${needs[${tasks[i]}]}; do
        if [[ "$package" == [A-Z]* ]]; then tasks+=("${package,,}"); else wanted+=("$package"); fi
    done
done

mapfile -t wanted < <(printf '%s\n' "${wanted[@]}" | sort -u)
[ -z "$print" ] || { printf '%s\n' "${wanted[@]}" && exit; }
# Recommended packages are left out: none is needed here, and some are large.
install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends)
[ -z "$into" ] || { for task in "$@"; do
    chroot "$into" "${install[@]}" $("$0" -n "$release" "$task") >/dev/null 2>"$into/tmp/apt" ||
        echo "$task: $(grep '^E:' "$into/tmp/apt" | paste -sd ' ')" >>"$into/etc/bounce-lacks"
done && exit; }
mapfile -t missing < <(for package in "${wanted[@]}"; do dpkg-query -W -f='${Status}' \
    "$package" 2>/dev/null | grep -q 'install ok installed' || echo "$package"; done)
[ ${#missing[@]} -gt 0 ] || exit 0
as_root apt-get update -qq
echo "Installing: ${missing[*]}"
as_root "${install[@]}" "${missing[@]}" >/dev/null
