# The helpers the scripts share; sourced from the project's folder, after set -euo pipefail.

fail() { echo "FAILED: $*" >&2; exit 1; }
# A command that fails says which it was and where, in functions and subshells too.
set -E
trap 'echo "FAILED: $BASH_COMMAND (status $?, ${BASH_SOURCE[0]:-$0}:$LINENO)" >&2' ERR
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
# logged LOG WHAT COMMAND...: the command, its output in LOG, shown (its end) if it fails.
logged() { "${@:3}" >"$1" 2>&1 || { tail -n 40 "$1" >&2; fail "$2"; }; }

# locked PRESET COMMAND...: runs the command while no other part builds in the preset's folder.
locked() { mkdir -p build && flock "build/.$1.lock" "${@:2}"; }

# configure_build PRESET [TARGET...]: configures and builds a preset, quietly.
configure_build() {
    locked "$1" cmake --preset "$1" >/dev/null
    locked "$1" cmake --build --preset "$1" -j"$(nproc)" ${2:+--target "${@:2}"} >/dev/null
}

# project_version BUILD-FOLDER: the project's version, as that build configured it.
project_version() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"; }

# Exports SOURCE_DATE_EPOCH, the time of every timestamp of a release: the commit's, unless set.
source_date() {
    : "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct 2>/dev/null ||
        dpkg-parsechangelog -STimestamp)}"
    export SOURCE_DATE_EPOCH
}

# reproducible FILE COMMAND...: the command's file of FILE's name, made again in a copy of the tree
# on the other kind of filesystem (tmpfs, disk), must be the same.
reproducible() {
    local file=$1 copy again && shift
    echo "== reproducible: $(basename "$file") built again on the other kind of filesystem"
    copy=$(mktemp -d /var/tmp/bounce.XXXXXX)
    [ "$(stat -f -c %T .)" = tmpfs ] || as_root mount -t tmpfs tmpfs "$copy"
    as_root chown "$(id -u):$(id -g)" "$copy"
    tar --exclude=./build --exclude=./tests/web/node_modules -cf - . | tar -xf - -C "$copy"
    again=$(cd "$copy" && CCACHE_DISABLE=1 "$@" | tail -n 1)
    cmp "$file" "$(dirname "$again")/$(basename "$file")" ||
        fail "$(basename "$file") differs when built again in $copy"
    as_root sh -c 'umount "$1" 2>/dev/null; rm -rf "$1"' sh "$copy"
}

# mirror [SUITE [release]]: where this machine installs a suite (its release's) from, or its name.
mirror() {
    local uri
    uri=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' |
        awk -v suite="${1:-}" -v name="${2:-}" \
            '$2 == suite || (suite == "" && $2 !~ /-/) {print name ? $2 : $1; exit}')
    [ -n "$uri" ] || [ $# -gt 0 ] || fail "no apt source for this machine's release"
    echo "$uri"
}

# this_release: this machine's Debian release: its number, or its suite (testing, unstable).
this_release() { (. /etc/os-release && echo "${VERSION_ID:-$(mirror "" release)}"); }

# codename RELEASE: the code name of a Debian release given by its number (12, 13) or name.
codename() {
    case "$1" in 12 | bookworm) echo bookworm ;; 13 | trixie) echo trixie ;;
        14 | forky | testing) echo forky ;; sid | unstable) echo sid ;;
        *) fail "Debian $1 is not one of the releases tested (12, 13, forky, sid)" ;; esac
}

# debian_sources RELEASE: the release's apt lines, from the archives this machine installs from.
debian_sources() {
    local uri security codename
    uri=$(mirror) security=$(mirror "$(. /etc/os-release && echo "$VERSION_CODENAME")-security")
    codename=$(codename "$1")
    [ "$codename" != sid ] || { echo "deb $uri sid main" && return; }
    printf 'deb %s %s main\n' "$uri" "$codename" "$uri" "$codename-updates" \
        ${security:+"$security" "$codename-security"}
}

# bootstrap LOG TARGET RELEASE MMDEBSTRAP-OPTION...: a system of the release, its apt lists kept,
# with the machine's authorities and apt settings for reaching the archive (proxy, expiry).
bootstrap() {
    local reach
    mapfile -t reach < <(apt-config dump | grep -i -E '^Acquire::(Check-Valid-Until|\w+::Proxy) ')
    logged "$1" "mmdebstrap of $2" as_root mmdebstrap --skip=cleanup/apt/lists \
        "${reach[@]/#/--aptopt=}" --customize-hook='[ ! -d "$1/usr/share/ca-certificates" ] ||
        { cp -rT /usr/local/share/ca-certificates "$1/usr/local/share/ca-certificates" \
        2>/dev/null; chroot "$1" update-ca-certificates; }' "${@:4}" \
        --hook-dir=/usr/share/mmdebstrap/hooks/eatmydata "$(codename "$3")" "$2" \
        "$(debian_sources "$3")"
}

# keep_tgz RELEASE ARCHITECTURE MMDEBSTRAP-OPTION...: prints the path of a kept tarball of such
# a system, named by the options, for pbuilder, autopkgtest, piuparts; made anew when a day old.
keep_tgz() {
    local tgz lock
    tgz=/var/cache/pbuilder/bounce-$(codename "$1")-$2-$(md5sum <<<"${*:3}" | cut -c 1-8).tgz
    exec {lock}>>"$tgz.lock" && flock "$lock"
    if [ ! -f "$tgz" ] || [ -z "$(find "$tgz" -mmin -1440)" ]; then
        [ "$2" = "$(dpkg --print-architecture)" ] || register_emulator "$2" >&2
        # Debian 13's debconf leaves this behind on first use, which piuparts would count.
        bootstrap "${tgz%.tgz}.log" "${tgz%.tgz}.new.tgz" "$1" --architectures="$2" "${@:3}" \
            --customize-hook='mkdir -p "$1/var/cache/debconf/tmp.ci"'
        as_root mv "${tgz%.tgz}.new.tgz" "$tgz"
        # Those no run has made anew in two days are another set of options', no longer used.
        as_root find "${tgz%/*}" -maxdepth 1 -name 'bounce-*.[lt][og][gz]' -mmin +2880 -delete
    fi
    echo "$tgz"
}

# unmount_under PREFIX: unmounts every mount whose path starts with the prefix.
unmount_under() {
    awk -v under="$1" 'index($2, under) == 1 {print $2}' /proc/mounts | sort -r |
        while read -r mount; do as_root umount -l "$mount"; done
}

# The kept test systems (docs/testing.md), named by the release and a digest of what they hold.
systems=${BOUNCE_SYSTEMS:-/var/cache/bounce}

# keep_system RELEASE TASK...: sets root to the release's kept test system with the tasks' packages,
# made where missing and updated daily; what the release lacks is in its /etc/bounce-lacks.
keep_system() {
    local release packages arches lock
    release=$(codename "$1") && shift
    packages=$(scripts/deps.sh -n "$release" "$@")
    # Named also by how it is made: a change to the functions that make it makes a new one.
    root=$( (echo "$packages" && declare -f keep_system bootstrap) | md5sum | cut -c 1-8)
    root=$systems/bounce-$release-$root
    arches=$(dpkg --print-architecture && sed -n 's/^.*://p' <<<"$packages" | sort -u)
    mkdir -p build && as_root mkdir -p "$systems/.mnt" "$systems/pbuilder"
    exec {lock}<"$systems" && flock "$lock"
    if [ ! -d "$root" ]; then
        echo "== making the test system $root" >&2
        for arch in $(tail -n +2 <<<"$arches"); do register_emulator "$arch"; done
        unmount_under "$systems/bounce-$release-"  # what an interrupted mmdebstrap left mounted
        as_root rm -rf --one-file-system "$systems/bounce-$release-"*
        bootstrap build/test-system.log "$root.new" "$release" --variant=minbase \
            --architectures="$(paste -sd , <<<"$arches")" --include=ca-certificates,iproute2 \
            --customize-hook="$PWD/scripts/deps.sh -c \"\$1\" $release $*" \
            --customize-hook='touch "$1/etc/bounce-test-system"'
        [ ! -e "$root.new/etc/bounce-lacks" ] || [[ ! $release =~ ^(bookworm|trixie)$ ]] ||
            fail "Debian $release lacks what the tests need: $(cat "$root.new/etc/bounce-lacks")"
        as_root mv "$root.new" "$root"
    elif [ -z "$(find "$root" -maxdepth 0 -mmin -1440)" ]; then
        echo "== bringing the test system $root up to date" >&2
        in_system "$root" -w sh -c 'apt-get update -qq && apt-get dist-upgrade -y -qq' \
            >build/test-system.log 2>&1 || echo "warning: $root was not brought up to date" >&2
        as_root touch "$root"
    fi
    exec {lock}<&-
}

# in_system ROOT [-w] COMMAND...: the command as root in the system (-w) or a tmpfs overlay of it,
# in its own mounts and processes, this tree at its path with build/CODENAME as its build/.
in_system() {
    local root=$1 write= vars build && shift
    [ "$1" != -w ] || { write=/ && shift; }
    mapfile -t vars < <(env | grep -E '^(BOUNCE_[A-Z_]+|NODE_EXTRA_CA_CERTS|CI)=' || :)
    build=$PWD/build/$(basename "$root" | cut -d - -f 2)
    [ -n "$write" ] || mkdir -p "$build"
    as_root unshare --mount --pid --fork --kill-child --propagation private /bin/sh -e -c '
        system=$1 mnt=$2 tree=$3 build=$4 root=$1 && mount -t tmpfs tmpfs "$mnt"
        if [ -z "$5" ]; then
            mkdir "$mnt/upper" "$mnt/work" "$mnt/root" && root=$mnt/root
            mount -t overlay -o "lowerdir=$system,upperdir=$mnt/upper,workdir=$mnt/work" overlay \
                "$root"
            mount -t tmpfs tmpfs "$root/tmp" && mkdir -p "$root$tree"
            mount --bind "$tree" "$root$tree" && mount --bind "$build" "$root$tree/build"
            mount --bind "${mnt%/*}/pbuilder" "$root/var/cache/pbuilder"
            # git reads no tree that another user owns (the tree, its copies) unless told to.
            printf "[safe]\n\tdirectory = *\n" >"$root/root/.gitconfig"
        else  # A root that is a mount point, where test.sh run in it can make its mounts private.
            mount --bind "$root" "$root"
        fi
        mount --rbind /dev "$root/dev" && mount -t tmpfs tmpfs "$root/dev/shm"
        mount -t proc proc "$root/proc" && mount --rbind /sys "$root/sys"
        cp -L /etc/resolv.conf "$root/etc/resolv.conf"
        shift 5 && exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
            PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"
    ' sh "$root" "$systems/.mnt" "$PWD" "$build" "$write" "${vars[@]}" \
        /bin/bash -c 'cd "$0" && exec "$@"' "${write:-$PWD}" "$@"
}

# isolated COMMAND...: the command (as root) in a network namespace and /tmp of its own, where its
# X servers' sockets meet no others nor what others left; this tree stays, were it under /tmp.
isolated() {
    unshare --net --mount /bin/bash -c 'tree=$PWD && mount -t tmpfs tmpfs /tmp &&
        mkdir -p "$tree" && mount --no-canonicalize --rbind . "$tree" && cd "$tree" &&
        ip link set lo up && exec "$@"' bash "$@"
}

# register_emulator ARCH: registers this system's qemu for the architecture with the kernel, anew.
register_emulator() {
    local cpu entry=/proc/sys/fs/binfmt_misc
    cpu=$(sed -n 's/^set(CMAKE_SYSTEM_PROCESSOR \(.*\))$/\1/p' "cmake/toolchains/$1.cmake")
    # Two parts may do this at once.
    mountpoint -q $entry || as_root mount -t binfmt_misc binfmt_misc $entry 2>/dev/null ||
        mountpoint -q $entry
    [ ! -e "$entry/qemu-$cpu" ] || echo -1 | as_root tee "$entry/qemu-$cpu" >/dev/null
    grep -h -v '^[#;]' "/usr/lib/binfmt.d/qemu-$cpu.conf" | as_root tee $entry/register >/dev/null
    grep -q -x enabled "$entry/qemu-$cpu" || fail "qemu's binary format for $1 is not registered"
}

# start_xvfb [PREFIX...]: starts Xvfb (1280x1024x24), through the prefix; sets DISPLAY, XVFB_PID.
start_xvfb() {
    local fifo number=
    fifo=$(mktemp -u) && mkfifo "$fifo"
    "$@" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$! && read -r number <"$fifo" || :
    rm -f "$fifo" && [ -n "$number" ] || fail "Xvfb did not start"
    export DISPLAY=":$number"
}
