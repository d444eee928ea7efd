#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and play; with --test, also what only the
# tests need (scripts/test.sh asks for it). Safe to run again: packages already present are
# skipped, and nothing is done when all are there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libzstd-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  fonts-roboto-unhinted fonts-bebas-neue fonts-kaushanscript fonts-ipafont-gothic
  # The face the engine draws with when one of the game's own is missing (a bare system has none).
  fonts-dejavu-core
  libnotify-bin tzdata strace
  fonts-noto-cjk fonttools
)
if [ "${1:-}" = "--test" ]; then
  # The packaging test: Debian's checks of the packages, their metadata and their menu entry.
  packages+=(lintian appstream desktop-file-utils)
fi
"$(dirname "$0")/install-packages.sh" "${packages[@]}"
