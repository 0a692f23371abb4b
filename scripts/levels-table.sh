#!/usr/bin/env bash
# Regenerates docs/levels.md, the difficulty table of the shipped levels: for each level the share of a fixed
# grid of single drags that wins it, the throws of its committed winning script (which must still win) and
# its ropes, rope links and bodies. Builds the release solver first. Extra arguments go to ropeshot_solve
# (--workers 4, say).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target ropeshot_solve
cd assets
../build/release/tools/ropeshot_solve --table ../docs/levels.md --scripts ../tests/e2e/levels \
    --settle 10 --angles 0:350:10 --lengths 1:3:1 "$@" --level $(ls levels/*.json)
