#!/usr/bin/env bash
# The text window shows the verses a match read, on the imported King James text in tmux at
# 80 x 25: "love & brother" within 2 verses, T on JO1 4:21 (complete in its own verse: JO1 5:1
# is not shown) and, Right, on JUD 1:1 (complete in JUD 1:2: both are shown). Every wait is
# bounded.
# Usage: tmux_match_verses.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR
set -u

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
start_program_test match-verses JO1.TXT -- "$@"

open_searcher 25

wait_for "Select Books to Search" || exit 1
keys a Enter
wait_for "Enter the number of verses:" || exit 1
keys 2 Enter
wait_for "Search Criterion" || exit 1
type_text "love & brother"
keys Enter
wait_for "32 Found" 60 || exit 1
wait_for "View Book"
# The last but one reference, JO1 4:21.
keys End Up
wait_for "JO1 4:21"
keys t
wait_for "who loveth God love his brother also." || exit 1
screen | grep -qF "Whosoever believeth" && fail "JO1 5:1, which the match did not read, is shown"
keys Right
wait_for "Mercy unto you" || exit 1
screen | grep -qF "Jude, the servant of Jesus Christ" || fail "JUD 1:1 is not shown"
keys Escape
wait_for "View Book" || exit 1
keys Escape
wait_for "Select Books to Search"
keys Escape
wait_for PROMPT 20
[[ "$(cat "$work/status" 2>/dev/null)" == 0 ]] || fail "exit code $(cat "$work/status" 2>/dev/null)"

if ((failures > 0)); then
  show_screen
  echo "$failures check(s) failed"
  exit 1
fi
echo "match verses passed: JO1 4:21 alone, JUD 1:1 and 1:2"
