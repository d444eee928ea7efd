#!/usr/bin/env bash
# Builds the game (Release) with everything it loads (pictures, fonts, sounds) and starts it in a
# window. Extra arguments go to the game. Its build folder is build/play, configured with every
# switch given here, so no other script's choices leak in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/play" -DCMAKE_BUILD_TYPE=Release -DGRUBBLY_SANITIZE=OFF \
  -DGRUBBLY_TESTS=OFF -DGRUBBLY_BENCH=OFF >/dev/null
cmake --build "$root/build/play" --target grubbly -j "${GRUBBLY_JOBS:-$(nproc)}"
exec "$root/build/play/grubbly" "$@"
