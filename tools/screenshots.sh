#!/usr/bin/env bash
# Regenerates the README's screenshots (docs/*.png) by playing a first session headless.
# Builds the game and everything it loads in build/play first (the folder and switches play.sh
# uses); GRUBBLY_BIN points at another program instead. A missing picture, font or sound stops it,
# so the pictures are never made with stand-ins.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${GRUBBLY_BIN:-}"
if [ -z "$bin" ]; then
  cmake -S "$root" -B "$root/build/play" -DCMAKE_BUILD_TYPE=Release -DGRUBBLY_SANITIZE=OFF \
    -DGRUBBLY_TESTS=OFF -DGRUBBLY_BENCH=OFF >/dev/null
  cmake --build "$root/build/play" --target grubbly -j "${GRUBBLY_JOBS:-$(nproc)}"
  bin="$root/build/play/grubbly"
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$root/docs"
cd "$root/docs"
# A fixed device, clock and seed, so the pictures only change when the game does.
"$bin" --headless --data-dir "$data" --screen 960x640 --model iPhone4 --platform "iPhone OS" \
  --locale en_US --now 2026-06-01T10:00 --seed 1 --script "$root/tools/screenshots/tour.txt" \
  >/dev/null 2>"$data/log.txt" || { cat "$data/log.txt" >&2; exit 1; }
if grep -E "missing|cannot load|cannot open font" "$data/log.txt" >&2; then
  echo "screenshots: the game ran without some of its files (above); docs/ may show stand-ins" >&2
  exit 1
fi
echo "screenshots written to $root/docs"
