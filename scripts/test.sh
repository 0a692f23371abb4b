#!/usr/bin/env bash
# Builds everything and runs every test: the debug suite and the asset check, a run of each benchmark (they
# must build and run; their figures are read by hand, never asserted), the Debian package made and its game
# run installed (scripts/package.sh), then the sanitizer suite.
# Set ROPESHOT_SKIP_ASAN=1 to skip the sanitizer pass while iterating locally.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
build/debug/app/ropeshot --check-assets

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
for b in build/release/bench/bench_*; do
    echo "smoke run of $(basename "$b")"
    "$b" --benchmark_min_time=0.01 >/dev/null
done
scripts/package.sh build/release

if [[ "${ROPESHOT_SKIP_ASAN:-0}" != 1 ]]; then
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j "$jobs"
    ctest --preset asan -j "$jobs"
fi
