#!/usr/bin/env bash
# Searches every shipped level for a win from scratch (no committed script used) and prints how long each level
# and the whole set took. Each search is bounded by the solver's grid with --shots 3: a few thousand trials at
# most. Not part of the tests: it plays thousands of trials. Extra arguments go to ropeshot_solve; 4 trial
# processes unless --workers says otherwise. Exit code 1 when some level found no win.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/solver-build.sh
cd assets
failed=0 start=$SECONDS
for level in levels/*.json; do
    level_start=$SECONDS
    if result=$(../build/release/tools/ropeshot_solve --shots 3 "${workers[@]}" "$@" --level "$level" 2>&1); then
        verdict=$(tail -n 1 <<<"$result")
    else
        failed=1
        verdict="NO WIN: $(tail -n 1 <<<"$result")"
    fi
    echo "$level: $((SECONDS - level_start)) s: $verdict"
done
echo "all levels: $((SECONDS - start)) s"
exit $failed
