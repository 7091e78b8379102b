#!/usr/bin/env bash
# Times whole processes side by side over the same 66 book files, at 1, 10, 50 and 200 times
# the King James text: veradyne-find reading every line (--no-index) against `grep -c -i -F`,
# `rg -j1 -c -i -F` and ripgrep with its own threads for the same words; veradyne-find through
# the index of the words beside the books (written by veradyne-import --index when missing);
# and both against Debian's `bible` concordance at 1x where its commands can say the criterion. Paired runs (the programs in turn, again and
# again), every output through a pipe; the one-thread columns on one processor when taskset
# is there, ripgrep's threads and the finder's own on every processor the machine gives.
#
# Before a cell is timed, every program's answer is checked, untimed:
#   - the finder's exit status must be 0 or 1 (2 is trouble: a cut or failed search) and the
#     references it prints must be as many as its --count says; through the index it must
#     print the very references it prints reading every line;
#   - grep's and ripgrep's matching lines must be as many as each other;
#   - where the peers are asked the same work (one word, or words joined by | within one
#     verse), the verses holding their matching lines must be exactly as many as the finder's
#     references; for & the peers are asked the OR of the words, a superset, so the finder's
#     count must not exceed theirs;
#   - `bible` matches whole words: its column is shown only where its count equals ours.
# A cell that fails a check is printed as "refused" with the counts, and no time or ratio.
#
# Usage: bench/compare.sh [BUILD_DIR] [KJV_DIR]   (defaults: build, BUILD_DIR/kjv)
# Settings: RUNS (pairs per query, 15), SCALES ("1 10 50 200"), CPU (the processor, 2),
#   CHECK_ONLY=1 (the checks alone, no timing), QUERIES (N:criterion lines, one per line,
#   in place of the suite), FIND_TOOL, IMPORT_TOOL, GREP, RG, BIBLE (the programs, for tests of
#   the checks; without the import tool the index is not made, and used where it is there).
# The larger data sets are made once beside the text (BUILD_DIR/kjv-x10, ...): each book's file
# is its text repeated, so every line and line end stays as it is.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
kjv=${2:-$build/kjv}
runs=${RUNS:-15}
scales=${SCALES:-1 10 50 200}
cpu=${CPU:-2}
check_only=${CHECK_ONLY:-0}

# ripgrep, hyperfine, /usr/bin/time and bible are installed when missing (as root).
[[ $check_only == 1 ]] || "$here/../scripts/ensure-packages.sh" --bench >/dev/null || true

find_tool=${FIND_TOOL:-$build/veradyne-find}
import_tool=${IMPORT_TOOL:-$build/veradyne-import}
grep_tool=${GREP:-grep}
rg_tool=${RG:-rg}
bible_tool=${BIBLE:-bible}
find_tool=$(realpath "$find_tool")
kjv=$(realpath "$kjv")
[[ -x $find_tool ]] || { echo "no $find_tool: build the veradyne-find target first" >&2; exit 1; }
[[ -f $kjv/GEN.TXT ]] || { echo "no book files in $kjv: run veradyne-import first" >&2; exit 1; }
command -v "$rg_tool" >/dev/null || { echo "no $rg_tool: install Debian's ripgrep" >&2; exit 1; }
if [[ $check_only != 1 ]]; then
  command -v hyperfine >/dev/null || { echo "no hyperfine: install Debian's hyperfine" >&2; exit 1; }
fi
have_bible=0
command -v "$bible_tool" >/dev/null && have_bible=1
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$cpu")

codes=(GEN EXO LEV NUM DEU JOS JDG RTH SA1 SA2 KI1 KI2 CH1 CH2 EZR NEH EST JOB PSA PRO ECC SON
       ISA JER LAM EZE DAN HOS JOE AMO OBA JON MIC NAH HAB ZEP HAG ZEC MAL MAT MAR LUK JOH ACT ROM
       CO1 CO2 GAL EPH PHI COL TH1 TH2 TI1 TI2 TIT PHM HEB JAM PE1 PE2 JO1 JO2 JO3 JUD REV)
files=("${codes[@]/%/.TXT}")

# The data set at `scale` times the text, made when missing.
data_dir() {
  local scale=$1
  if ((scale == 1)); then index_of "$kjv"; echo "$kjv"; return; fi
  local dir
  dir=$(dirname "$kjv")/$(basename "$kjv")-x$scale
  if [[ ! -f $dir/REV.TXT || $dir/REV.TXT -ot $kjv/REV.TXT ]]; then
    mkdir -p "$dir"
    for code in "${codes[@]}"; do
      for ((i = 0; i < scale; i++)); do cat "$kjv/$code.TXT"; done >"$dir/$code.TXT.part"
      mv "$dir/$code.TXT.part" "$dir/$code.TXT"
    done
  fi
  index_of "$dir"
  echo "$dir"
}

# The index beside the books, written when missing or older than a book.
index_of() {
  local dir=$1
  [[ -x $import_tool ]] || return 0
  if [[ ! -f $dir/WORDS.IDX ]] || [[ -n $(find "$dir/" -name '*.TXT' -newer "$dir/WORDS.IDX") ]]; then
    "$import_tool" --index "$dir/" >/dev/null
  fi
}

# Words of a criterion, for the peers.
words_of() {
  tr -c 'A-Za-z0-9' '\n' <<<"$1" | sed '/^$/d'
}

# Whether the peers' OR of the words is the criterion itself: one word or words joined by |,
# within one verse.
same_work() {
  local verses=$1 criterion=$2
  ((verses == 1)) && [[ $criterion != *"&"* ]]
}

# The commands `bible` takes for the criterion, when it can say it: its ref list is combined
# word by word from left to right, as the finder evaluates, so a criterion without brackets
# within one verse is a chain of ??first, ?and and ?or.
bible_commands() {
  local verses=$1 criterion=$2
  ((verses == 1)) || return 1
  [[ $criterion != *[\(\)]* ]] || return 1
  local rest=${criterion// /} first=1 word op
  while [[ -n $rest ]]; do
    word=${rest%%[&|]*}
    rest=${rest#"$word"}
    if ((first)); then echo "??$word"; first=0; else echo "?$op $word"; fi
    op=
    [[ $rest == "&"* ]] && op=and
    [[ $rest == "|"* ]] && op=or
    rest=${rest#?}
  done
}

# The number of verses holding a line of the peer's `FILE:LINE:` output on standard input.
verses_of_lines() {
  local dir=$1
  (cd "$dir" && awk -F: 'FNR == NR { hit[$1 ":" $2] = 1; next }
    FNR == 1 { verse = 0 }
    /^\037/ { verse++ }
    verse > 0 && (FILENAME ":" FNR) in hit { seen[FILENAME ":" verse] = 1 }
    END { n = 0; for (k in seen) n++; print n }' - "${files[@]}")
}

sum_counts() {
  awk -F: '{ n += $NF } END { print n + 0 }'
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

# Checks one cell; prints "ok COUNT BIBLE_OK" or "refused: REASON".
check_cell() {
  local dir=$1 verses=$2 criterion=$3
  local greps=() word
  while read -r word; do greps+=(-e "$word"); done < <(words_of "$criterion")
  local status=0 count printed
  count=$(cd "$dir" && "$find_tool" --no-index -d "$dir" -n "$verses" --count "$criterion" 2>/dev/null) || status=$?
  if ((status == 2)); then echo "refused: finder exit 2"; return; fi
  printed=$(cd "$dir" && "$find_tool" --no-index -d "$dir" -n "$verses" "$criterion" 2>/dev/null | wc -l) || true
  if [[ $printed != "$count" ]]; then
    echo "refused: finder printed $printed of $count"; return
  fi
  local whole indexed
  whole=$(cd "$dir" && "$find_tool" --no-index -d "$dir" -n "$verses" "$criterion" 2>/dev/null | md5sum) || true
  indexed=$(cd "$dir" && "$find_tool" -d "$dir" -n "$verses" "$criterion" 2>/dev/null | md5sum) || true
  if [[ $whole != "$indexed" ]]; then
    echo "refused: the finder prints other references through the index"; return
  fi
  local grep_lines rg_lines peer_verses
  grep_lines=$(cd "$dir" && "$grep_tool" -c -i -F "${greps[@]}" "${files[@]}" | sum_counts) || true
  rg_lines=$(cd "$dir" && "$rg_tool" -j1 -c -i -F "${greps[@]}" "${files[@]}" | sum_counts) || true
  if [[ $grep_lines != "$rg_lines" ]]; then
    echo "refused: grep $grep_lines lines, rg $rg_lines"; return
  fi
  peer_verses=$(cd "$dir" && "$rg_tool" -j1 -n -H --no-heading -i -F "${greps[@]}" "${files[@]}" |
    cut -d: -f1,2 | verses_of_lines "$dir") || true
  if same_work "$verses" "$criterion"; then
    if [[ $peer_verses != "$count" ]]; then
      echo "refused: finder $count, peers' verses $peer_verses"; return
    fi
  elif ((count > peer_verses)); then
    echo "refused: finder $count, more than the peers' $peer_verses verses"; return
  fi
  local bible_ok=0 commands bible_count
  if ((have_bible)) && [[ $dir == "$kjv" ]] && commands=$(bible_commands "$verses" "$criterion"); then
    mapfile -t bible_args <<<"$commands"
    bible_count=$("$bible_tool" "${bible_args[@]}" 2>&1 | sed -n 's/.*\[\([0-9]*\) refs[] ].*/\1/p' | tail -1)
    [[ $bible_count == "$count" ]] && bible_ok=1
  fi
  echo "ok $count $bible_ok"
}

# One query at one scale: the checks, then RUNS rounds of the programs in turn, each timed by
# hyperfine with its output through a pipe; then the medians and the ratios pair by pair.
compare() {
  local dir=$1 verses=$2 criterion=$3
  local verdict
  verdict=$(check_cell "$dir" "$verses" "$criterion")
  local label="$criterion"
  same_work "$verses" "$criterion" || label="$criterion (peers: OR)"
  if [[ $verdict != ok* ]]; then
    printf '%-44s %2s %s\n' "$label" "$verses" "$verdict"
    return
  fi
  local count bible_ok
  read -r _ count bible_ok <<<"$verdict"
  if [[ $check_only == 1 ]]; then
    printf '%-44s %2s checked: %s references\n' "$label" "$verses" "$count"
    return
  fi
  local greps=() word
  while read -r word; do greps+=(-e "$word"); done < <(words_of "$criterion")
  local q=()
  q+=("$(printf '%q ' "${pin[@]}" "$find_tool" --no-index -j 1 -d "$dir" -n "$verses" "$criterion")")
  q+=("$(printf '%q ' "${pin[@]}" "$grep_tool" -c -i -F "${greps[@]}" "${files[@]}")")
  q+=("$(printf '%q ' "${pin[@]}" "$rg_tool" -j1 -c -i -F "${greps[@]}" "${files[@]}")")
  q+=("$(printf '%q ' "$find_tool" --no-index -d "$dir" -n "$verses" "$criterion")")
  q+=("$(printf '%q ' "$rg_tool" -c -i -F "${greps[@]}" "${files[@]}")")
  q+=("$(printf '%q ' "$find_tool" -d "$dir" -n "$verses" "$criterion")")
  if ((bible_ok)); then
    local bible_args
    mapfile -t bible_args < <(bible_commands "$verses" "$criterion")
    q+=("$(printf '%q ' "${pin[@]}" "$bible_tool" "${bible_args[@]}")")
  fi
  local json times=() round
  json=$(mktemp)
  (cd "$dir" && hyperfine -N -i --output=pipe -w 2 -r 1 -- "${q[@]}" >/dev/null 2>&1) || true
  for ((round = 0; round < runs; round++)); do
    (cd "$dir" && hyperfine -N -i --output=pipe -r 1 --export-json "$json" -- \
      "${q[@]}" >/dev/null 2>&1)
    times+=("$(sed -n 's/.*"mean": *\([0-9.e+-]*\).*/\1/p' "$json" | tr '\n' ' ')")
  done
  rm -f "$json"
  column() { local k=$1 row; for row in "${times[@]}"; do set -- $row; awk -v x="${!k}" 'BEGIN {print x * 1000}'; done; }
  ratio() { local a=$1 b=$2 row; for row in "${times[@]}"; do set -- $row; awk -v x="${!a}" -v y="${!b}" 'BEGIN {print x / y}'; done; }
  local mine g r rt mine_all to_grep to_rg to_rgt bible_ms="-" to_bible="-" indexed to_whole
  local indexed_to_bible="-"
  mine=$(column 1 | summary)
  g=$(column 2 | summary)
  r=$(column 3 | summary)
  mine_all=$(column 4 | summary)
  rt=$(column 5 | summary)
  to_grep=$(ratio 1 2 | summary)
  to_rg=$(ratio 1 3 | summary)
  to_rgt=$(ratio 4 5 | summary)
  indexed=$(column 6 | summary)
  to_whole=$(ratio 6 4 | summary)
  if ((bible_ok)); then
    set -- $(column 7 | summary); bible_ms=$1
    set -- $(ratio 1 7 | summary); to_bible="$1 ($2-$3)"
    set -- $(ratio 6 7 | summary); indexed_to_bible="$1 ($2-$3)"
  fi
  local peak peak_indexed
  peak=$(cd "$dir" && peak_kib "$find_tool" --no-index -d "$dir" -n "$verses" "$criterion")
  peak_indexed=$(cd "$dir" && peak_kib "$find_tool" -d "$dir" -n "$verses" "$criterion")
  set -- $mine; local m="$1 ($2-$3)"
  set -- $g; local g1=$1
  set -- $r; local r1=$1
  set -- $mine_all; local ma=$1
  set -- $rt; local rt1=$1
  set -- $to_grep; local tg="$1 ($2-$3)"
  set -- $to_rg; local tr="$1 ($2-$3)"
  set -- $to_rgt; local trt="$1 ($2-$3)"
  set -- $indexed; local ix="$1 ($2-$3)"
  set -- $to_whole; local tw="$1 ($2-$3)"
  printf '%-44s %2s %8s %20s %8s %8s %17s %17s %8s %8s %17s %8s %17s %8s %20s %17s %17s %8s\n' \
    "$label" "$verses" "$count" "$m" "$g1" "$r1" "$tg" "$tr" "$ma" "$rt1" "$trt" "$bible_ms" \
    "$to_bible" "$peak" "$ix" "$tw" "$indexed_to_bible" "$peak_indexed"
}

ten="faith|hope|charity|grace|mercy|peace|truth|light|life|joy"
fifteen="$ten|love|sin|death|king|lord"
if [[ -n ${QUERIES:-} ]]; then
  mapfile -t queries <<<"$QUERIES"
else
  queries=("1:love" "1:Melchisedec" "1:the" "1:a" "1:love & brother" "1:love & (brother | sister)"
           "3:love & (brother | sister)" "9:love & (brother | sister)" "1:(faith | hope) & charity"
           "9:(faith | hope) & charity" "1:$ten" "1:$fifteen" "1:jesus & wept" "1:zebra")
fi

model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo 2>/dev/null | head -1)
echo "Machine: $(nproc) processors${model:+ ($model)}; $(uname -m); load average $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null)"
echo "veradyne-find --no-index -j 1 against grep -c -i -F and rg -j1 -c -i -F, and veradyne-find --no-index and rg -c -i -F with their own threads;" \
  "$runs paired runs per query; one-thread columns ${pin[*]:+pinned (${pin[*]})}," \
  "threads columns on every processor; times in ms, medians (lowest-highest)."
echo "find-x: veradyne-find through the index of the words (its own threads), against itself reading every line and against bible."
echo "For & criteria grep and ripgrep are asked the OR of the words (more work than ours:" \
  "they cannot say 'within N verses'); bible is asked its ??word/?and/?or chain at 1x only."
for scale in $scales; do
  dir=$(data_dir "$scale")
  echo
  echo "$scale x the text: $(cat "$dir"/*.TXT | wc -c | numfmt --to=iec)"
  printf '%-44s %2s %8s %20s %8s %8s %17s %17s %8s %8s %17s %8s %17s %8s %20s %17s %17s %8s\n' \
    criterion N refs "find ms (1 cpu)" "grep ms" "rg1 ms" "find/grep" "find/rg1" "find-j ms" \
    "rg ms" "find-j/rg" "bible ms" "find/bible" "peak KiB" "find-x ms" "find-x/find-j" \
    "find-x/bible" "x peak KiB"
  for query in "${queries[@]}"; do
    [[ -n $query ]] || continue
    compare "$dir" "${query%%:*}" "${query#*:}"
  done
done
