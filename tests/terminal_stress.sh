#!/usr/bin/env bash
# The terminal stress test on the imported King James text: RUNS runs of random keys and
# resizes at the searcher in a pseudo-terminal, the terminal checked after every end.
# Usage: terminal_stress.sh DRIVER VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR RUNS [SEED]
set -u

driver=${1:?usage: terminal_stress.sh DRIVER VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT KJV_DIR RUNS [SEED]}
binary=${2:?}
command_interpreter=${3:?}
importer=${4:?}
kjv=${5:?}
runs=${6:?}
seed=${7:-$RANDOM}
if [[ ! -f $kjv/GEN.TXT ]]; then
  echo "the King James text is not imported into $kjv; skipping"
  exit 77
fi

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prepare_program_folder "$work" "$binary" "$command_interpreter" "$importer" "$kjv"
((failures == 0)) || exit 1
# The viewer, whatever the keys made of its command, ends at once.
mkdir "$work/bin"
for name in less more; do
  printf '#!/bin/sh\nexit 0\n' >"$work/bin/$name"
  chmod +x "$work/bin/$name"
done
echo "seed $seed"
"$driver" "$work" "$runs" "$seed"
