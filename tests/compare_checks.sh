#!/usr/bin/env bash
# bench/compare.sh times no cell whose answers disagree: a peer that miscounts, a finder that
# ends with trouble, prints fewer references than it counts, other references through the
# index than reading every line, or fewer than the same work over verse records (an & that
# prints nothing) are each refused, and so is a ratio of a pinned column to a threaded one.
# Usage: tests/compare_checks.sh VERADYNE_FIND KJV_DIR
set -euo pipefail
find_tool=$1
kjv=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v rg >/dev/null || { echo "ripgrep is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fake() {
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$scratch/$1"
  chmod +x "$scratch/$1"
}
fake rg-miscounting 'if [[ " $* " == *" -c "* ]]; then rg "$@" | sed "1s/:\([0-9]*\)$/:1\1/"; else rg "$@"; fi'
fake find-in-trouble "$(printf "%q" "$find_tool") \"\$@\" || true; exit 2"
fake find-index-lies "if [[ \" \$* \" == *\" --no-index \"* ]]; then $(printf '%q' "$find_tool") \"\$@\"; else $(printf '%q' "$find_tool") \"\$@\" | tail -3; fi"
fake find-silent 'if [[ " $* " == *" --count "* ]]; then echo 0; fi; exit 1'
fake find-cut-short "if [[ \" \$* \" == *\" --count \"* ]]; then $(printf '%q' "$find_tool") \"\$@\"; else $(printf '%q' "$find_tool") \"\$@\" | head -5; fi"

failures=0
expect() {
  local name=$1 pattern=$2
  shift 2
  local out
  out=$(env CHECK_ONLY=1 SCALES=1 QUERIES="1:love" FIND_TOOL="$find_tool" BIBLE=none "$@" \
    "$here/../bench/compare.sh" "$scratch" "$kjv" 2>&1) || true
  if ! grep -q -- "$pattern" <<<"$out"; then
    echo "FAIL $name: expected '$pattern' in:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

expect "same answers" "love.* checked: 547 references"
expect "a peer that miscounts" "refused: grep .* lines, rg .*" RG="$scratch/rg-miscounting"
expect "a finder in trouble" "refused: finder exit 2" FIND_TOOL="$scratch/find-in-trouble"
expect "a finder cut short" "refused: finder printed 5 of 547" FIND_TOOL="$scratch/find-cut-short"
expect "an index that lies" "refused: the finder prints other references through the index" \
  FIND_TOOL="$scratch/find-index-lies"
expect "an & that prints nothing" "refused: finder 0, rg -U 22 verses" \
  FIND_TOOL="$scratch/find-silent" QUERIES="1:love & brother"
expect "an extended criterion" "love & !hate.* checked: 513 references" \
  QUERIES=$'1:-x love & !hate\t-P (?i)\\x1f(?![^\\x1f]*hate)[^\\x1f]*love'
expect "a pinned column over a threaded one" "refused: the ratio find/rg-j mixes" RATIOS="find/rg-j"
((failures == 0)) && echo "compare.sh refuses every disagreeing cell"
exit $((failures > 0))
