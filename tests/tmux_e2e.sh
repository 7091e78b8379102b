#!/usr/bin/env bash
# First the argument i, which must print plain lines only. Then veradyne in tmux at exactly
# 80 x 25, as a user would: the banners and the book selection dialog appear, Space marks
# Genesis, Esc leaves; the program ends with 0, the terminal is back on the normal screen in
# its old modes with the banners above the next output, and the configuration file beside the
# program holds the selection. Then each of SIGTERM, SIGHUP, SIGINT and SIGQUIT ends a running
# program with the terminal restored; Alt+A does not end the book dialog; on a terminal without
# colours (TERM=vt100) and with NO_COLOR the current book stands out in reverse video; at
# 80 x 24 the book selection shows; at 80 x 23 Esc leaves the too-small message; TERM=dumb is
# refused; in the POSIX locale nothing above ASCII is written. Every wait is bounded.
# Usage: tmux_e2e.sh PATH_TO_VERADYNE
set -u

binary=${1:?usage: tmux_e2e.sh PATH_TO_VERADYNE}
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed; skipping"
  exit 77
fi

work=$(mktemp -d)
# A private server per run of the program: a new server on a socket just killed can meet the
# old one still going down.
runs=0
socket="veradyne-e2e-$$-$runs"
tmux_() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# No status line: the whole window of 80 x 25 is the program's from its first moment.
echo "set -g status off" >"$work/tmux.conf"

session=e2e
# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"

# wait_for_file FILE [SECONDS]
wait_for_file() {
  local file=$1 tenths=$((${2:-20} * 10))
  for ((i = 0; i < tenths; i++)); do
    [[ -s $file ]] && return 0
    sleep 0.1
  done
  fail "the program did not end"
  show_screen
  return 1
}

pane_flag() { tmux_ display-message -p -t e2e "#{$1}"; }

# start_program DIR [TERM [ROWS [ENVIRONMENT]]]: a fresh copy of the program in DIR, run in a new
# session of 80 x 25 (or ROWS) with TERM=tmux-256color (or TERM). The pane records the
# terminal modes before and after, the exit code, and then prints a marker where the next
# prompt would stand.
start_program() {
  local dir=$1 term=${2:-tmux-256color} rows=${3:-25} environment=${4:-}
  mkdir -p "$dir"
  cp "$binary" "$dir/veradyne"
  tmux_ kill-server 2>/dev/null
  runs=$((runs + 1))
  socket="veradyne-e2e-$$-$runs"
  tmux_ new-session -d -s e2e -x 80 -y "$rows" \
    "cd '$dir' && export TERM=$term LANG=C.UTF-8 $environment && stty -g >modes.before &&
     sh -c 'echo \$\$ >pid; exec ./veradyne'; echo \$? >status; stty -g >modes.after;
     echo PROMPT; sleep 120"
}

# check_terminal_back DIR EXPECTED_CODE: the program ended as expected and left the terminal
# as it found it.
check_terminal_back() {
  local dir=$1 expected=$2
  wait_for_file "$dir/status" 20 || return
  wait_for PROMPT 5
  local code
  code=$(cat "$dir/status")
  [[ $code == "$expected" ]] || fail "exit code $code, expected $expected"
  cmp -s "$dir/modes.before" "$dir/modes.after" || fail "terminal modes not restored"
  [[ $(pane_flag alternate_on) == 0 ]] || fail "still on the alternate screen"
  [[ $(pane_flag cursor_flag) == 1 ]] || fail "cursor left hidden"
  local lines
  mapfile -t lines < <(screen)
  [[ ${lines[0]} == "Veradyne Bible Text Searcher (King James Version)" ]] ||
    fail "first banner line missing: '${lines[0]}'"
  [[ ${lines[1]} == "Version 1.00"* ]] || fail "second banner line missing: '${lines[1]}'"
  [[ ${lines[2]} == "PROMPT" ]] || fail "the next output does not follow the banners"
  if screen | grep -qF "Select Books to Search"; then fail "the dialog is still on the screen"; fi
  if ((failures > 0)); then show_screen; fi
}

# ---- The argument i: three plain lines, nothing for a full screen -------------------------------
run="$work/answer"
mkdir -p "$run"
cp "$binary" "$run/veradyne"
(cd "$run" && ./veradyne i >answer.txt </dev/null)
code=$?
[[ $code == 0 ]] || fail "veradyne i ended with $code"
[[ $(wc -l <"$run/answer.txt") == 3 ]] || fail "veradyne i printed $(wc -l <"$run/answer.txt") lines"
if grep -q $'\e' "$run/answer.txt"; then fail "veradyne i wrote an escape sequence"; fi
[[ ! -e $run/veradyne.CFG ]] || fail "veradyne i wrote the configuration file"

# ---- A normal run: mark Genesis, leave with Esc ------------------------------------------------
run="$work/normal"
start_program "$run"
wait_for "Veradyne Bible Text Searcher (King James Version)" 20
wait_for "Select Books to Search" 20
[[ $(pane_flag alternate_on) == 1 ]] || fail "the dialog is not on the alternate screen"
[[ $(pane_flag window_width)x$(pane_flag window_height) == 80x25 ]] || fail "terminal not 80 x 25"
tmux_ send-keys -t e2e Space
wait_for "* Genesis" 10
tmux_ send-keys -t e2e Escape
check_terminal_back "$run" 0
config="$run/veradyne.CFG"
if [[ ! -f $config ]]; then
  fail "no configuration file beside the program"
else
  size=$(stat -c %s "$config")
  [[ $size == 834 ]] || fail "configuration file has $size bytes, expected 834"
  genesis=$(od -An -tu1 -j768 -N1 "$config" | tr -d ' ')
  [[ $genesis == 1 ]] || fail "Genesis not selected in the configuration file (byte 768 is $genesis)"
fi

# ---- Ended by a signal while the dialog waits ----------------------------------------------------
for signal in TERM HUP INT QUIT; do
  run="$work/$signal"
  start_program "$run"
  wait_for "Select Books to Search" 20 || continue
  kill -s "$signal" "$(cat "$run/pid")"
  check_terminal_back "$run" $((128 + $(kill -l "$signal")))
done

# ---- Alt+A, as a terminal sends it (Esc then a), is an extended key the dialog ignores ---------
run="$work/alt"
start_program "$run"
wait_for "Select Books to Search" 20
# Keys are read in order, so the Space shows what became of Alt+A: taken as Esc it would end
# the dialog, taken as a it would mark every book and the Space would unmark Genesis.
tmux_ send-keys -t e2e M-a
tmux_ send-keys -t e2e Space
wait_for "* Genesis" 10
tmux_ send-keys -t e2e Escape
check_terminal_back "$run" 0

# ---- Without colours the current book stands out in reverse video -------------------------------
# Whether the cells of screen row $1 hold reverse video, as the SGR parameters tmux shows say.
reverse_in_row() {
  tmux_ capture-pane -e -p -t e2e | sed -n "$1p" | grep -qE $'\e\\[([0-9]+;)*7(;[0-9]+)*m'
}
for case in "vt100|" "tmux-256color|NO_COLOR=1"; do
  run="$work/mono-${case%%|*}"
  start_program "$run" "${case%%|*}" 25 "${case#*|}"
  wait_for "Select Books to Search" 20 || continue
  wait_for "Genesis" 10
  reverse_in_row 7 || fail "${case}: the current book (row 7) is not in reverse video"
  if reverse_in_row 8; then fail "${case}: another book (row 8) is in reverse video"; fi
  reverse_in_row 4 || fail "${case}: the title (row 4) is not in reverse video"
  tmux_ send-keys -t e2e Escape
  check_terminal_back "$run" 0
done

# ---- In the POSIX locale the page goes out in ASCII: the shadows in the terminal's line-drawing
# set (shifted in with SO), the letters as they are, no byte above 127 ---------------------------
run="$work/ascii"
start_program "$run" tmux-256color 25 "LC_ALL=C"
if wait_for "Select Books to Search" 20; then
  tmux_ pipe-pane -o -t e2e "cat >'$run/output'"
  tmux_ send-keys -t e2e F1
  wait_for "All Keys" 10
  tmux_ send-keys -t e2e Escape
  wait_gone "All Keys" 10
  tmux_ pipe-pane -t e2e
  tmux_ send-keys -t e2e Escape
  check_terminal_back "$run" 0
  [[ -s $run/output ]] || fail "LC_ALL=C: nothing was written while the help window showed"
  LC_ALL=C grep -q $'[\x80-\xff]' "$run/output" && fail "LC_ALL=C: a byte above 127 was written"
  grep -q $'\x0e' "$run/output" || fail "LC_ALL=C: the shadows are not in the line-drawing set"
fi

# ---- At 80 x 24, the first size of most terminal windows, the page shows without row 25 --------
run="$work/rows24"
start_program "$run" tmux-256color 24
wait_for "Select Books to Search" 20
wait_for "Genesis" 10
if screen | grep -qF "press Esc to leave"; then fail "80 x 24: the too-small message shows"; fi
tmux_ send-keys -t e2e Escape
check_terminal_back "$run" 0

# ---- At 80 x 23 the too-small message shows, and Esc leaves as an interrupt does -----------------
run="$work/small"
start_program "$run" tmux-256color 23
wait_for "or press Esc to leave" 20
tmux_ send-keys -t e2e Escape
check_terminal_back "$run" 130

# ---- A terminal that cannot place the cursor is refused with a message ----------------------------
run="$work/dumb"
mkdir -p "$run"
cp "$binary" "$run/veradyne"
message=$(cd "$run" && TERM=dumb script -qec ./veradyne /dev/null </dev/null 2>&1)
code=$?
[[ $message == *'terminal type "dumb" cannot place the cursor'* ]] ||
  fail "TERM=dumb: no clear refusal: $message"
[[ $code == 1 ]] || fail "TERM=dumb ended with $code, expected 1"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
