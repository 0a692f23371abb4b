#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Usage: scripts/install-deps.sh [build|test|package|web|memcheck]
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config lld
    libbullet-dev libsdl2-dev libsdl2-ttf-dev libepoxy-dev libsqlite3-dev nlohmann-json3-dev libglm-dev
    libsdl2-mixer-dev libsdl2-mixer-2.0-0 libstb-dev libfmt-dev libspdlog-dev libcli11-dev fonts-dejavu-core
)
# The browser build: emscripten, the Debian source packages' tools (scripts/web.sh), GoogleTest's sources for
# the wasm suites, fonttools to cut the fonts down, vorbis-tools to encode the sounds, Chromium and Node.js for
# the browser tests.
web_packages=(emscripten dpkg-dev tcl make xz-utils googletest fonttools vorbis-tools chromium nodejs npm)
case "${1:-build}" in
    build) ;;
    # The package check (scripts/package.sh): dpkg-shlibdeps and file for CPack, the menu entry's and the
    # metainfo's validators; and the browser build, which scripts/test.sh runs too.
    test) packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri
                     dpkg-dev file desktop-file-utils appstream "${web_packages[@]}") ;;
    # lintian for the package check, left out of the test set for the many Perl packages it brings.
    package) packages+=(dpkg-dev file desktop-file-utils appstream lintian) ;;
    web) packages+=("${web_packages[@]}") ;;
    # scripts/memcheck-levels.sh, by hand.
    memcheck) packages+=(valgrind python3) ;;
    *) echo "usage: scripts/install-deps.sh [build|test|package|web|memcheck]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    # Node.js from other sources brings its own npm, which Debian's npm package conflicts with.
    if [[ "$p" == npm ]] && command -v npm >/dev/null; then
        continue
    fi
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
