#!/usr/bin/env bash
# The game in a browser. With nothing but Debian packages and Debian source packages:
#   1. libraries: SDL2, SDL2_image, FreeType, SDL2_ttf, SDL2_mixer and SQLite from their Debian
#      sources, built once as static WebAssembly libraries into one prefix in a cache folder;
#   2. the game, built with emcmake into build/web;
#   3. serve it on 127.0.0.1 (default), or --test: play it in headless Chromium.
#
#   scripts/web.sh [--port N]   build and serve on http://127.0.0.1:N/ (default 8080)
#   scripts/web.sh --build      build only
#   scripts/web.sh --libs       the library stage only
#   scripts/web.sh --test       build, then the browser test (tools/web/test.mjs)
#
# GRUBBLY_WEB_CACHE moves the library cache (default: $XDG_CACHE_HOME/grubbly-web);
# GRUBBLY_JOBS sets the build parallelism.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${GRUBBLY_JOBS:-$(nproc)}"
mode=serve
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --libs) mode=libs ;;
    --build) mode=build ;;
    --test) mode=test ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --port=*) port="${1#--port=}" ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

# --- Packages -----------------------------------------------------------------------------------
# The compiler and the tools the web build needs; the browser only for the test.
# The fonts are the desktop's: their packages are read from the shared font list.
mapfile -t font_packages < <(sed -n 's/^[^"]*"[^"|]*|[^"|]*|\([^"|]*\)".*/\1/p' "$root/tools/fonts.cmake" | sort -u)
packages=(emscripten cmake make pkg-config dpkg-dev xz-utils tcl fonttools nlohmann-json3-dev vorbis-tools
  "${font_packages[@]}")
if [ "$mode" = test ]; then packages+=(chromium); fi
"$root/scripts/install-packages.sh" "${packages[@]}"

# emcc runs its own JavaScript tools under node and needs Debian's acorn, which a node from
# elsewhere does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# --- Libraries ------------------------------------------------------------------------------------
# Source package -> the upstream version the build is made for. The Debian revision may move
# (security updates); the upstream version may not.
sources=(
  "libsdl2 2.26.5"
  "libsdl2-image 2.6.3"
  "freetype 2.12.1"
  "libsdl2-ttf 2.20.1"
  "libsdl2-mixer 2.6.2"
  "sqlite3 3.40.1"
)

# Every switch of the libraries is in this function; its text is part of the cache key, so a
# changed switch rebuilds them.
build_libs() {
  local src="$1" prefix="$2" work="$3"
  # Built for size: a phone downloads them with the game (the first visit's budget is 2.5 MiB).
  local cm=(-DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix")
  one() { # name source-dir cmake-options...
    local name="$1" dir="$2"
    shift 2
    echo "== $name"
    emcmake cmake -S "$dir" -B "$work/$name" "${cm[@]}" "$@" >"$work/$name.log" 2>&1 ||
      { tail -30 "$work/$name.log"; return 1; }
    { cmake --build "$work/$name" -j "$jobs" && cmake --install "$work/$name"; } >>"$work/$name.log" 2>&1 ||
      { tail -30 "$work/$name.log"; return 1; }
  }
  one SDL2 "$src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
    -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF
  # Pictures: the SVG masters, and PNG and JPEG for what comes over the network (friends' pictures).
  one SDL2_image "$src/libsdl2-image" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  one freetype "$src/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  one SDL2_ttf "$src/libsdl2-ttf" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
  one SDL2_mixer "$src/libsdl2-mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_WAVE=ON

  # SQLite's Debian source has no amalgamation: make sqlite3.c with the native tools, then
  # compile that one file for the web. One thread, no extension loading (there is no dlopen), and
  # none of what the game never asks for (shared cache, progress callbacks, declared types, JSON).
  echo "== SQLite"
  local sq="$work/sqlite-native"
  mkdir -p "$sq"
  (cd "$sq" && "$src/sqlite3/configure" --disable-tcl && make sqlite3.c) >"$work/sqlite.log" 2>&1 ||
    { tail -30 "$work/sqlite.log"; return 1; }
  emcc -Os -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK \
    -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_JSON -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_MAX_EXPR_DEPTH=0 \
    -c "$sq/sqlite3.c" -o "$work/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$sq/sqlite3.h" "$sq/sqlite3ext.h" "$prefix/include/"

  # Header-only JSON, from Debian's package, so the web build never looks in /usr/include.
  mkdir -p "$prefix/include/nlohmann"
  cp -r /usr/include/nlohmann/. "$prefix/include/nlohmann/"
}

cache_root="${GRUBBLY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/grubbly-web}"
emcc_version="$(emcc --version 2>/dev/null | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')"
json_version="$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"
key_text="emcc $emcc_version json $json_version ${sources[*]} $(declare -f build_libs)"
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache_root/libs-$key"

fetch_sources() { # into $1/<source package>, Debian patches applied
  local dest="$1" apt="$1/apt"
  mkdir -p "$apt/lists/partial" "$apt/parts" "$apt/archives"
  # A source list and lists folder of our own: the machine's package configuration stays as it is.
  {
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main"
  } >"$apt/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache::Archives=$apt/archives" -o "APT::Sandbox::User=root")
  apt-get "${opts[@]}" update -qq
  local entry name version dir
  for entry in "${sources[@]}"; do
    read -r name version <<<"$entry"
    mkdir -p "$apt/dl/$name"
    (cd "$apt/dl/$name" && apt-get "${opts[@]}" source --download-only -qq "$name" >/dev/null)
    dir="$dest/$name"
    rm -rf "$dir"
    dpkg-source --no-check -x "$apt/dl/$name"/*.dsc "$dir" >/dev/null
    local got
    got="$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$dir/debian/changelog")"
    got="${got#*:}"
    case "$got" in
      "$version"|"$version"[-+~]*) echo "$name $got" ;;
      *) echo "web.sh: $name is $got in Debian now, the build is made for $version" >&2; return 1 ;;
    esac
  done
}

if [ ! -f "$prefix/.complete" ]; then
  echo "Building the web libraries into $prefix (once)"
  started=$(date +%s)
  work="$cache_root/work-$key"
  rm -rf "$work" "$prefix"
  mkdir -p "$work/src" "$prefix/include" "$prefix/lib"
  fetch_sources "$work/src"
  build_libs "$work/src" "$prefix" "$work"
  echo "$key_text" >"$prefix/.complete"
  rm -rf "$work"
  echo "Web libraries built in $(($(date +%s) - started)) s"
fi
if [ "$mode" = libs ]; then exit 0; fi

# --- The game ------------------------------------------------------------------------------------
build="$root/build/web"
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGRUBBLY_WEB_PREFIX="$prefix" >/dev/null
targets=(grubbly_site)
if [ "$mode" = test ]; then targets+=(grubbly_http_check grubbly_frame_check); fi
cmake --build "$build" --target "${targets[@]}" -j "$jobs"
site="$build/site"
if [ "$mode" = build ]; then exit 0; fi

# --- Serve or test -------------------------------------------------------------------------------
if [ "$mode" = test ]; then
  out="$build/test"
  rm -rf "$out"
  node "$root/tools/web/test.mjs" "$site" "$root/tools/web/first-burger.txt" "$out" "$build/checks"
  exit $?
fi
exec node "$root/tools/web/serve.mjs" "$site" "$port"
