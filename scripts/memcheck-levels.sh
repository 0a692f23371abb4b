#!/usr/bin/env bash
# Plays every level's committed winning script headless under Valgrind's memcheck and fails on a read of
# uninitialised memory or an invalid access. Such a read makes a run depend on what the memory held before,
# so a level plays one way in a fresh process and another in a process that ran other things first (the
# joint feedback once read stack garbage this way). Minutes per level: run by hand, not in CI.
# Usage: scripts/memcheck-levels.sh [EXECUTABLE]   (default build/debug/app/ropeshot)
#        JOBS=N runs at a time (default 4); LEVELS="07 10" plays only those levels.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(realpath "${1:-build/debug/app/ropeshot}")
jobs=${JOBS:-4}
command -v valgrind >/dev/null || { echo "valgrind is not installed: scripts/install-deps.sh memcheck" >&2; exit 2; }
[[ -x "$exe" ]] || { echo "$exe: no such executable (build it first: cmake --build --preset debug)" >&2; exit 2; }
out=$(mktemp -d "${TMPDIR:-/tmp}/ropeshot-memcheck-$$-XXXX")
trap 'rm -rf "$out"' EXIT

# One level: its script's last drag plus 8 s, as the determinism tests play it. Prints one line.
play() {
    local script=$1 name level seconds status
    name=$(basename "$script" .script.json)
    level=$(realpath "assets/levels/$name.json")
    seconds=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["events"][-1]["t"] + 8)' "$script")
    status=0
    valgrind --error-exitcode=99 --track-origins=yes --errors-for-leak-kinds=none --log-file="$out/$name.log" \
        "$exe" --headless --seed 1 --data-dir "$out/$name" --level "$level" --script "$script" \
        --seconds "$seconds" --report "$out/$name.json" >"$out/$name.out" 2>&1 || status=$?
    if ((status == 99)); then
        echo "$name: memcheck errors"
        grep -E '^==[0-9]+== (Conditional|Use of|Invalid|Syscall)' -A 6 "$out/$name.log" | head -40
        return 1
    elif ((status != 0)); then
        echo "$name: the run exited with $status"
        tail -n 5 "$out/$name.out"
        return 1
    elif ! python3 -c 'import json, sys; sys.exit(not any(e.get("state") == "Complete" for e in json.load(open(sys.argv[1]))["events"]))' "$out/$name.json"; then
        echo "$name: clean, but its script did not win it"
        return 1
    fi
    echo "$name: clean, won"
}
export -f play
export exe out

scripts=()
if [[ -n "${LEVELS:-}" ]]; then
    for n in $LEVELS; do scripts+=("tests/e2e/levels/level-$n.script.json"); done
else
    scripts=(tests/e2e/levels/level-*.script.json)
fi
if printf '%s\n' "${scripts[@]}" | xargs -P "$jobs" -I{} bash -c 'play "$1"' _ {}; then
    echo "every level clean under memcheck"
else
    echo "memcheck found faults (above)" >&2
    exit 1
fi
