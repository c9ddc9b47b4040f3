#!/usr/bin/env bash
# Runs the README's test command as a new user would (docs/testing.md), once or more, in a fresh
# minimal Debian on a clone of HEAD, as root or a user with sudo; prints each run's table and what
# the runs added to the system. Parts named go to scripts/test.sh.
# Usage: scripts/fresh-test.sh [-r 12|13] [-u root|sudo] [-n runs] [part...] (as root or sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
release=$(this_release) user=root runs=1
while getopts r:u:n: option; do
    case "$option" in r) release=$OPTARG ;; u) user=$OPTARG ;; n) runs=$OPTARG ;; *) exit 2 ;; esac
done && shift $((OPTIND - 1))
[[ "$user" =~ ^(root|sudo)$ ]] || fail "-u takes root or sudo, not $user"
packages=git,ca-certificates$([ "$user" = root ] || echo ,sudo)
scripts/deps.sh fresh

work=$(mktemp -d) root=$work/root
trap 'unmount_under "$root/"; as_root rm -rf --one-file-system "$work"' EXIT
in_root() { as_root chroot "$root" "$@"; }
echo "== a fresh Debian $release, the test command run by $user"
bootstrap "$work/make.log" "$root" "$release" --variant=minbase --include="$packages"
command="cd ~/bounce && scripts/test.sh $*"
[ -z "${NODE_EXTRA_CA_CERTS:-}" ] ||
    command="export NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt; $command"
account=root home=/root run_test=(env -u LANG bash -c "$command")
if [ "$user" = sudo ]; then
    account=desktop home=/home/desktop
    hostname | as_root tee "$root/etc/hostname" >/dev/null
    echo "127.0.1.1 $(hostname)" | as_root tee -a "$root/etc/hosts" >/dev/null
    in_root useradd --create-home --shell /bin/bash "$account"
    echo "$account ALL=(ALL) NOPASSWD: ALL" | as_root tee "$root/etc/sudoers.d/$account" >/dev/null
    run_test=(runuser --login "$account" --command "$command")
fi
as_root git clone -q "$PWD" "$root$home/bounce"
in_root chown -R "$account:" "$home/bounce"
# What the system holds before: its packages, their size, its architectures, X's files in /tmp.
held() {
    in_root dpkg-query -W -f '${Installed-Size}\n' |
        awk '{n++; k += $1} END {print n, "packages,", int(k / 1024), "MiB"}'
    echo "foreign architectures: $(in_root dpkg --print-foreign-architectures | xargs)"
    echo "X's files in /tmp: $(as_root find "$root/tmp" -maxdepth 2 -name '*X[0-9]*' | wc -l)"
}
before=$(held)
for ((run = 1; run <= runs; ++run)); do
    start=$SECONDS
    logged "$work/run$run.log" "run $run, in a fresh Debian $release" \
        in_system "$root" -w "${run_test[@]}"
    sed -n '/^| part |/,$p' "$work/run$run.log"
    echo "run $run passed in $((SECONDS - start)) s"
done
printf 'before the runs: %s\nafter them: %s\n' "$(paste -sd ';' <<<"$before")" \
    "$(held | paste -sd ';')"
