#!/usr/bin/env bash
# What the side data keeps, in the searcher on the King James text in tmux at 80 x 25: MAT 5:3
# in T with the words of Christ in red (the cells' colour), M turning them off, the switch kept
# over a restart in veradyne.markup; GEN 1:6 marked as having notes and O showing "Heb.
# expansion"; X with field terms; on TERM=vt100, without colours, the words of Christ
# underlined.
# Usage: tmux_markup.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR
set -u

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
start_program_test markup MAT.TXT SIDE.DAT -- "$@"

# search CRITERION: every book, one verse, the criterion; then T on the one reference found.
search() {
  wait_for "Select Books to Search" || exit 1
  keys a Enter
  wait_for "Enter the number of verses:" || exit 1
  keys 1 Enter
  wait_for "Search Criterion" || exit 1
  # The last criterion is offered again: cleared to the end of the field first.
  keys Home C-q y
  type_text "$1"
  keys Enter
  wait_for "1 Found" 60 || exit 1
  keys t
}

# The attributes of the line of the screen holding TEXT, each run of them as | between.
attributes_of() {
  tmux_ capture-pane -e -p -t session | grep -F "$1" | head -1
}
# Whether the words stand in the light red of the words of Christ (SGR 91, or 203 of the 256
# colours): the last colour set before them.
in_red() {
  grep -qE $'\e\\[(91|38;5;203)m(\e\\[[0-9;]*m)*[^\e]*'"$1" <<<"$2"
}

quit() {
  keys Escape
  wait_for "View Book" || exit 1
  keys Escape
  wait_for "Select Books to Search" || exit 1
  keys Escape
  wait_for PROMPT 20 || exit 1
  tmux_ kill-session -t session
}

open_searcher 25
search "blessed & poor & spirit"
wait_for "MAT 5:3" || exit 1
wait_for "Blessed are the poor in spirit" || exit 1
line=$(attributes_of "kingdom")
in_red "kingdom" "$line" || fail "the words of Christ are not red: $(cat -v <<<"$line")"
keys m
for ((i = 0; i < 50; i++)); do
  line=$(attributes_of "kingdom")
  in_red "kingdom" "$line" || break
  sleep 0.1
done
in_red "kingdom" "$line" && fail "M does not turn the red letters off"
quit
[[ $(cat "$work/veradyne.markup" 2>/dev/null) == hidden ]] ||
  fail "the switch is not written beside the settings: $(cat "$work/veradyne.markup" 2>&1)"

# After a restart the red letters are still off; M turns them on again.
open_searcher 25
search "blessed & poor & spirit"
wait_for "Blessed are the poor in spirit" || exit 1
line=$(attributes_of "kingdom")
in_red "kingdom" "$line" && fail "the red letters came back on over a restart"
keys m
quit
[[ $(cat "$work/veradyne.markup" 2>/dev/null) == shown ]] || fail "M again is not kept"

# The notes of GEN 1:6.
open_searcher 25
search "firmament & midst"
wait_for "GEN 1:6 *" || exit 1
keys o
wait_for "Notes" || exit 1
wait_for "firmament: Heb. expansion" || exit 1
keys Escape
wait_gone "Heb. expansion" || exit 1
quit

# Field terms in X: the words of Christ within 3 verses, and the reader's note on a verse.
extended() {
  wait_for "Select Books to Search" || exit 1
  keys a x
  wait_for "Enter the number of verses:" || exit 1
  keys "$1" Enter
  wait_for "Extended Search Criterion" || exit 1
  keys Home C-q y
  type_text "$2"
  keys Enter
}
printf 'MAT 5:3\tthe beatitudes\n' >"$work/veradyne.notes"
open_searcher 25
extended 3 "red:kingdom & red:heaven"
wait_for "40 Found" 60 || exit 1
screen | grep -qF "MAT 4:15" || fail "red:kingdom & red:heaven does not begin at MAT 4:15"
keys Escape
extended 1 "mynote:beatitudes & red:poor"
wait_for "1 Found" 60 || exit 1
screen | grep -qF "MAT 5:3" || fail "mynote:beatitudes & red:poor is not MAT 5:3"
keys t
quit

# Without colours the words of Christ are underlined (SGR 4), the rest of the verse not.
tmux_ new-session -d -s session -x 80 -y 25 \
  "cd '$work' && unset COMSPEC LESS && export TERM=vt100 LANG=C.UTF-8 &&
   ./veradyne; echo \$? >status; echo PROMPT; sleep 120"
tmux_ set-option -t session status off >/dev/null
search "blessed & poor & spirit"
wait_for "Blessed are the poor in spirit" || exit 1
line=$(attributes_of "kingdom")
grep -qE $'\e\\[([0-9;]*;)?4m(\e\\[[0-9;]*m)*[^\e]*kingdom' <<<"$line" ||
  fail "on vt100 the words of Christ do not stand apart: $(cat -v <<<"$line")"
quit

if ((failures > 0)); then
  show_screen
  echo "$failures check(s) failed"
  exit 1
fi
echo "markup passed: red letters, M kept over a restart, notes with O, red:kingdom &" \
  "red:heaven 40 within 3 verses, mynote:, underlined on vt100"
