#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test (--fuzz: also what the fuzz
# targets need). Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev
  libtweeny-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  fonts-comfortaa fonts-dejavu-core
  sox ffmpeg xvfb xauth imagemagick
  desktop-file-utils appstream
)

# The fuzz targets (bash scripts/fuzz.sh) build with clang and its libFuzzer; nothing else needs them.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
