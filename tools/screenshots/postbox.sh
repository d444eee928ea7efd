#!/usr/bin/env bash
# Writes docs/post-box.png: the report's post box, played headless against the loopback fakes of
# the social network and the microblog (grubbly_fake_services). Builds the game and the fakes in
# build/release (the test script's folder; GRUBBLY_BUILD names another one configured with tests).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${GRUBBLY_BUILD:-$root/build/release}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGRUBBLY_SANITIZE=OFF -DGRUBBLY_TESTS=ON >/dev/null
fi
cmake --build "$build" --target grubbly grubbly_fake_services -j "${GRUBBLY_JOBS:-4}"
data="$(mktemp -d)"
fakes=""
cleanup() {
  if [ -n "$fakes" ]; then kill "$fakes" 2>/dev/null || true; wait "$fakes" 2>/dev/null || true; fi
  rm -rf "$data"
}
trap cleanup EXIT
"$build/tests/grubbly_fake_services" --auto-authorise --keys "$data/keys.json" >/dev/null 2>"$data/fakes.txt" &
fakes=$!
for _ in $(seq 50); do [ -s "$data/keys.json" ] && break; sleep 0.1; done
[ -s "$data/keys.json" ] || { cat "$data/fakes.txt" >&2; exit 1; }
mkdir -p "$root/docs"
cd "$root/docs"
"$build/grubbly" --headless --data-dir "$data" --screen 960x640 --model iPhone4 --platform "iPhone OS" \
  --locale en_US --now 2026-06-01T10:00 --seed 1 --script "$root/tools/screenshots/postbox.txt" \
  >/dev/null 2>"$data/log.txt" || { cat "$data/log.txt" >&2; exit 1; }
echo "post box written to $root/docs/post-box.png"
