#!/usr/bin/env bash
# A whole session with the searcher on the imported King James text, in tmux at 80 x 25:
# select all books, search "love & (brother | sister)" within 2 verses, browse, save the list
# to a file, set a stand-in viewer and view a book through the bundled command interpreter,
# quit. The saved list must equal what veradyne-find reports, the viewer must get the real
# path of the book's file, and the terminal must be back in its old modes. Every wait is
# bounded.
# Usage: tmux_session.sh VERADYNE VERADYNE_COMMAND VERADYNE_FIND VERADYNE_IMPORT KJV_DIR
set -u

binary=${1:?usage: tmux_session.sh VERADYNE VERADYNE_COMMAND VERADYNE_FIND VERADYNE_IMPORT KJV_DIR}
command_interpreter=${2:?}
finder=${3:?}
importer=${4:?}
kjv=${5:?}
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed; skipping"
  exit 77
fi
if [[ ! -f $kjv/GEN.TXT ]]; then
  echo "the King James text is not imported into $kjv; skipping"
  exit 77
fi

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
start_private_tmux session

prepare_program_folder "$work" "$binary" "$command_interpreter" "$importer" "$kjv"

tmux_ new-session -d -s session -x 80 -y 25 \
  "cd '$work' && unset COMSPEC && export TERM=tmux-256color LANG=C.UTF-8 &&
   stty -g >modes.before && ./veradyne; echo \$? >status; stty -g >modes.after;
   echo PROMPT; sleep 120"
tmux_ set-option -t session status off >/dev/null

wait_for "Select Books to Search" || exit 1
keys a Enter
wait_for "Enter the number of verses:" || exit 1
keys 2 Enter
wait_for "Search Criterion" || exit 1
type_text "love & (brother | sister)"
keys Enter
wait_for " Found" 60 || exit 1
wait_for "View Book"

# Save the list, then view the highlighted book with the stand-in viewer.
keys s
wait_for "Write to File" || exit 1
type_text "myfind"
keys Enter
wait_for "View Book"
keys c
wait_for "File and Path:" || exit 1
type_text "$work/viewer.sh"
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

expected=$("$finder" -n 2 -d "$kjv/" "love & (brother | sister)" | sed 's/$/\r/')
if [[ ! -f $work/MYFIND ]]; then
  fail "the list was not saved as MYFIND"
elif [[ "$(cat "$work/MYFIND")" != "$expected" ]]; then
  fail "the saved list differs from what veradyne-find reports"
  diff <(cat "$work/MYFIND") <(printf '%s\n' "$expected") | head -10
fi
count=$(printf '%s\n' "$expected" | grep -c .)
screen_title=$(printf '%s' "$count Found")
[[ $count -gt 0 ]] || fail "nothing found for the criterion"

first_code=$(head -c 3 "$work/MYFIND")
if [[ ! -s $work/viewer.args ]]; then
  fail "the viewer did not run"
else
  book=$(head -n 1 "$work/viewer.args")
  [[ -f $book ]] || fail "the viewer got \"$book\", which is not a file"
  case "$book" in
    */"$first_code".TXT) ;;
    *) fail "the viewer got \"$book\", not the file of $first_code" ;;
  esac
fi

[[ "$(cat "$work/status" 2>/dev/null)" == 0 ]] || fail "exit code $(cat "$work/status" 2>/dev/null)"
cmp -s "$work/modes.before" "$work/modes.after" || fail "the terminal modes were not restored"
[[ "$(tmux_ display-message -p -t session '#{alternate_on}')" == 0 ]] ||
  fail "still on the alternate screen"
screen | grep -qF "Veradyne Bible Text Searcher" || fail "the banners are not on the normal screen"

if ((failures > 0)); then
  show_screen
  echo "$failures check(s) failed"
  exit 1
fi
echo "session passed: $screen_title, saved, viewed $first_code, terminal restored"
