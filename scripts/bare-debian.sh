#!/usr/bin/env bash
# bare-debian.sh [COMMAND]: runs COMMAND (default ./scripts/test.sh) in a clone of this
# repository's committed state, inside a Debian 12 made for it with
# `debootstrap --variant=minbase bookworm`: nothing installed but apt, the system the README's
# commands promise to set up by themselves. A machine that builds the game every day has every
# package already, so only such a system shows that scripts/deps.sh installs all a run needs.
#
# Needs root and about 3 GB in TMPDIR; installs debootstrap when it is missing; takes the mirror
# from apt's own sources. Exits with COMMAND's status, or 75 when the system itself cannot be
# made (not root, no mirror, no debootstrap): that is no verdict on the repository.
set -uo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
command="${1:-./scripts/test.sh}"
cannot() {
  echo "bare-debian: $*" >&2
  exit 75
}
[ "$(id -u)" -eq 0 ] || cannot "needs root (debootstrap and chroot)"
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null 2>&1 ||
  cannot "no debootstrap, and it cannot be installed"
mirror="$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null)"
[ -n "$mirror" ] || mirror="$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null)"
[ -n "$mirror" ] || cannot "no Debian mirror in apt's sources"

work="$(mktemp -d)"
system="$work/system"
mounts=()
finish() {
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[$i]}" 2>/dev/null; done
  # Only once nothing is mounted inside any more: never remove through a bind mount.
  grep -q " $system/" /proc/mounts || rm -rf --one-file-system "$work"
}
trap finish EXIT
echo "bare-debian: making a minimal Debian 12 in $system"
if ! debootstrap --variant=minbase bookworm "$system" "$mirror" >"$work/debootstrap.log" 2>&1; then
  tail -n 5 "$work/debootstrap.log" >&2
  cannot "debootstrap failed"
fi
cp /etc/resolv.conf "$system/etc/resolv.conf" 2>/dev/null
for m in proc sys dev dev/pts; do
  mount --bind "/$m" "$system/$m" && mounts+=("$system/$m") || cannot "cannot mount /$m in the new system"
done
git clone -q "$repo" "$system/root/grubbly" || cannot "cannot clone $repo"
echo "bare-debian: $command"
chroot "$system" env -i HOME=/root LANG=C.UTF-8 PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  GRUBBLY_JOBS="${GRUBBLY_JOBS:-}" bash -c "cd /root/grubbly && $command"
status=$?
echo "bare-debian: exit status $status"
exit $status
