#!/usr/bin/env bash
# Builds the release game and starts it. Extra arguments go to the game (see `ropeshot --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake --preset release -DROPESHOT_BUILD_TESTS=OFF -DROPESHOT_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target ropeshot
exec build/release/app/ropeshot "$@"
