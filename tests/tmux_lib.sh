# What the tmux tests share: failures counted by fail, the folder a program runs in, bounded
# waits on the screen of the tmux session named by $session, reached through the caller's tmux_
# function, and the start of a test of the searcher on an imported text.
# shellcheck shell=bash

# The screen is captured as UTF-8 and matched character by character (`█+`), so the tests run
# in a UTF-8 locale of their own whatever the account's (a new one has none: the POSIX locale);
# tmux takes it too. A program started with another locale sets LC_ALL in its own command.
export LC_ALL=C.UTF-8

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

screen() { tmux_ capture-pane -p -t "$session" 2>/dev/null; }

show_screen() {
  echo "---- screen ----"
  screen
  echo "----------------"
}

# wait_for TEXT [SECONDS]: until TEXT stands on the screen.
wait_for() {
  local text=$1 tenths=$((${2:-20} * 10))
  for ((i = 0; i < tenths; i++)); do
    screen | grep -qF -- "$text" && return 0
    tmux_ has-session -t "$session" 2>/dev/null || break
    sleep 0.1
  done
  fail "\"$text\" did not appear"
  show_screen
  return 1
}

# wait_gone TEXT [SECONDS]: until TEXT no longer stands on the screen.
wait_gone() {
  local text=$1 tenths=$((${2:-20} * 10))
  for ((i = 0; i < tenths; i++)); do
    screen | grep -qF -- "$text" || return 0
    sleep 0.1
  done
  fail "\"$text\" did not go"
  show_screen
  return 1
}

# A folder to run the searcher in: the program and its interpreter side by side, settings whose
# data path is DATA_DIR (written by veradyne-import --write-config), and a stand-in viewer
# (viewer.sh) that writes its arguments down in viewer.args.
# Usage: prepare_program_folder FOLDER VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT DATA_DIR
prepare_program_folder() {
  local folder=$1
  cp "$2" "$folder/veradyne"
  cp "$3" "$folder/veradyne-command"
  "$4" --write-config "$folder/veradyne.CFG" "$5/" || fail "veradyne-import --write-config failed"
  cat >"$folder/viewer.sh" <<VIEWER
#!/bin/sh
printf '%s\n' "\$@" >"$folder/viewer.args"
VIEWER
  chmod +x "$folder/viewer.sh"
}

# A scratch folder ($work) and a private tmux server for one run, both gone when the script
# ends; tmux_ reaches the server, keys and type_text send to its session "session".
# Usage: start_private_tmux NAME
start_private_tmux() {
  work=$(mktemp -d)
  socket="veradyne-$1-$$"
  session=session
  tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
  keys() { tmux_ send-keys -t session "$@"; }
  type_text() { tmux_ send-keys -t session -l -- "$1"; }
  trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work"' EXIT
}


# The start of a test of the searcher on an imported text: its four arguments (VERADYNE
# VERADYNE_COMMAND VERADYNE_IMPORT DATA_DIR) in $binary, $command_interpreter, $importer and
# $data; skipped (exit 77) when tmux, or one of the FILES in $data, is missing; then a private
# tmux server (start_private_tmux NAME) and $work prepared for the searcher with $data as its
# data path (prepare_program_folder).
# Usage: start_program_test NAME FILE... -- "$@"
start_program_test() {
  local name=$1 files=() file
  shift
  while (($# > 0)) && [[ $1 != -- ]]; do
    files+=("$1")
    shift
  done
  shift
  if (($# != 4)); then
    echo "usage: $(basename "$0") VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT DATA_DIR" >&2
    exit 1
  fi
  binary=$1 command_interpreter=$2 importer=$3 data=$4
  if ! command -v tmux >/dev/null; then
    echo "tmux is not installed; skipping"
    exit 77
  fi
  for file in "${files[@]}"; do
    if [[ ! -f $data/$file ]]; then
      echo "$data/$file is not there: the text is not imported; skipping"
      exit 77
    fi
  done
  start_private_tmux "$name"
  prepare_program_folder "$work" "$binary" "$command_interpreter" "$importer" "$data"
}

# open_searcher ROWS: the searcher in $work in a new session "session", 80 columns by ROWS,
# with no status line, as a new account starts it (no COMSPEC or LESS, a UTF-8 locale);
# its exit status goes to $work/status, then PROMPT shows.
open_searcher() {
  tmux_ new-session -d -s session -x 80 -y "$1" \
    "cd '$work' && unset COMSPEC LESS && export TERM=tmux-256color LANG=C.UTF-8 &&
     ./veradyne; echo \$? >status; echo PROMPT; sleep 120"
  tmux_ set-option -t session status off >/dev/null
}
