#!/usr/bin/env bash
# The Debian packages as a packager checks them, made from a build folder:
#
#   tests/packaging/check_packages.sh BUILD_FOLDER
#
# cpack makes grubbly and grubbly-data; lintian finds no error or warning in them (pedantic tags
# included); appstreamcli validates the metadata and desktop-file-validate the menu entry, as
# installed; and the program, unpacked with its data, plays a headless script from /usr/games
# with its fonts found through their links into Debian's font packages. Exit 77 (skipped)
# without the checkers (scripts/deps.sh --test installs them).
set -euo pipefail
build="$(cd "$1" && pwd)"
for tool in cpack lintian appstreamcli desktop-file-validate dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "check_packages: no $tool here (scripts/deps.sh --test installs it); skipped"
    exit 77
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" \
  -D CPACK_DEBIAN_PACKAGE_MAINTAINER="Grubbly Tests <tests@grubbly.example.org>" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  echo "check_packages: cpack failed" >&2
  exit 1
}
program=("$work"/out/grubbly_*.deb)
data=("$work"/out/grubbly-data_*_all.deb)
[ -f "${program[0]}" ] && [ -f "${data[0]}" ] || { echo "check_packages: not both packages made" >&2; exit 1; }

status=0
# Lintian refuses nothing as root, but says so: that line is not a finding.
lintian --fail-on error,warning --display-level '>=pedantic' --info "${program[0]}" "${data[0]}" \
  >"$work/lintian.log" 2>&1 || status=1
grep -v '^running with root privileges' "$work/lintian.log" || true
[ $status -eq 0 ] || echo "check_packages: lintian found errors or warnings (above)" >&2

root="$work/root"
dpkg-deb -x "${program[0]}" "$root"
dpkg-deb -x "${data[0]}" "$root"
appstreamcli validate --pedantic --no-net "$root"/usr/share/metainfo/*.metainfo.xml || status=1
desktop-file-validate "$root"/usr/share/applications/*.desktop || status=1

# The font links climb to /usr/share/fonts, which the unpacked tree borrows from this system.
[ -e "$root/usr/share/fonts" ] || ln -s /usr/share/fonts "$root/usr/share/fonts"
for f in "$root"/usr/share/grubbly/media/fonts/*; do
  if [ ! -L "$f" ] || [ ! -f "$f" ]; then
    echo "check_packages: $(basename "$f") is not a link to an installed font" >&2
    status=1
  fi
done
printf 'wait 1000\nshot %s\n' "$work/first.png" >"$work/shot.txt"
if ! SDL_AUDIODRIVER=dummy "$root/usr/games/grubbly" --headless --data-dir "$work/data" --locale ja_JP \
  --script "$work/shot.txt" 2>"$work/game.log"; then
  cat "$work/game.log" >&2
  echo "check_packages: the packaged game did not play" >&2
  status=1
fi
if grep -q '\[error\]' "$work/game.log"; then
  cat "$work/game.log" >&2
  echo "check_packages: the packaged game logged errors (a font or a picture it did not find?)" >&2
  status=1
fi
[ -s "$work/first.png" ] || { echo "check_packages: no shot from the packaged game" >&2; status=1; }
[ $status -eq 0 ] && echo "check_packages: $(basename "${program[0]}") and $(basename "${data[0]}") pass"
exit $status
