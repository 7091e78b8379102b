#!/usr/bin/env bash
# Unusual ends, in tmux at 80 x 25 on the imported King James text: a file-size limit makes S
# show the I/O Error window and the program goes on; SIGTERM and SIGHUP keep a data path
# changed with P, restore the terminal and end with 128 + the signal's number; so does closing
# the terminal; a listed title holding a terminal's commands reaches the terminal in no form.
# Usage: tmux_endings.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR
set -u

binary=${1:?usage: tmux_endings.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR}
command_interpreter=${2:?}
importer=${3:?}
kjv=${4:?}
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
start_private_tmux endings
prepare_program_folder "$work" "$binary" "$command_interpreter" "$importer" "$kjv"

# start_searcher [COMMAND]: the searcher (./veradyne, or COMMAND that runs it) in a new session.
start_searcher() {
  tmux_ kill-session -t session 2>/dev/null
  rm -f "$work/status" "$work/modes.after"
  tmux_ new-session -d -s session -x 80 -y 25 \
    "cd '$work' && unset COMSPEC && export TERM=tmux-256color LANG=C.UTF-8 &&
     stty -g >modes.before && ${1:-./veradyne}; echo \$? >status; stty -g >modes.after;
     echo PROMPT; sleep 120"
  tmux_ set-option -t session status off >/dev/null
  wait_for "Select Books to Search"
}

# expect_restored STATUS WHAT
expect_restored() {
  wait_for PROMPT 20 || return
  [[ "$(cat "$work/status" 2>/dev/null)" == "$1" ]] ||
    fail "$2: exit code $(cat "$work/status" 2>/dev/null), not $1"
  cmp -s "$work/modes.before" "$work/modes.after" || fail "$2: the terminal modes were not restored"
  [[ "$(tmux_ display-message -p -t session '#{alternate_on}')" == 0 ]] ||
    fail "$2: still on the alternate screen"
}

# A list over the file-size limit: the write fails, the I/O Error window says so, and the
# searcher goes on.
start_searcher "(ulimit -f 0 && exec ./veradyne)" || exit 1
keys a Enter
wait_for "Enter the number of verses:" || exit 1
keys 2 Enter
wait_for "Search Criterion" || exit 1
type_text "love"
keys Enter
wait_for "View Book" 60 || exit 1
keys s
wait_for "Write to File" || exit 1
type_text "myfind"
keys Enter
wait_for "I/O Error" || exit 1
keys Enter
wait_gone "I/O Error" || exit 1
wait_for "View Book" || exit 1
keys Escape
wait_for "Select Books to Search" || exit 1
keys Escape
expect_restored 0 "file-size limit"
[[ ! -s $work/MYFIND ]] || fail "a list over the file-size limit was written"
ls -a "$work" | grep -q '\.new$' && fail "a copy was left behind: $(ls -a "$work" | grep '\.new$')"

# Told to end while the book list is up, after P changed the data path: the path is kept.
for signal in TERM HUP; do
  start_searcher || exit 1
  keys p
  # The field takes the path in capitals, as DOS does.
  type_text "/tmp/elsewhere-$signal/"
  keys Enter
  wait_for "Path: /TMP/ELSEWHERE-$signal/" || exit 1
  pane=$(tmux_ display-message -p -t session '#{pane_pid}')
  kill -"$signal" "$(pgrep -P "$pane" veradyne)"
  number=$(kill -l "$signal")
  expect_restored $((128 + number)) "SIG$signal"
  grep -qaF "/TMP/ELSEWHERE-$signal/" "$work/veradyne.CFG" ||
    fail "SIG$signal: the changed data path was not kept"
done

# A listed title holding a terminal's commands (ESC ] 2 ; x BEL sets the title, ESC [ ? 1049 h
# the alternate screen) for the data path: the line is passed over, and nothing of it reaches
# the terminal, in the run (its typescript) or after it.
printf 'bad\tA \033]2;x\007\033[?1049h title\t%s/\n' "$kjv" >"$work/veradyne.translations"
start_searcher "script -qefc ./veradyne typescript" || exit 1
keys Escape
expect_restored 0 "a title with commands"
grep -qaF $'\e]2;x' "$work/typescript" && fail "the title's commands reached the terminal"
grep -qaF "veradyne.translations line 1: a control character; passed over" "$work/typescript" ||
  fail "the line passed over was not told"
[[ $(grep -aoE $'\e\\[\\?1049[hl]' "$work/typescript" | tail -1) == $'\e[?1049l' ]] ||
  fail "the terminal was left on the alternate screen"
[[ "$(tmux_ display-message -p -t session '#{pane_title}')" != x ]] ||
  fail "the title's commands set the terminal's title"
rm -f "$work/veradyne.translations"

# The terminal closed (its pty's master let go, as a closed terminal window does), which the
# program sees end before the hang-up arrives: the changed path is kept all the same.
start_searcher || exit 1
keys p
type_text "/tmp/elsewhere-closed/"
keys Enter
wait_for "Path: /TMP/ELSEWHERE-CLOSED/" || exit 1
pane=$(tmux_ display-message -p -t session '#{pane_pid}')
searcher=$(pgrep -P "$pane" veradyne)
tmux_ kill-session -t session
for ((i = 0; i < 100; i++)); do
  kill -0 "$searcher" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$searcher" 2>/dev/null && fail "closed terminal: the searcher did not end"
grep -qaF "/TMP/ELSEWHERE-CLOSED/" "$work/veradyne.CFG" ||
  fail "closed terminal: the changed data path was not kept"

if ((failures > 0)); then
  show_screen
  echo "$failures check(s) failed"
  exit 1
fi
echo "endings passed: file-size limit, SIGTERM, SIGHUP, a title with commands, a closed terminal"
