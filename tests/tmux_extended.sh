#!/usr/bin/env bash
# The extended criterion on the imported King James text in tmux at 80 x 25: X in the book
# selection, the verse count, the extended criterion window (a malformed criterion answered in
# it, then "love of money"), the results (TI1 6:10), T with the phrase marked as a whole; the
# plain criterion dialog as it was; the criterion remembered in veradyne.extended for the next
# run; faith NEAR/2 hope, T marking both words and no other. Every wait is bounded.
# Usage: tmux_extended.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR
set -u

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
start_program_test extended TI1.TXT -- "$@"

open_searcher 25
wait_for "Select Books to Search" || exit 1
keys a x
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Extended Search Criterion" || exit 1
screen | grep -qF "Terms: love anywhere, =love the whole word" || fail "no help line of the terms"
screen | grep -qF "[F2] Case: ignored" || fail "the case toggle is not shown"
type_text "love of money"
keys Enter
wait_for "put & or | between love and of, at column 6" || exit 1
keys Home C-q y
type_text '"love of money"'
keys Enter
wait_for "1 Found" 60 || exit 1
screen | grep -qF "TI1 6:10" || fail "TI1 6:10 is not the reference found"
keys t
wait_for "For the love of money is the root of all evil" || exit 1
# The phrase in the colours of the words found, the text around it in those of the verse.
line=$(tmux_ capture-pane -e -p -t session | grep -F "root of all evil" | head -1)
marked=$(sed 's/\(\x1b\[[0-9;]*m\)\{1,\}/|/g' <<<"$line")
[[ $marked == *"For the |love of money|"* ]] ||
  fail "the phrase is not marked as a whole: $(cat -v <<<"$line")"
keys Escape
wait_for "View Book" || exit 1
keys Escape
wait_for "Select Books to Search" || exit 1

# The plain criterion dialog is as it was.
keys Enter
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Search Criterion" || exit 1
screen | grep -qF "Use up to 74 letters." || fail "the plain criterion dialog changed"
screen | grep -qF "Extended" && fail "the plain criterion dialog names the extended language"
keys Escape
wait_for "None Found" || exit 1
keys q
wait_for "Select Books to Search" || exit 1
keys Escape
wait_for PROMPT 20
[[ "$(cat "$work/status" 2>/dev/null)" == 0 ]] || fail "exit code $(cat "$work/status" 2>/dev/null)"
[[ "$(head -1 "$work/veradyne.extended" 2>/dev/null | tr -d '\r')" == '"love of money"' ]] ||
  fail "veradyne.extended holds: $(cat -v "$work/veradyne.extended" 2>/dev/null)"
[[ $(stat -c %s "$work/veradyne.CFG") == 834 ]] || fail "the settings record is not 834 bytes"

# The next run offers the criterion remembered.
tmux_ kill-session -t session
open_searcher 25
wait_for "Select Books to Search" || exit 1
keys x
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Extended Search Criterion" || exit 1
screen | grep -qF '"love of money"' || fail "the remembered criterion is not offered"
# Esc gives no criterion: as in the plain dialog, the results show that nothing was found.
keys Escape
wait_for "None Found" || exit 1
keys q
wait_for "Select Books to Search" || exit 1

# Two words near each other: T marks both, and not the words between or the other verses'.
keys x
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Extended Search Criterion" || exit 1
keys Home C-q y
type_text 'faith NEAR/2 hope'
keys Enter
wait_for "2 Found" 60 || exit 1
keys t
wait_for "And now abideth faith, hope, charity" || exit 1
line=$(tmux_ capture-pane -e -p -t session | grep -F "charity, these" | head -1)
marked=$(sed 's/\(\x1b\[[0-9;]*m\)\{1,\}/|/g' <<<"$line")
[[ $marked == *"abideth |faith|, |hope|, charity"* ]] ||
  fail "faith and hope are not marked alone: $(cat -v <<<"$line")"
keys Escape
wait_for "View Book" || exit 1
keys Escape
wait_for "Select Books to Search" || exit 1
keys Escape
wait_for PROMPT 20

if ((failures > 0)); then
  show_screen
  echo "$failures check(s) failed"
  exit 1
fi
echo "extended passed: X, the window, \"love of money\" in TI1 6:10 marked as a whole, remembered," \
  "faith NEAR/2 hope marked"
