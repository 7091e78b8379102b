#!/usr/bin/env bash
# What explains a verse, in tmux at 80 x 25, on the imported King James text with the imported
# World English Bible and commentaries: in T on JOH 3:16, X lists the verses it cites and those
# citing it, each with where it comes from, after the topics citing it, and Enter opens the
# results browser on one; K lists the commentaries, and
# Enter opens MHCC's entry on the verse with its range in the title; Esc returns each time to the
# identical page. Every wait is bounded. With VERADYNE_COMMENTARY_DUMP set, the commentary
# window is written there.
# Usage: tmux_commentaries.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT TRANSLATIONS_DIR
set -u

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
start_program_test commentaries kjv/JOH.TXT web/JOH.TXT comments/MHCC.DAT comments/SCOFIELD.DAT \
  TOPICS.DAT -- "$@"
"$importer" --write-config "$work/veradyne.CFG" "$data/kjv/" ||
  fail "veradyne-import --write-config failed"
printf '%s\t%s\t%s\n' kjv "King James Version" "$data/kjv/" \
  web "World English Bible with Deuterocanon" "$data/web/" >"$work/veradyne.translations"
ln -s "$data/comments" "$work/comments"

open_searcher 25

# list_top REFERENCE: until the results list's first line (row 7, columns 1 to 28) is REFERENCE.
list_top() {
  for ((i = 0; i < 200; i++)); do
    [[ $(screen | sed -n 7p | cut -c1-28 | tr -s ' ') == " $1 " ]] && return 0
    sleep 0.1
  done
  fail "the results list does not begin with $1"
  show_screen
  return 1
}

wait_for "Select Books to Search" || exit 1
keys a Enter
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Search Criterion" || exit 1
keys Home C-q y
type_text "world & loved & only"
keys Enter
wait_for "1 Found" 60 || exit 1
keys t
wait_for "For God so loved the world" || exit 1
text=$(screen)

# X: the topics and cross references; Enter on FAITH opens the results browser on its verses,
# and on MAR 2:22 on that verse, whose T shows it; Esc gives back the list, and from the next one
# Backspace; Esc the text.
keys x
wait_for "Topics and cross references of JOH 3:16" || exit 1
wait_for "LUK 15:32       cited     SCOFIELD" || exit 1
screen | grep -qE "  FAITH +topic$" || fail "X does not list the topic FAITH"
screen | grep -qE "MAR 2:22 +cited +SCOFIELD" || fail "X does not list MAR 2:22 from Scofield"
list=$(screen)
# down_to TEXT: the highlight moved down to the list's line that begins with TEXT.
down_to() {
  local row
  row=$(screen | cut -c29- | grep -nE "^ $1 " | head -1 | cut -d: -f1)
  for ((i = 5; i < row; i++)); do keys Down; done
}
down_to FAITH
keys Enter
list_top "SA2 22:31" || exit 1
keys Escape
list_top "JOH 3:16" || exit 1
keys Home
for ((i = 0; i < 200; i++)); do [[ "$(screen)" == "$list" ]] && break; sleep 0.1; done
[[ "$(screen)" == "$list" ]] || fail "Esc in the browser on FAITH did not give back the list"
down_to "MAR 2:22"
keys Enter
list_top "MAR 2:22" || exit 1
keys t
wait_for "new wine into old bottles" || exit 1
keys Escape
wait_gone "new wine into old bottles" || exit 1
keys BSpace
list_top "JOH 3:16" || exit 1
keys Home
for ((i = 0; i < 200; i++)); do [[ "$(screen)" == "$list" ]] && break; sleep 0.1; done
[[ "$(screen)" == "$list" ]] || fail "Backspace in the browser on MAR 2:22 did not give back the list"
keys Escape
wait_gone "Topics and cross references of JOH 3:16" || exit 1
[[ "$(screen)" == "$text" ]] || fail "Esc on the cross references did not give back the text"

# K: the commentaries; Enter opens MHCC on JOH 3:1-21.
keys k
wait_for "Commentaries" || exit 1
choice=$(screen)
screen | grep -qF "MHCC  Matthew Henry" || fail "K does not list MHCC"
keys Enter
wait_for "MHCC on JOH 3:1-21" || exit 1
screen | grep -qF "Nicodemus" || fail "MHCC's entry does not speak of Nicodemus"
keys PgDn
wait_for "↑" || exit 1
[[ -n ${VERADYNE_COMMENTARY_DUMP:-} ]] && keys PgUp && wait_gone "↑" && screen >"$VERADYNE_COMMENTARY_DUMP"
keys Escape
wait_gone "MHCC on JOH 3:1-21" || exit 1
[[ "$(screen)" == "$choice" ]] || fail "Esc on the entry did not give back the list"
keys Escape
wait_gone "Commentaries" || exit 1
[[ "$(screen)" == "$text" ]] || fail "Esc on the commentaries did not give back the text"

keys Escape Escape
wait_for "Select Books to Search" || exit 1
keys Escape
wait_for PROMPT 20
[[ $(cat "$work/status" 2>/dev/null) == 0 ]] || fail "the exit status was not 0"

if [[ $failures -gt 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "tmux_commentaries: all passed"
