#!/usr/bin/env bash
# Builds everything and runs every test: the whole suite and the asset check in one build with the address and
# undefined-behaviour sanitizers and asserts on (preset asan), then the release build of the game, the tools
# and the benchmarks, each benchmark run once (they must build and run; their figures are read by hand, never
# asserted), and the Debian package made from it and its game run installed (scripts/package.sh). Ends with
# the processor time (user+sys) of each stage. Then the browser build: its libraries from Debian's source
# packages, the game, the engine's core and store suites under node and the browser tests in headless
# Chromium (scripts/web.sh test).
# ROPESHOT_SKIP_ASAN=1 runs the suite in the debug build instead, which builds faster while iterating.
# ROPESHOT_SKIP_WEB=1 leaves the browser build out, while iterating on native code.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# Processor time of this shell and of every process it waited for, in clock ticks (/proc/PID/stat fields
# 14 to 17: utime, stime, cutime, cstime).
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() {
    local stat fields
    stat=$(</proc/$$/stat)
    read -ra fields <<<"${stat##*) }"
    echo $((fields[11] + fields[12] + fields[13] + fields[14]))
}
stage_names=() stage_ticks=() stage_seconds=()
stage_start_ticks=$(cpu_ticks) stage_start_seconds=$SECONDS
stage_done() {
    local now
    now=$(cpu_ticks)
    stage_names+=("$1") stage_ticks+=($((now - stage_start_ticks))) stage_seconds+=($((SECONDS - stage_start_seconds)))
    stage_start_ticks=$now stage_start_seconds=$SECONDS
}
print_times() {
    local i total_ticks=0 total_seconds=0
    echo
    echo "Processor time (user+sys) and wall time per stage, on $jobs processors:"
    for i in "${!stage_names[@]}"; do
        printf '  %-18s %6s min  %6ss wall\n' "${stage_names[i]}" \
            "$(bc_div "${stage_ticks[i]}" $((ticks_per_second * 60)))" "${stage_seconds[i]}"
        total_ticks=$((total_ticks + stage_ticks[i])) total_seconds=$((total_seconds + stage_seconds[i]))
    done
    printf '  %-18s %6s min  %6ss wall\n' total "$(bc_div $total_ticks $((ticks_per_second * 60)))" $total_seconds
}
# a / b to one decimal place, in integers (no bc on a bare machine).
bc_div() {
    local tenths=$(((10 * $1 + $2 / 2) / $2))
    echo "$((tenths / 10)).$((tenths % 10))"
}
trap print_times EXIT

scripts/install-deps.sh test
stage_done "packages"

suite=asan
if [[ "${ROPESHOT_SKIP_ASAN:-0}" == 1 ]]; then
    suite=debug
fi
cmake --preset "$suite" >/dev/null
cmake --build --preset "$suite" -j "$jobs"
stage_done "$suite build"
ctest --preset "$suite" -j "$jobs"
build/$suite/app/ropeshot --check-assets
stage_done "$suite suite"

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
stage_done "release build"
for b in build/release/bench/bench_*; do
    echo "smoke run of $(basename "$b")"
    "$b" --benchmark_min_time=0.01 >/dev/null
done
stage_done "benchmark runs"
scripts/package.sh build/release
stage_done "package check"

if [[ "${ROPESHOT_SKIP_WEB:-0}" != 1 ]]; then
    ROPESHOT_JOBS=$jobs scripts/web.sh test
    stage_done "browser build"
fi
