#!/usr/bin/env bash
# The browser build. Debian's emscripten ships no SDL2, FreeType, Bullet or SQLite for wasm, so their Debian
# source packages are fetched (through apt-get with a source list and state folders of our own; the
# system's apt configuration is left alone) and built once into build/web-deps/. The game then builds into
# build/web/site/: the page, its script, the wasm module and the data package.
#
# Usage: scripts/web.sh [build]       the libraries (when missing), then the game into build/web/site
#        scripts/web.sh deps          only the libraries, fetched and built once into build/web-deps/prefix
#        scripts/web.sh test          build, then the engine's core and store suites under node and the
#                                     browser tests in headless Chromium (web/test/browser.test.mjs)
#        scripts/web.sh measure       build, then print the download size, the time to the first frame and
#                                     the frame time of level 12 in headless Chromium
#        scripts/web.sh serve [PORT [HOST]]  serve build/web/site (default 127.0.0.1:8080)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh web
jobs=${ROPESHOT_JOBS:-$(nproc)}

# emcc's JS optimiser loads acorn from Debian's node-acorn, which node does not find by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

deps=$root/build/web-deps
sources=$deps/src
prefix=$deps/prefix
source_packages=(libsdl2 libsdl2-ttf libsdl2-mixer freetype zlib bullet sqlite3 fmtlib)

# apt-get with its own source list (deb-src of the system's Debian mirror, main suite) and state folders.
apt_private() {
    local etc=$deps/apt/etc
    mkdir -p "$etc/sources.list.d" "$etc/preferences.d" "$deps/apt/state/lists/partial" \
        "$deps/apt/cache/archives/partial"
    if [[ ! -s $etc/sources.list ]]; then
        local codename mirror
        codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
        mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
            awk -v suite="$codename" '$2 == suite { print $1; exit }')
        if [[ -z $mirror ]]; then
            echo "web.sh: no Debian mirror for $codename among apt's sources" >&2
            exit 1
        fi
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $codename main" \
            >"$etc/sources.list"
    fi
    apt-get -q \
        -o Dir::Etc::SourceList="$etc/sources.list" -o Dir::Etc::SourceParts="$etc/sources.list.d" \
        -o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts="$etc/preferences.d" \
        -o Dir::State="$deps/apt/state" -o Dir::State::status=/var/lib/dpkg/status \
        -o Dir::Cache="$deps/apt/cache" -o APT::Sandbox::User="$(id -un)" "$@"
}

fetch_sources() {
    if [[ -f $sources/fetched ]]; then
        return
    fi
    echo "web.sh: fetching the Debian source packages: ${source_packages[*]}"
    rm -rf "$sources"
    mkdir -p "$sources"
    apt_private update >/dev/null
    (cd "$sources" && apt_private source --download-only "${source_packages[@]}" >/dev/null)
    for dsc in "$sources"/*.dsc; do
        (cd "$sources" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
    done
    # SQLite's amalgamation is generated from its sources with the native tclsh.
    local sqlite_dir
    sqlite_dir=$(echo "$sources"/sqlite3-*/)
    mkdir -p "$sources/sqlite-amalgamation"
    make -s -C "$sources/sqlite-amalgamation" -f "$sqlite_dir/main.mk" TOP="$sqlite_dir" \
        BCC="cc -O1" TCC="cc -O1" AR="ar cr" RANLIB=ranlib NAWK=awk -j "$jobs" sqlite3.c >/dev/null
    (cd "$sources" && ls ./*.dsc) >"$sources/fetched"
}

# The libraries are optimised for size, as the game is: the download is what a phone waits for (and -Os
# compiles in half the processor time of CMake's Release, -O3).
deps_build_type=MinSizeRel

# What the library cache was built from: a change to any of it rebuilds the cache.
deps_stamp() {
    emcc --version | sed -n 1p
    echo "$deps_build_type"
    sha256sum web/deps/CMakeLists.txt | cut -d' ' -f1
    if [[ -f $sources/fetched ]]; then
        cat "$sources/fetched"
    fi
}

build_deps() {
    if [[ -f $prefix/stamp && "$(cat "$prefix/stamp")" == "$(deps_stamp)" ]]; then
        return
    fi
    fetch_sources
    local stamp
    stamp=$(deps_stamp)
    echo "web.sh: building the libraries with emscripten into $prefix"
    rm -rf "$deps/build" "$prefix"
    emcmake cmake -G Ninja -S web/deps -B "$deps/build" -DCMAKE_BUILD_TYPE="$deps_build_type" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DROPESHOT_DEPS_SOURCES="$sources" >/dev/null
    cmake --build "$deps/build" -j "$jobs"
    cmake --install "$deps/build" >/dev/null
    echo "$stamp" >"$prefix/stamp"
}

build_site() {
    build_deps
    # The preset "web" (CMakePresets.json): emscripten's toolchain, optimised for size (the download is what a
    # phone waits for), into build/web.
    cmake --preset web >/dev/null
    cmake --build --preset web -j "$jobs"
}

# The pinned browser driver (web/test/package-lock.json), installed when the lock file is newer.
install_driver() {
    if [[ ! -f web/test/node_modules/.package-lock.json ||
          web/test/package-lock.json -nt web/test/node_modules/.package-lock.json ]]; then
        (cd web/test && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    fi
}

test_site() {
    build_site
    ctest --preset web -j "$jobs"
    install_driver
    node --test web/test/browser.test.mjs
}

command=${1:-build}
case "$command" in
    build) build_site ;;
    deps) build_deps ;;
    test) test_site ;;
    measure) build_site && install_driver && node web/test/measure.mjs ;;
    serve) exec node web/serve.mjs build/web/site "${2:-8080}" "${3:-127.0.0.1}" ;;
    *) echo "usage: scripts/web.sh [build|deps|test|measure|serve [PORT [HOST]]]" >&2; exit 2 ;;
esac
