#!/usr/bin/env bash
# Builds the WebAssembly programs into build/web with Debian's emscripten:
# laundry-shop.html (+ .js, .wasm, .data: the page, the game, its packaged
# files; laundry-sounds.data, the icons, the manifest, the service worker, and
# .gz/.br copies beside them, see apps/web/package.mjs) and laundry-sim.js
# (the headless game, for node). scripts/serve-web.mjs serves it.
#
# Third-party sources come from their upstream servers; without network set
# LAUNDRY_OFFLINE_SOURCES to a folder holding the snapshots (SDL, SDL_mixer,
# zlib, imgui, recastnavigation tarballs), for example ../shared/third_party.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh web
out="$PWD/build/web"
mkdir -p "$out"

# emscripten's system cache is read-only; the SDL2 port is built into a copy.
if [ ! -f "$out/emcache/sysroot_install.stamp" ]; then
  rm -rf "$out/emcache.part"
  cp -a /usr/share/emscripten/cache "$out/emcache.part"
  rm -f "$out/emcache.part/cache.lock"
  mv "$out/emcache.part" "$out/emcache"
fi
sed -e "s|^FROZEN_CACHE = .*|FROZEN_CACHE = False|" /usr/share/emscripten/.emscripten > "$out/emscripten.config"
printf '\nCACHE = "%s"\n' "$out/emcache" >> "$out/emscripten.config"
export EM_CONFIG="$out/emscripten.config"
# emscripten's JS tools need Debian's node modules (node-acorn), which a node
# from elsewhere does not search by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

offline=(-DLAUNDRY_OFFLINE_SOURCES=)  # a setting of an earlier run does not stay
if [ -n "${LAUNDRY_OFFLINE_SOURCES:-}" ]; then
  sources="$(cd "$LAUNDRY_OFFLINE_SOURCES" && pwd)" || { echo "build-web: LAUNDRY_OFFLINE_SOURCES=$LAUNDRY_OFFLINE_SOURCES is not a folder" >&2; exit 1; }
  sdl="$sources/SDL-release-2.0.20.tar.gz"
  echo "d2a87002ecb600266f2ffd7b238a78922146e0cfe6a93f3482a57c0eb16970a4  $sdl" | sha256sum --quiet -c - >/dev/null 2>&1 ||
    { echo "build-web: $sdl is missing or not the expected snapshot" >&2; exit 1; }
  if [ ! -d "$out/sources/SDL-release-2.0.20" ]; then
    rm -rf "$out/sources.part" && mkdir -p "$out/sources.part" "$out/sources"
    tar -xzf "$sdl" -C "$out/sources.part"
    mv "$out/sources.part/SDL-release-2.0.20" "$out/sources/" && rmdir "$out/sources.part"
  fi
  export EMCC_LOCAL_PORTS="sdl2=$out/sources/SDL-release-2.0.20"
  offline=(-DLAUNDRY_OFFLINE_SOURCES="$sources")
fi

# node runs the table tool during the build (the toolchain's default emulator
# line carries an option today's node refuses).
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
  -DLAUNDRY_BUILD_TESTS=OFF -DLAUNDRY_BUILD_BENCH=OFF "${offline[@]}" >/dev/null
# emcc repeats its local-port notice on every compile: keep the log readable.
cmake --build "$out" -j "${LAUNDRY_JOBS:-$(nproc)}" 2>&1 |
  { grep --line-buffered -v "^ports:WARNING: \(using local ports\|not grabbing local port\)" || true; }
# The page's finishing touches: sounds' package, sizes, service worker, compressed copies.
node apps/web/package.mjs "$out"
