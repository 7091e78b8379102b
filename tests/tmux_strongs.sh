#!/usr/bin/env bash
# Strong's numbers in the searcher, on the King James text imported with them, in tmux at
# 80 x 25: search "<G0026> & <G4102>" within 3 verses, open the text window on the first match,
# CO1 12:31
# (the numbers hidden, the words of the searched ones marked), show them with N, list them
# with their definitions with L, and close everything back to the list.
# Usage: tmux_strongs.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_STRONGS_DIR
set -u

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
start_program_test strongs JOH.TXT STRONGS.LEX -- "$@"

open_searcher 25

wait_for "Select Books to Search" || exit 1
keys a Enter
wait_for "Enter the number of verses:" || exit 1
keys 3 Enter
wait_for "Search Criterion" || exit 1
type_text "<G0026> & <G4102>"
keys Enter
wait_for "35 Found" 60 || exit 1
wait_for "View Book"
before=$(screen)
# The first match, CO1 12:31, runs to CO1 13:2: "charity" (G26) in 13:1, "faith" (G4102) in
# 13:2.
keys t
wait_for "CO1 13:2" || exit 1
screen | grep -qF "<G" && fail "the numbers are shown at first"
wait_for "and though I have all faith" || exit 1
keys n
wait_for "charity <G0026>" || exit 1
keys n
wait_gone "charity <G0026>" || exit 1
keys l
wait_for "Strong's Numbers" || exit 1
wait_for "G0026 ag" || exit 1
wait_for "G4102 p" || exit 1
screen | grep -qF "persuasion" || fail "the lexicon window lacks the definition of G4102"
[[ -n ${VERADYNE_STRONGS_DUMP:-} ]] && screen >"$VERADYNE_STRONGS_DUMP"
keys Escape
wait_gone "Strong's Numbers" || exit 1
wait_for "and though I have all faith" || exit 1
keys Escape
wait_for "View Book" || exit 1
[[ "$(screen)" == "$before" ]] || fail "closing the windows did not give back the screen"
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
echo "Strong's numbers passed: hidden, shown with N, listed with L"
