#!/usr/bin/env bash
# Searches every shipped level for a win from scratch (no committed script used), each search bounded by the
# solver's grid and --shots 3, and prints how long each level and the whole set took. Not part of the tests:
# it plays thousands of trials. Extra arguments go to ropeshot_solve (--workers 4, say). Exit code 1 when
# some level found no win.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target ropeshot_solve
cd assets
failed=0 start=$SECONDS
for level in levels/*.json; do
    level_start=$SECONDS
    if ! ../build/release/tools/ropeshot_solve --shots 3 "$@" --level "$level" >/dev/null; then
        failed=1
    fi
    echo "$level: $((SECONDS - level_start)) s"
done
echo "all levels: $((SECONDS - start)) s"
exit $failed
