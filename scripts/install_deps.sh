#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with; with the
# argument "web" also those of the WebAssembly build and its browser tests.
# Idempotent: does nothing when every package is already installed.
set -euo pipefail
packages=(
  build-essential clang libclang-rt-14-dev cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libgl-dev libegl-dev libgl1-mesa-dri mesa-utils
  libimgui-dev librecast-dev libprotozero-dev nlohmann-json3-dev libfmt-dev
  zlib1g-dev libstb-dev fonts-dejavu-core protobuf-compiler
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
)
if [ "${1:-}" = web ]; then packages+=(emscripten chromium nodejs); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "install_deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
