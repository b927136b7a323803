#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Idempotent: it asks apt only
# for what is missing, so a second run does nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libpng-dev libjpeg62-turbo-dev
  libssl-dev libpugixml-dev libcpp-httplib-dev libgif-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev libmcrypt-dev nginx apache2-utils
  python3 iproute2 util-linux clang libclang-rt-14-dev lld
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
