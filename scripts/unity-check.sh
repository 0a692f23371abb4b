#!/usr/bin/env bash
# Checks that the asan and release trees' unity builds cannot break on a name that two files of one target
# both give internal linkage, whichever files later additions put into one batch: each target's sources are
# compiled as one unit, syntax and templates only (no code, so a few minutes on 4 processors), into
# build/unity-check. Prints the clashes and exits 1 when there are any.
# Usage: scripts/unity-check.sh [JOBS]    (default 4)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-4}
build=build/unity-check
launcher=$PWD/scripts/syntax-only-compile.sh

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_C_COMPILER_LAUNCHER="$launcher" \
    -DROPESHOT_BUILD_TESTS=ON -DROPESHOT_BUILD_BENCH=ON >/dev/null
mapfile -t objects < <(ninja -C "$build" -t targets all | grep -o '^[^:]*\.o')
log=$build/unity-check.log
# Links that objects wait for (the game, for the end-to-end tests) fail on the empty objects: only failed
# compiles count.
ninja -C "$build" -k 0 -j "$jobs" "${objects[@]}" >"$log" 2>&1 || true
if ! grep -q '^FAILED: .*\.o *$' "$log"; then
    echo "unity check: no clashes"
    exit 0
fi
grep -E '^[^ ]+:[0-9]+:[0-9]+: error:' "$log" | sed "s|$PWD/||" | sort -u
echo "unity check: the names above clash within a target (the whole log: $log)" >&2
exit 1
