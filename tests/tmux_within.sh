#!/usr/bin/env bash
# A search inside the results in tmux at 80 x 25, on the imported King James text: love, then
# I and brother inside its 547 verses, Backspace back to them, X and =brother inside them, Esc to
# the book selection, where Backspace shows the last list; the finder's answer to the same.
# Every wait is bounded.
# Usage: tmux_within.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR VERADYNE_FIND
set -u

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
finder=${5:?usage: tmux_within.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR VERADYNE_FIND}
start_program_test within GEN.TXT -- "$1" "$2" "$3" "$4"
kjv=$4

# The references listed in the results window, top to bottom.
listed() { screen | grep -oE '[A-Z0-9]{3} [0-9]+:[0-9]+' | head -"$1" | tr '\n' ' '; }

both=$("$finder" -d "$kjv/" love | "$finder" -d "$kjv/" --within - brother)
first=$(head -3 <<<"$both" | tr '\n' ' ')
count=$(wc -l <<<"$both")

open_searcher 25
wait_for "Select Books to Search" || exit 1
keys a Enter
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Search Criterion" || exit 1
keys Home C-q y
type_text love
keys Enter
wait_for "547 Found" 60 || exit 1
top=$(listed 3)

keys i
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Search Criterion" || exit 1
keys Home C-q y
type_text brother
keys Enter
wait_for "$count Found" 60 || exit 1
[[ $(listed 3) == "$first" ]] || fail "inside the list: $(listed 3), the finder: $first"

keys BSpace
wait_for "547 Found" || exit 1
[[ $(listed 3) == "$top" ]] || fail "Backspace shows $(listed 3), not $top"

keys x
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Extended Search Criterion" || exit 1
keys Home C-q y
type_text '=brother'
keys Enter
whole=$("$finder" -d "$kjv/" love | "$finder" -d "$kjv/" --within - -x '=brother' | wc -l)
wait_for "$whole Found" 60 || exit 1
# Nothing inside the list: None Found, then the list again.
keys i
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Search Criterion" || exit 1
keys Home C-q y
type_text zebra
keys Enter
wait_for "None Found" 60 || exit 1
keys Escape
wait_for "$whole Found" || exit 1
keys Escape
wait_for "Select Books to Search" || exit 1
keys BSpace
wait_for "$whole Found" || exit 1
keys Escape
wait_for "Select Books to Search" || exit 1
keys Escape
wait_for PROMPT 20
[[ "$(cat "$work/status" 2>/dev/null)" == 0 ]] || fail "exit code $(cat "$work/status" 2>/dev/null)"

if ((failures > 0)); then
  show_screen
  echo "$failures check(s) failed"
  exit 1
fi
echo "within passed: love, brother inside it ($count), Backspace, =brother inside it ($whole)"
