#!/usr/bin/env bash
# Checks the formatting, then builds and runs every test twice: a Release build, and a Debug build
# with AddressSanitizer and UndefinedBehaviorSanitizer, both with warnings as errors; both run each
# benchmark program once, briefly. Each build folder (build/release, build/asan) is configured with
# every switch given here, so whatever another script left in a folder's cache cannot turn tests
# off; a build without tests fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" --test
jobs="${GRUBBLY_JOBS:-$(nproc)}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy
# The player's own configuration, data and caches stay out of the tests, and the tests out of them.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
status=0

echo "== formatting =="
if ! "$root/scripts/format.sh" --check; then
  echo "some files are not formatted: run scripts/format.sh" >&2
  status=1
fi

# Phones and tablets are built on case-insensitive file systems: two paths that differ only by
# case would be one file there.
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  clash="$(git -C "$root" ls-files | sort -f | uniq -Di)"
  if [ -n "$clash" ]; then
    echo "paths that differ only by case:" >&2
    echo "$clash" >&2
    status=1
  fi
fi

# GRUBBLY_FLAVOURS="release" runs one of the two (.ci/run does on a bare system, for time).
for flavour in ${GRUBBLY_FLAVOURS:-release asan}; do
  case "$flavour" in
  release | asan) ;;
  *)
    echo "test.sh: no flavour '$flavour' (release, asan)" >&2
    exit 2
    ;;
  esac
  dir="$root/build/$flavour"
  if [ "$flavour" = release ]; then
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DGRUBBLY_SANITIZE=OFF \
      -DGRUBBLY_TESTS=ON -DGRUBBLY_BENCH=ON -DGRUBBLY_WERROR=ON >/dev/null
  else
    # The benchmarks too: each runs once with the tests, so one that crashes fails here.
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DGRUBBLY_SANITIZE=ON \
      -DGRUBBLY_TESTS=ON -DGRUBBLY_BENCH=ON -DGRUBBLY_WERROR=ON >/dev/null
  fi
  cmake --build "$dir" -j "$jobs"
  echo "== tests ($flavour) =="
  (cd "$dir" && ctest --output-on-failure --no-tests=error -j "$jobs") || status=1
done
exit $status
