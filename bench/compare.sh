#!/usr/bin/env bash
# Times whole processes side by side over the same 66 book files, at 1, 10 and 50 times the
# King James text: veradyne-find against `grep -c -i -F` and `rg -j1 -c -i -F` for the same
# words, in paired runs (the three in turn, again and again), every output through a pipe, all
# on one processor when taskset is there. Prints medians with their spread (lowest to highest)
# and the peak memory of each program (from /usr/bin/time).
#
# Usage: bench/compare.sh [BUILD_DIR] [KJV_DIR]   (defaults: build, BUILD_DIR/kjv)
# Settings: RUNS (pairs per query, 15), SCALES ("1 10 50"), CPU (the processor, 2).
# The larger data sets are made once beside the text (BUILD_DIR/kjv-x10, ...): each book's file
# is its text repeated, so every line and line end stays as it is.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
kjv=${2:-$build/kjv}
runs=${RUNS:-15}
scales=${SCALES:-1 10 50}
cpu=${CPU:-2}

# ripgrep, hyperfine and /usr/bin/time are installed when missing (as root).
"$here/../scripts/ensure-packages.sh" --bench >/dev/null || true

find_tool=$(realpath "$build/veradyne-find")
kjv=$(realpath "$kjv")
[[ -x $find_tool ]] || { echo "no $find_tool: build the veradyne-find target first" >&2; exit 1; }
[[ -f $kjv/GEN.TXT ]] || { echo "no book files in $kjv: run veradyne-import first" >&2; exit 1; }
for tool in rg hyperfine; do
  command -v "$tool" >/dev/null || { echo "no $tool: install Debian's ${tool/rg/ripgrep}" >&2; exit 1; }
done
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$cpu")

codes=(GEN EXO LEV NUM DEU JOS JDG RTH SA1 SA2 KI1 KI2 CH1 CH2 EZR NEH EST JOB PSA PRO ECC SON
       ISA JER LAM EZE DAN HOS JOE AMO OBA JON MIC NAH HAB ZEP HAG ZEC MAL MAT MAR LUK JOH ACT ROM
       CO1 CO2 GAL EPH PHI COL TH1 TH2 TI1 TI2 TIT PHM HEB JAM PE1 PE2 JO1 JO2 JO3 JUD REV)

# The data set at `scale` times the text, made when missing.
data_dir() {
  local scale=$1
  if ((scale == 1)); then echo "$kjv"; return; fi
  local dir
  dir=$(dirname "$kjv")/$(basename "$kjv")-x$scale
  if [[ ! -f $dir/REV.TXT || $dir/REV.TXT -ot $kjv/REV.TXT ]]; then
    mkdir -p "$dir"
    for code in "${codes[@]}"; do
      for ((i = 0; i < scale; i++)); do cat "$kjv/$code.TXT"; done >"$dir/$code.TXT.part"
      mv "$dir/$code.TXT.part" "$dir/$code.TXT"
    done
  fi
  echo "$dir"
}

# Words of a criterion, for grep and ripgrep.
words_of() {
  tr -c 'A-Za-z0-9' '\n' <<<"$1" | sed '/^$/d'
}

# median min max of the numbers on standard input
summary() {
  sort -g | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                 printf "%.2f %.2f %.2f", m, v[1], v[NR]}'
}

peak_kib() {
  if [[ -x /usr/bin/time ]]; then
    { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1
  else
    echo "?"
  fi
}

# One query at one scale: RUNS rounds of the three programs in turn, each timed by hyperfine
# with its output through a pipe; then the medians and the ratios pair by pair.
compare() {
  local dir=$1 verses=$2 criterion=$3
  local greps=() word
  while read -r word; do greps+=(-e "$word"); done < <(words_of "$criterion")
  local ours=("$find_tool" -d "$dir" -n "$verses" "$criterion")
  local grep_cmd=(grep -c -i -F "${greps[@]}" "${codes[@]/%/.TXT}")
  local rg_cmd=(rg -j1 -c -i -F "${greps[@]}" "${codes[@]/%/.TXT}")
  local json times=()
  json=$(mktemp)
  (cd "$dir" && "${pin[@]}" hyperfine -N -i --output=pipe -w 2 -r 1 -- "$(printf '%q ' "${ours[@]}")" \
    "$(printf '%q ' "${grep_cmd[@]}")" "$(printf '%q ' "${rg_cmd[@]}")" >/dev/null 2>&1) || true
  local round
  for ((round = 0; round < runs; round++)); do
    (cd "$dir" && "${pin[@]}" hyperfine -N -i --output=pipe -r 1 --export-json "$json" -- \
      "$(printf '%q ' "${ours[@]}")" "$(printf '%q ' "${grep_cmd[@]}")" \
      "$(printf '%q ' "${rg_cmd[@]}")" >/dev/null 2>&1)
    times+=("$(sed -n 's/.*"mean": *\([0-9.e+-]*\).*/\1/p' "$json" | tr '\n' ' ')")
  done
  rm -f "$json"
  local a b c t=()
  for round in "${times[@]}"; do
    read -r a b c <<<"$round"
    t+=("$a $b $c")
  done
  column() { local k=$1 row; for row in "${t[@]}"; do set -- $row; awk -v x="${!k}" 'BEGIN {print x * 1000}'; done; }
  ratio() { local k=$1 row; for row in "${t[@]}"; do set -- $row; awk -v x="$1" -v y="${!k}" 'BEGIN {print x / y}'; done; }
  local mine grep_ms rg_ms to_grep to_rg
  mine=$(column 1 | summary)
  grep_ms=$(column 2 | summary)
  rg_ms=$(column 3 | summary)
  to_grep=$(ratio 2 | summary)
  to_rg=$(ratio 3 | summary)
  local peak
  peak=$(cd "$dir" && peak_kib "${ours[@]}")
  set -- $mine; local m1=$1 m2=$2 m3=$3
  set -- $grep_ms; local g1=$1
  set -- $rg_ms; local r1=$1
  set -- $to_grep; local tg="$1 ($2-$3)"
  set -- $to_rg; local tr="$1 ($2-$3)"
  printf '%-36s %2s %16s %9s %9s %18s %18s %9s\n' "$criterion" "$verses" "$m1 ($m2-$m3)" "$g1" "$r1" \
    "$tg" "$tr" "$peak"
}

ten="faith|hope|charity|grace|mercy|peace|truth|light|life|joy"
queries=("1:love" "1:Melchisedec" "1:the" "1:love & brother" "1:love & (brother | sister)"
         "3:love & (brother | sister)" "9:love & (brother | sister)" "1:(faith | hope) & charity"
         "9:(faith | hope) & charity" "1:$ten" "1:jesus & wept" "1:zebra")

echo "veradyne-find against grep -c -i -F and rg -j1 -c -i -F; $runs paired runs per query" \
  "${pin[*]:+(pinned: ${pin[*]})}; times in ms, medians (lowest-highest)"
for scale in $scales; do
  dir=$(data_dir "$scale")
  echo
  echo "$scale x the text: $(du -sh --apparent-size "$dir" | cut -f1)"
  printf '%-36s %2s %16s %9s %9s %18s %18s %9s\n' criterion N "find ms" "grep ms" "rg ms" \
    "find/grep" "find/rg" "peak KiB"
  for query in "${queries[@]}"; do
    compare "$dir" "${query%%:*}" "${query#*:}"
  done
done
