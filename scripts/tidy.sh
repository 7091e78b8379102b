#!/usr/bin/env bash
# Runs clang-tidy with the checked-in .clang-tidy over every source file of a build's
# compile_commands.json, several at once, and fails on any finding. Without clang-tidy it says
# so and passes: the checks are a help where the tool is installed, not a requirement to build.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default: build)
# JOBS (default: the number of processors) is how many clang-tidy processes run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if ! command -v clang-tidy >/dev/null; then
  echo "clang-tidy is not installed: the static checks are skipped"
  exit 0
fi
database=$build/compile_commands.json
[ -f "$database" ] || { echo "no $database: configure the build first" >&2; exit 1; }

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
log=$build/clang-tidy.log
# CMake writes one "file": line per source.
files=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" | sort -u)
[ -n "$files" ] || { echo "no source files in $database" >&2; exit 1; }
status=0
# A GCC build's flags may hold warning options clang does not know (-Wno-restrict).
xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
  <<<"$files" >"$log" 2>&1 || status=$?

# clang-tidy counts what it suppressed on every file; only the findings are worth showing.
if [ "$status" -ne 0 ]; then
  grep -Ev '^[0-9]+ (warning|error)s? (and [0-9]+ (warning|error)s? )?(generated|treated as errors)\.$' \
    "$log" >&2 || true
  echo "clang-tidy found the above (full output in $log)" >&2
  exit 1
fi
echo "clang-tidy: no findings in $(wc -l <<<"$files") files"
