# Sourced by the scripts that run the level solver: builds the release solver and sets `workers` to the
# default of 4 trial processes unless the script's arguments give --workers themselves.
cmake --preset release >/dev/null
cmake --build --preset release -j 3 --target ropeshot_solve
workers=(--workers 4)
for arg in "$@"; do
    if [[ "$arg" == --workers* ]]; then workers=(); fi
done
