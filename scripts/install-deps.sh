#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Usage: scripts/install-deps.sh [build|test]
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libbullet-dev libsdl2-dev libsdl2-ttf-dev libepoxy-dev libsqlite3-dev nlohmann-json3-dev libglm-dev
    libsdl2-mixer-dev libsdl2-mixer-2.0-0 libstb-dev libfmt-dev libspdlog-dev libcli11-dev fonts-dejavu-core
)
if [[ "${1:-build}" == test ]]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing missing Debian packages: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
