#!/usr/bin/env bash
# Builds the game (Release) and starts it in a window. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DGRUBBLY_TESTS=OFF -DGRUBBLY_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target grubbly -j "$(nproc)"
exec "$root/build/release/grubbly" "$@"
