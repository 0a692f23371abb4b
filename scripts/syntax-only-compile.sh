#!/usr/bin/env bash
# Compiler launcher of scripts/unity-check.sh: the compile with -fsyntax-only, then an empty object file in
# place of the real one.
out=""
prev=""
for a in "$@"; do
    [[ "$prev" == "-o" ]] && out="$a"
    prev="$a"
done
"$@" -fsyntax-only || exit
if [[ -n "$out" ]]; then : >"$out"; fi
