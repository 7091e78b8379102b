#!/usr/bin/env bash
# The added keys on the imported King James text in tmux at 80 x 25: the help window (F1),
# the Old Testament (O), a group (G: the Gospels), going to a book (/), a search of the group
# for "love", the bars per book (B) and Enter on John, a list saved with S and loaded back with
# L (T shows its text), and a reference looked up with R. Every wait is bounded.
# Usage: tmux_refs.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR
set -u

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
start_program_test refs JOH.TXT -- "$@"

open_searcher 25

wait_for "Select Books to Search" || exit 1
keys n
before=$(screen)
keys F1
wait_for "All Keys" || exit 1
for key in "Load a saved list" "Look up a reference" "Groups of books" "Go to book"; do
  screen | grep -qF "$key" || fail "the help window does not list \"$key\""
done
[[ -n ${VERADYNE_HELP_DUMP:-} ]] && screen >"$VERADYNE_HELP_DUMP"
keys Escape
wait_gone "All Keys" || exit 1
[[ "$(screen)" == "$before" ]] || fail "closing the help window did not give back the screen"

# O marks the 39 books of the Old Testament: Genesis is marked, and Matthew is not.
keys o
wait_for "* Genesis" || exit 1
keys / && wait_for "Go to book:" && type_text "Matthew" && keys Enter
wait_gone "Go to book:" || exit 1
screen | grep -qF "* Malachi" || fail "O did not mark Malachi"
screen | grep -qF "* Matthew" && fail "O marked Matthew"
keys n

# G, the ninth group: the Gospels.
keys g
wait_for "Groups of Books" || exit 1
for ((i = 0; i < 8; i++)); do keys Down; done
keys Enter
wait_gone "Groups of Books" || exit 1
wait_for "* John" || exit 1
screen | grep -qF "* Acts" && fail "the Gospels marked Acts"
keys Enter
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Search Criterion" || exit 1
type_text "love"
keys Enter
wait_for "75 Found" 60 || exit 1
wait_for "View Book"

# B: four books, John the longest bar; Enter on John moves the list to JOH 3:16.
before=$(screen)
keys b
wait_for "75 Found in 4 Books" || exit 1
screen | grep -qE "JOH █+ +39" || fail "the bar of John is not there"
keys Escape
wait_gone "Found in 4 Books" || exit 1
[[ "$(screen)" == "$before" ]] || fail "Esc in the bars did not give back the screen"
keys b
wait_for "75 Found in 4 Books" || exit 1
keys Down Down Down Enter
wait_gone "Found in 4 Books" || exit 1
wait_for "JOH 3:16" || exit 1

# S saves the list; L in the book selection reads it back, and T shows its text.
keys s
wait_for "Write to File" || exit 1
type_text "$work/love.txt"
keys Enter
wait_gone "Write to File" || exit 1
keys Escape
wait_for "Select Books to Search" || exit 1
keys l
wait_for "Read a Saved List" || exit 1
type_text "$work/love.txt"
keys Enter
wait_for "75 Found" || exit 1
keys t
wait_for "in whom I am well pleased" || exit 1
keys Escape
wait_gone "in whom I am well pleased" || exit 1

# R in the results and in the book selection: the verses of a reference.
keys r
wait_for "Look Up a Reference" || exit 1
type_text "Jn 11:35"
keys Enter
wait_for "Jesus wept." || exit 1
keys Escape
wait_gone "Jesus wept." || exit 1
keys Escape
wait_for "Select Books to Search" || exit 1
keys r
wait_for "Look Up a Reference" || exit 1
type_text "Ps 23"
keys Enter
wait_for "The LORD is my shepherd" || exit 1
# The six verses are one passage: End scrolls to the last.
keys End
wait_for "PSA 23:6" || exit 1
keys Escape
wait_gone "PSA 23:6" || exit 1
keys Escape
wait_for PROMPT 20

saved=$(tr -d '\r' <"$work/LOVE.TXT" 2>/dev/null | wc -l)
[[ $saved == 75 ]] || fail "the saved list has $saved lines, not 75"
[[ "$(cat "$work/status" 2>/dev/null)" == 0 ]] || fail "exit code $(cat "$work/status" 2>/dev/null)"

if ((failures > 0)); then
  show_screen
  echo "$failures check(s) failed"
  exit 1
fi
echo "refs passed: help, O, G, /, B, S then L, T and R on the King James text"
