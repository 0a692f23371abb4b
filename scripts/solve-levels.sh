#!/usr/bin/env bash
# Searches every level file in assets/levels for a win from scratch (the level file alone: no committed script is
# read) and prints how long each level and the whole set took. Each search is bounded by the solver's
# --max-trials (6,000 trials by default) and --shots (3 throws). Not part of the tests: it plays thousands of
# trials. Extra arguments go to ropeshot_solve; 4 trial processes unless --workers says otherwise. Exit code 1
# when some level found no win.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/solver-build.sh
cd assets
failed=0 start=$SECONDS
for level in levels/*.json; do
    level_start=$SECONDS
    if result=$(../build/release/tools/ropeshot_solve "${workers[@]}" "$@" --level "$level" 2>&1); then
        verdict=$(tail -n 1 <<<"$result")
    else
        failed=1
        verdict="NO WIN: $(tail -n 1 <<<"$result")"
    fi
    echo "$level: $((SECONDS - level_start)) s: $verdict"
done
echo "all levels: $((SECONDS - start)) s"
exit $failed
