#!/usr/bin/env bash
# Configures and builds one tree: scripts/build.sh DIR [cmake options...] [-- TARGET...]
# Without targets it builds everything the configuration enables.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
options=()
while [[ $# -gt 0 && "$1" != "--" ]]; do options+=("$1"); shift; done
[[ $# -gt 0 ]] && shift
targets=()
for t in "$@"; do targets+=(--target "$t"); done
jobs=${QEL_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$root" -B "$root/$dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$root/$dir" -j "$jobs" "${targets[@]}"
