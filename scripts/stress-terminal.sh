#!/usr/bin/env bash
# The terminal stress test at length: RUNS (default 200) runs of random keys and resizes at the
# searcher of each build given (default: build and build-asan), the terminal's modes, screen
# and the exit status checked after every end. ctest runs a few of them in every build.
# Usage: scripts/stress-terminal.sh [RUNS [SEED [BUILD...]]]
set -eu
cd "$(dirname "$0")/.."
runs=${1:-200}
seed=${2:-$RANDOM}
shift $(($# < 2 ? $# : 2))
builds=("$@")
((${#builds[@]})) || builds=(build build-asan)
status=0
for build in "${builds[@]}"; do
  build=$(realpath "$build")
  echo "== $build"
  tests/terminal_stress.sh "$build/tests/terminal_stress" "$build/veradyne" \
    "$build/veradyne-command" "$build/veradyne-import" "$build/kjv" "$runs" "$seed" || status=1
done
exit $status
