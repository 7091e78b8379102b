#!/usr/bin/env bash
# The topic key of the book selection on the imported King James text in tmux at 80 x 25, the
# topics beside it: S lists the topics, the name typed is completed (FAITH), Enter browses its
# verses, T shows one, B counts them by book, S saves them, and Esc returns each time to the
# page it left; X then searches inside topics. Every wait is bounded.
# Usage: tmux_topics.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR (its folder holding
# TOPICS.DAT)
set -u

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
start_program_test topics JOH.TXT ../TOPICS.DAT -- "$@"

open_searcher 25

wait_for "Select Books to Search" || exit 1
selection=$(screen)
keys F1
wait_for "All Keys" || exit 1
screen | grep -qF "A topic's verses" || fail "the help window does not list the topic key"
keys Escape
wait_gone "All Keys" || exit 1

# Esc in the topics leaves the book selection as it was.
keys s
wait_for "Topics" || exit 1
wait_for "AARON" || exit 1
keys Escape
wait_gone "AARON" || exit 1
[[ "$(screen)" == "$selection" ]] || fail "Esc in the topics did not give back the page"

# The name is completed as it is typed; a letter that begins no name is not taken.
keys s
wait_for "AARON" || exit 1
type_text "faiq"
wait_for "Topic: fai" || exit 1
screen | grep -qF "Topic: faiq" && fail "a letter that begins no name was taken"
type_text "th"
wait_for "Topic: faith" || exit 1
keys Enter
# FAITH's 1,812 references name 1,485 verses, each listed once.
wait_for "1485 Found" 30 || exit 1
wait_for "SA2 22:31" || exit 1
browser=$(screen)

keys t
wait_for "As for God, his way is perfect" || exit 1
keys Escape
wait_gone "As for God, his way is perfect" || exit 1
[[ "$(screen)" == "$browser" ]] || fail "Esc in T did not give back the results"

keys b
wait_for "1485 Found in" || exit 1
keys Escape
wait_gone "1485 Found in" || exit 1
[[ "$(screen)" == "$browser" ]] || fail "Esc in B did not give back the results"

keys s
wait_for "Write to File" || exit 1
type_text "$work/faith.txt"
keys Enter
wait_gone "Write to File" || exit 1

# Back in the book selection: its list and path as they were, its help panel now offering the
# found list and a smaller memory figure.
keys Escape
wait_for "Select Books to Search" || exit 1
wait_for "BkSpc  Found" || exit 1
book_list() { sed -n 3,22p | cut -c1-56 | sed 's/ *$//'; }
[[ "$(screen | book_list)" == "$(book_list <<<"$selection")" ]] ||
  fail "Esc in the results did not give back the book selection"
# A search inside topics: X with topic:=faith & grace, the verses of the topics named with the
# word FAITH that hold grace.
keys a x
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Extended Search Criterion" || exit 1
type_text "topic:=faith & grace"
keys Enter
wait_for "12 Found" 60 || exit 1
keys Escape
wait_for "Select Books to Search" || exit 1
keys Escape
wait_for PROMPT 20

saved=$(tr -d '\r' <"$work/FAITH.TXT" 2>/dev/null | wc -l)
[[ $saved == 1485 ]] || fail "the saved list has $saved lines, not 1485"
[[ "$(cat "$work/status" 2>/dev/null)" == 0 ]] || fail "exit code $(cat "$work/status" 2>/dev/null)"

if ((failures > 0)); then
  show_screen
  echo "$failures check(s) failed"
  exit 1
fi
echo "topics passed: S, the name completed, FAITH browsed, T, B and S on it, Esc back each time, topic: in X"
