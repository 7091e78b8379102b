#!/usr/bin/env bash
# A new user's first start in the first size of most terminal windows, 80 x 24, with the first
# settings that ./run and the package write (veradyne-import --write-config --first-start):
# the book selection shows with every book marked, the first Enter searches, and the first V
# opens less at the highlighted verse. Every wait is bounded.
# Usage: tmux_first_start.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR
set -u

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
if ! command -v less >/dev/null; then
  echo "less is not installed; skipping"
  exit 77
fi
start_program_test first_start GEN.TXT -- "$@"
"$importer" --write-config --first-start "$work/veradyne.CFG" "$data/" ||
  fail "veradyne-import --write-config --first-start failed"

open_searcher 24

wait_for "Select Books to Search" || exit 1
wait_for "* Genesis"
if screen | grep -qF "press Esc to leave"; then fail "80 x 24: the too-small message shows"; fi
keys Enter
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Search Criterion" || exit 1
type_text "jesus & wept"
keys Enter
wait_for "3 Found" 60 || exit 1
wait_for "MAT 26:75"
keys v
# less shows the book from the verse's line: its mark and reference stand on the top row.
wait_for "MAT 26:75" 10
for ((i = 0; i < 50; i++)); do
  top=$(screen | head -1)
  [[ $top == *"MAT 26:75"* ]] && break
  sleep 0.1
done
[[ $top == *"MAT 26:75"* ]] || { fail "less does not open at the verse: $top"; show_screen; }
keys q
wait_for "3 Found" 10
keys Escape
wait_for "Select Books to Search"
keys Escape
for ((i = 0; i < 50; i++)); do
  [[ -s $work/status ]] && break
  sleep 0.1
done
[[ $(cat "$work/status" 2>/dev/null) == 0 ]] || fail "the program did not end with 0"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
