#!/usr/bin/env bash
# The reader's own files, on the imported King James text in tmux at 80 x 25 with the
# clipboard escape taken (set-clipboard on): C in the text window on JOH 3:16 puts the verse
# with its reference in tmux's buffer and in MYVERSES; the search, kept in veradyne.history,
# survives a SIGTERM, and after a restart H and Enter run it again; a note written with E is in
# veradyne-find --notes at once and in the text window after the restart. Every wait is
# bounded.
# Usage: tmux_reader.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT VERADYNE_FIND KJV_DIR
set -u

binary=${1:?usage: tmux_reader.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT VERADYNE_FIND KJV_DIR}
command_interpreter=${2:?}
importer=${3:?}
finder=${4:?}
kjv=${5:?}
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed; skipping"
  exit 77
fi
if [[ ! -f $kjv/JOH.TXT ]]; then
  echo "the King James text is not imported into $kjv; skipping"
  exit 77
fi

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
start_private_tmux reader

prepare_program_folder "$work" "$binary" "$command_interpreter" "$importer" "$kjv"
# The finder beside the searcher reads the files beside the same settings.
cp "$finder" "$work/veradyne-find"

start_searcher() {
  tmux_ kill-session -t session 2>/dev/null
  tmux_ new-session -d -s session -x 80 -y 25 \
    "cd '$work' && export TERM=tmux-256color LANG=C.UTF-8 &&
     ./veradyne; echo \$? >status; echo PROMPT; sleep 120"
  tmux_ set-option -t session status off >/dev/null
  tmux_ set-option -g set-clipboard on >/dev/null
}
start_searcher

# John alone, one verse: JOH 3:16 is the one reference found.
wait_for "Select Books to Search" || exit 1
keys n /
wait_for "Go to book:" || exit 1
type_text "john"
keys Enter t Enter
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Search Criterion" || exit 1
type_text "loved & world & begotten"
keys Enter
wait_for "1 Found" 60 || exit 1
keys t
wait_for "everlasting" || exit 1
keys c
wait_for "Copied, and added to MYVERSES" || exit 1
expected="For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not perish, but have everlasting life. (JOH 3:16 KJV)"
buffer=$(tmux_ show-buffer 2>/dev/null)
[[ $buffer == "$expected" ]] || fail "the buffer holds \"$buffer\""
[[ "$(cat "$work/MYVERSES" 2>/dev/null)" == "$expected" ]] ||
  fail "MYVERSES holds \"$(cat "$work/MYVERSES" 2>/dev/null)\""
# A note on the verse, in the finder's --notes at once.
keys e
wait_for "Note on JOH 3:16" || exit 1
type_text "the gospel in brief"
keys Enter
wait_for "Note: the gospel in brief" || exit 1
notes=$("$work/veradyne-find" --notes gospel)
[[ $notes == $'JOH 3:16\tthe gospel in brief' ]] || fail "--notes gospel gave \"$notes\""
keys Escape
wait_for "View Book" || exit 1
# Told to end while the results are shown: the search was kept as it ended.
pane=$(tmux_ display-message -p -t session '#{pane_pid}')
kill -TERM "$(pgrep -P "$pane" veradyne)"
wait_for PROMPT 20
[[ "$(cat "$work/status" 2>/dev/null)" == 143 ]] || fail "SIGTERM: exit code $(cat "$work/status")"
[[ "$(cat "$work/veradyne.history" 2>/dev/null)" == "plain	1	1	JOH	$kjv/	loved & world & begotten" ]] ||
  fail "the history holds \"$(cat "$work/veradyne.history" 2>/dev/null)\""

# After a restart, H lists it and Enter runs it again.
start_searcher
wait_for "Select Books to Search" || exit 1
keys h
wait_for "Last Searches" || exit 1
wait_for "loved & world & begotten" || exit 1
keys Enter
wait_for "1 Found" 60 || exit 1
wait_for "JOH 3:16" || exit 1
keys t
wait_for "Note: the gospel in brief" || exit 1
keys Escape
wait_for "View Book" || exit 1
keys Escape
wait_for "Select Books to Search" || exit 1
keys Escape
wait_for PROMPT 20
[[ "$(cat "$work/status" 2>/dev/null)" == 0 ]] || fail "exit code $(cat "$work/status" 2>/dev/null)"
[[ $(wc -l <"$work/veradyne.history") == 2 ]] || fail "the search run again was not kept"

if ((failures > 0)); then
  show_screen
  echo "$failures check(s) failed"
  exit 1
fi
echo "reader passed: JOH 3:16 copied with its reference to the buffer and MYVERSES; its search kept through SIGTERM and run again; its note in --notes and after the restart"
