#!/usr/bin/env bash
# Regenerates docs/levels.md, the difficulty table of the game's levels in the game's order: for each level
# the shares of a fixed grid of single drags that win it and that lose a hostage, the throws of its committed
# winning script (which must still win), the aim window of each of those throws and the level's aim bits (the
# difficulty curve), the soft-locks among all the throws played (throws that free a hostage and leave the level
# undecided after 10 s; exit code 1 when there is any, the table is written all the same) and its ropes, rope
# links and bodies. The grid holds the launch directions a throw can reach a rope with (0 to 180 degrees: the
# thrower stands on the floor) every 2 degrees, and drag lengths 0.5 to 3 units every 0.25: 1,001 drags a level.
# Every figure also goes to docs/levels.json, from which `--only LEVEL...` keeps the rows of the levels it does not
# measure again (levels/level-19.json ..., as the game's list names them). Builds the release solver first. Extra
# arguments go to ropeshot_solve; 4 trial processes unless --workers says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/solver-build.sh
cd assets
mapfile -t levels < <(python3 -c '
import json
scene = json.load(open("scenes/game.json"))
def find(node):
    if isinstance(node, dict):
        if isinstance(node.get("levels"), list):
            return [entry["template"] for entry in node["levels"]]
        node = list(node.values())
    if isinstance(node, list):
        for child in node:
            found = find(child)
            if found:
                return found
    return None
print("\n".join(find(scene) or []))')
if [[ ${#levels[@]} == 0 ]]; then
    echo "assets/scenes/game.json: no levels list" >&2
    exit 1
fi
../build/release/tools/ropeshot_solve --table ../docs/levels.md --scripts ../tests/e2e/levels \
    --settle 10 --angles 0:180:2 --lengths 0.5:3:0.25 "${workers[@]}" "$@" --level "${levels[@]}"
