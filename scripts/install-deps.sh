#!/usr/bin/env bash
# Installs the Debian packages the client, its tools and its tests build against.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config python3
  libcurl4-openssl-dev nlohmann-json3-dev libsimdjson-dev libglm-dev libbullet-dev librecast-dev
  libsqlite3-dev libssl-dev libenet-dev libcpp-httplib-dev libcli11-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
