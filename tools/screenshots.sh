#!/usr/bin/env bash
# Regenerates the README's screenshots (docs/*.png) by playing a first session headless.
# Uses build/grubbly, building it first when it is missing; GRUBBLY_BIN points elsewhere.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${GRUBBLY_BIN:-$root/build/grubbly}"
if [ ! -x "$bin" ]; then
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build" -j "$(nproc)" --target grubbly
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$root/docs"
cd "$root/docs"
# A fixed device, clock and seed, so the pictures only change when the game does.
"$bin" --headless --data-dir "$data" --screen 960x640 --model iPhone4 --platform "iPhone OS" \
  --locale en_US --now 2026-06-01T10:00 --seed 1 --script "$root/tools/screenshots/tour.txt" >/dev/null
echo "screenshots written to $root/docs"
