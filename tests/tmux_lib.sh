# What the tmux tests share: failures counted by fail, and bounded waits on the screen of the
# tmux session named by $session, reached through the caller's tmux_ function.
# shellcheck shell=bash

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
