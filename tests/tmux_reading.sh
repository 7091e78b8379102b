#!/usr/bin/env bash
# Reading what was found, on the imported King James text in tmux at 80 x 25: search
# "jesus & wept" within 3 verses, open the text window on JOH 11:33, scroll it, move the list
# under it, read on past the match and back, show its chapter, close it; then view the book
# with a stand-in viewer given "+%L", which must get the line of the verse in JOH.TXT. Every
# wait is bounded.
# Usage: tmux_reading.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR
set -u

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
start_program_test reading JOH.TXT -- "$@"

open_searcher 25

wait_for "Select Books to Search" || exit 1
keys a Enter
wait_for "Enter the number of verses:" || exit 1
keys 3 Enter
wait_for "Search Criterion" || exit 1
type_text "jesus & wept"
keys Enter
wait_for "9 Found" 60 || exit 1
wait_for "View Book"
# The seventh reference, JOH 11:33: its match runs to 11:35.
keys End Up Up
wait_for "JOH 11:33"
before=$(screen)
keys t
wait_for "Jesus wept." || exit 1
screen | grep -qF "JOH 11:34" || fail "the second verse of the match is not shown"
screen | grep -qF "View Book" && fail "the text window does not cover the help panel"
[[ -n ${VERADYNE_READING_DUMP:-} ]] && screen >"$VERADYNE_READING_DUMP"
# Right moves the list to JOH 20:10, and the text follows.
keys Right
wait_for "sepulchre" || exit 1
screen | grep -qF "Jesus wept." && fail "the text did not follow the highlight"
keys Left
wait_for "Jesus wept." || exit 1
# PgDn past the match reads on into JOH 11:36, PgUp at the top reads back into the verses
# before it, and A shows the chapter from its verse 1.
keys NPage
wait_for "Behold how he loved him" || exit 1
screen | grep -qF "Jesus wept." && fail "PgDn did not read on past the match"
keys PPage
wait_for "Jesus wept." || exit 1
screen | grep -qF "Behold how he loved him" && fail "PgUp did not read back before the first verse"
keys a
wait_for "Now a certain man was sick" || exit 1
keys Escape
wait_for "View Book" || exit 1
[[ "$(screen)" == "$before" ]] || fail "closing the text window did not give back the screen"

# The viewer at the verse: "+%L" becomes the verse's line in JOH.TXT.
keys c
wait_for "File and Path:" || exit 1
type_text "$work/viewer.sh +%L"
keys Enter
# The command stands in the field a moment before the dialog closes.
wait_gone "File and Path:" || exit 1
keys v
for ((i = 0; i < 100; i++)); do
  [[ -s $work/viewer.args ]] && break
  sleep 0.1
done
wait_for "View Book"
keys Escape
wait_for "Select Books to Search"
keys Escape
wait_for PROMPT 20

if [[ ! -s $work/viewer.args ]]; then
  fail "the viewer did not run"
else
  mapfile -t args <"$work/viewer.args"
  line=${args[0]#+}
  [[ ${args[1]} == "$data/JOH.TXT" || ${args[1]} -ef "$data/JOH.TXT" ]] ||
    fail "the viewer got \"${args[1]}\", not JOH.TXT"
  verse=$(sed -n "${line}p" "$data/JOH.TXT" | cut -c 2-12)
  [[ $verse == "JOH 11:33  " ]] || fail "line $line of JOH.TXT is \"$verse\", not JOH 11:33"
fi
[[ "$(cat "$work/status" 2>/dev/null)" == 0 ]] || fail "exit code $(cat "$work/status" 2>/dev/null)"

if ((failures > 0)); then
  show_screen
  echo "$failures check(s) failed"
  exit 1
fi
echo "reading passed: the text window on JOH 11:33, the viewer at line $line"
