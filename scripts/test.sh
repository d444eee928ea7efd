#!/usr/bin/env bash
# Builds and runs every test twice: a Release build, and a Debug build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
jobs="${GRUBBLY_JOBS:-$(nproc)}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy
status=0
for flavour in release asan; do
  dir="$root/build/$flavour"
  if [ "$flavour" = release ]; then
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  else
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DGRUBBLY_SANITIZE=ON -DGRUBBLY_BENCH=OFF >/dev/null
  fi
  cmake --build "$dir" -j "$jobs"
  echo "== tests ($flavour) =="
  (cd "$dir" && ctest --output-on-failure -j "$jobs") || status=1
done
exit $status
