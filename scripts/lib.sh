# The helpers the scripts share; sourced from the project's folder, after set -euo pipefail.

fail() { echo "FAILED: $*" >&2; exit 1; }
# A command that fails says which it was and where, in functions and subshells too.
set -E
trap 'echo "FAILED: $BASH_COMMAND (status $?, ${BASH_SOURCE[0]:-$0}:$LINENO)" >&2' ERR
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
# logged LOG WHAT COMMAND...: runs the command with its output in LOG; if it fails, shows the
# log's end and fails, naming WHAT.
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

# Exports SOURCE_DATE_EPOCH, the time every timestamp of a release takes: the commit's time,
# unless it is already set.
source_date() {
    [ -n "${SOURCE_DATE_EPOCH:-}" ] ||
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || dpkg-parsechangelog -STimestamp)
    export SOURCE_DATE_EPOCH
}

# reproducible FILE COMMAND...: runs the release command again in a copy of the tree on the
# other kind of filesystem (tmpfs or disk); the file of FILE's name beside the path it prints
# last must have the same bytes.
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
    as_root umount "$copy" 2>/dev/null || true
    as_root rm -rf "$copy"
}

# mirror [SUITE]: the address this machine installs a suite (its release's by default) from.
mirror() {
    local suite=${1:-$(. /etc/os-release && echo "$VERSION_CODENAME")} uri
    uri=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' |
        awk -v suite="$suite" '$2 == suite {print $1; exit}')
    [ -n "$uri" ] || [ $# -gt 0 ] || fail "no apt source for $suite"
    echo "$uri"
}

# codename RELEASE: the code name of a Debian release given by its number (12, 13) or name.
codename() {
    case "$1" in 12 | bookworm) echo bookworm ;; 13 | trixie) echo trixie ;;
        *) fail "Debian $1 is not one of the releases tested (12, 13)" ;; esac
}

# debian_sources [RELEASE]: the apt lines of a Debian release (this machine's by default), from
# the archives this machine installs from.
debian_sources() {
    local codename uri security
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    uri=$(mirror) security=$(mirror "$codename-security")
    codename=$(codename "${1:-$codename}")
    echo "deb $uri $codename main"
    echo "deb $uri $codename-updates main"
    [ -z "$security" ] || echo "deb $security $codename-security main"
}

# pbuilder_base RELEASE [ARCHITECTURE]: the kept clean system of a release: pbuilder's, or
# another architecture's for its installed tests.
pbuilder_base() { echo "/var/cache/pbuilder/bounce-$(codename "$1")${2:+-$2}.tgz"; }

# keep_tgz TGZ RELEASE ARCHITECTURE MMDEBSTRAP-OPTION...: a kept clean system of the release in
# a tarball, made anew by mmdebstrap where missing or a day old, by one script at a time; its
# package lists stay, for pbuilder and autopkgtest to install from.
keep_tgz() {
    local tgz=$1 release=$2 arch=$3 lock && shift 3
    exec {lock}>>"$tgz.lock" && flock "$lock"
    if [ ! -f "$tgz" ] || [ -z "$(find "$tgz" -mmin -1440)" ]; then
        [ "$arch" = "$(dpkg --print-architecture)" ] || register_emulator "$arch"
        # Debian 13's debconf leaves /var/cache/debconf/tmp.ci behind on first use, which
        # piuparts would count.
        logged "${tgz%.tgz}.log" "mmdebstrap of $tgz" as_root mmdebstrap "$@" \
            --skip=cleanup/apt/lists --hook-dir=/usr/share/mmdebstrap/hooks/eatmydata \
            --architectures="$arch" --customize-hook='mkdir -p "$1/var/cache/debconf/tmp.ci"' "$(codename "$release")" \
            "${tgz%.tgz}.new.tgz" "$(debian_sources "$release")"
        as_root mv "${tgz%.tgz}.new.tgz" "$tgz"
    fi
    exec {lock}>&-
}

# unmount_under PREFIX: unmounts every mount whose path starts with the prefix.
unmount_under() {
    awk -v under="$1" 'index($2, under) == 1 {print $2}' /proc/mounts | sort -r |
        while read -r mount; do as_root umount -l "$mount"; done
}

# The kept test systems (docs/testing.md): a folder each, named by the release and a digest of
# what it holds.
systems=${BOUNCE_SYSTEMS:-/var/cache/bounce}

# keep_system RELEASE PACKAGE...: sets root to the kept test system of the release that holds the
# packages (those of arm64 and armhf named so): made by mmdebstrap where missing, replacing the
# release's older one, and brought up to date where a day old; by one script at a time.
keep_system() {
    local release arches lock
    release=$(codename "$1") && shift
    # Named also by how it is made: a change to this function makes a new one.
    root=$( (printf '%s\n' "$@" && declare -f keep_system) | md5sum | cut -c 1-8)
    root=$systems/bounce-$release-$root
    arches=$(dpkg --print-architecture && printf '%s\n' "$@" | sed -n 's/^.*://p' | sort -u)
    mkdir -p build && as_root mkdir -p "$systems/.mnt" "$systems/pbuilder"
    exec {lock}<"$systems" && flock "$lock"
    if [ ! -d "$root" ]; then
        echo "== making the test system $root" >&2
        for arch in $(tail -n +2 <<<"$arches"); do register_emulator "$arch"; done
        unmount_under "$systems/bounce-$release-"  # what an interrupted mmdebstrap left mounted
        as_root rm -rf --one-file-system "$systems/bounce-$release-"*
        # The machine's own certificate authorities too, which a proxy may need.
        # Its package lists stay: the package tests ask them where the archive is.
        logged build/test-system.log "mmdebstrap of $root" as_root mmdebstrap --variant=minbase \
            --skip=cleanup/apt/lists --hook-dir=/usr/share/mmdebstrap/hooks/eatmydata \
            --architectures="$(paste -sd , <<<"$arches")" \
            --include="$(printf '%s\n' "$@" | paste -sd ,)" --customize-hook='cp -rT \
            /usr/local/share/ca-certificates "$1/usr/local/share/ca-certificates" 2>/dev/null;
            chroot "$1" update-ca-certificates && touch "$1/etc/bounce-test-system"' \
            "$release" "$root.new" "$(debian_sources "$release")"
        as_root mv "$root.new" "$root"
    elif [ -z "$(find "$root" -maxdepth 0 -mmin -1440)" ]; then
        echo "== bringing the test system $root up to date" >&2
        in_system "$root" -w sh -c 'apt-get update -qq && apt-get dist-upgrade -y -qq' \
            >build/test-system.log 2>&1 || echo "warning: $root was not brought up to date" >&2
        as_root touch "$root"
    fi
    exec {lock}<&-
}

# in_system ROOT [-w] COMMAND...: runs the command as root in the kept test system, with -w in
# the system itself, otherwise in a copy that goes when it ends (an overlay on tmpfs); with its
# own mounts, processes and /tmp, this tree at its path, build/ the release's own folder
# (build/CODENAME) and the BOUNCE_ variables of the environment.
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
            mount --bind "$tree" "$root$tree"
            mount --bind "$build" "$root$tree/build"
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

# isolated COMMAND...: runs the command (as root) in a network namespace of its own, with its own
# loopback, and its own /tmp: its X servers, which listen on abstract sockets and in /tmp, meet
# no others, nor what others left there. This tree stays where it is, were it under /tmp.
isolated() {
    unshare --net --mount /bin/bash -c 'tree=$PWD && mount -t tmpfs tmpfs /tmp &&
        mkdir -p "$tree" && mount --no-canonicalize --rbind . "$tree" && cd "$tree" &&
        ip link set lo up && exec "$@"' bash "$@"
}
# register_emulator ARCH: registers qemu's binary format for another architecture with the
# kernel, from the line this machine's qemu ships for systemd-binfmt (docs/testing.md); anew,
# so that its programs run under this release's qemu, not one another system registered.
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

# start_xvfb [PREFIX...]: starts Xvfb (1280x1024x24) on a free display number, through the
# prefix (taskset) if given; sets DISPLAY and XVFB_PID.
start_xvfb() {
    local fifo number=
    fifo=$(mktemp -u) && mkfifo "$fifo"
    "$@" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    read -r number <"$fifo" || true
    rm -f "$fifo"
    [ -n "$number" ] || fail "Xvfb did not start"
    export DISPLAY=":$number"
}
