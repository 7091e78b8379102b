#!/usr/bin/env bash
# The searcher in 60 MB of address space (and, for an account other than root, with at most
# four processes): it searches the imported King James text for "love" and finds its 547
# verses, reading on one thread, and ends with status 0. Every wait is bounded.
# Usage: tmux_limits.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR
set -u

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
start_program_test limits GEN.TXT -- "$@"
# A sanitized program reserves far more address space than the bound leaves.
if ldd "$binary" 2>/dev/null | grep -q -e libasan -e libtsan; then
  echo "a sanitized program does not run in 60 MB; skipping"
  exit 77
fi

# 60,000 KiB, as ulimit -v 60000 gives. The limits are set by prlimit on the program alone: the
# count of processes is this user's, so a shell under it could not start the program while the
# user's other tests run.
limits="--as=61440000"
(($(id -u) != 0)) && limits+=" --nproc=4"
cat >"$work/limited.sh" <<SCRIPT
#!/usr/bin/env bash
cd '$work' && unset COMSPEC LESS && export TERM=tmux-256color LANG=C.UTF-8
prlimit $limits ./veradyne
echo \$? >status
echo PROMPT
sleep 120
SCRIPT
chmod +x "$work/limited.sh"
tmux_ new-session -d -s session -x 80 -y 25 "$work/limited.sh"
tmux_ set-option -t session status off >/dev/null

wait_for "Select Books to Search" || exit 1
keys a Enter
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
type_text "love"
keys Enter
wait_for "547 Found" 30 || exit 1
keys Escape
wait_for "Select Books to Search" || exit 1
keys Escape
wait_for PROMPT || exit 1
[[ "$(cat "$work/status" 2>/dev/null)" == 0 ]] || fail "exit code $(cat "$work/status" 2>/dev/null)"

if ((failures > 0)); then
  show_screen
  echo "$failures check(s) failed"
  exit 1
fi
echo "limits passed: 547 found in 60 MB"
