#!/usr/bin/env bash
# Times whole processes side by side over the same 66 book files, at 1, 10, 50 and 200 times
# the King James text. Two groups of columns, each timed by one hyperfine that is itself pinned
# (taskset on hyperfine, not on each command, so no column pays taskset's own start):
#   - on one processor (CPU): veradyne-find reading every line (--no-index -j 1), printing and
#     with --count, and through the index; `grep -c -i -F` and `rg -j1 -c -i -F` for the OR of
#     the words; `rg -U -j1` over verse records, the same work as the finder; the finder's own
#     --version; Debian's `bible` at 1x;
#   - on CPUS (seven processors): the finder with seven threads, printing and counting, reading
#     every line and through the index; `rg -j7 -c -i -F` and `rg -U -j7` likewise.
# A ratio divides two columns of one group only: a ratio across the groups is refused before
# anything is timed.
#
# Before a cell is timed, every program's answer is checked, untimed:
#   - the finder's exit status must be 0 or 1 (2 is trouble: a cut or failed search) and the
#     references it prints must be as many as its --count says; through the index it must
#     print the very references it prints reading every line;
#   - grep's and ripgrep's matching lines must be as many as each other;
#   - where a same-work peer exists (every criterion of one verse: a verse record, from its
#     \037 to the next, searched by `rg -U` with (?-u) so that no byte cuts a record), its count
#     of records must equal the finder's references, & included, so a finder printing nothing
#     is refused; elsewhere the finder's count must not exceed the records holding any word;
#   - `bible` matches whole words: its column is shown only where its count equals ours.
# A cell that fails a check is printed as "refused" with the counts, and no time or ratio.
#
# Usage: bench/compare.sh [BUILD_DIR] [KJV_DIR]   (defaults: build, BUILD_DIR/kjv)
# Settings: RUNS (paired rounds per query: a number, or SCALE:N pairs, "1:15 10:9 50:5 200:3"),
#   SCALES ("1 10 50 200"), CPU (the one processor, 2), CPUS (the seven, 2-8), GREP_UP_TO (the
#   largest scale grep is timed at, 10), RATIOS (the ratio columns, A/B by column name),
#   CHECK_ONLY=1 (the checks alone, no timing), QUERIES (lines N:CRITERION, "-x " before an
#   extended one, then optionally a tab and the rg -U pattern of the same work, "-P " before
#   one needing PCRE2, and a tab and bible's commands split by ";"), FIND_TOOL, IMPORT_TOOL,
#   GREP, RG, BIBLE (the programs, for tests of the checks; without the import tool the index
#   is not made, and used where it is there).
# The larger data sets are made once beside the text (BUILD_DIR/kjv-x10, ...): each book's file
# is its text repeated, so every line and line end stays as it is.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
kjv=${2:-$build/kjv}
runs_setting=${RUNS:-1:15 10:9 50:5 200:3}
scales=${SCALES:-1 10 50 200}
cpu=${CPU:-2}
cpus=${CPUS:-2-8}
grep_up_to=${GREP_UP_TO:-10}
check_only=${CHECK_ONLY:-0}
ratios=(${RATIOS:-find/rg find/rg-U find-c/rg find-c/rg-U find-x/rg find/bible find-x/bible
        find/version find-x/version find-j/rg-j find-jc/rg-j find-jx/rg-j find-jc/rg-jU})

# The columns of each group, by name; a ratio must not mix them.
one_cpu=(find find-c find-x grep rg rg-U version bible)
seven_cpus=(find-j find-jc find-jx rg-j rg-jU)
group_of() {
  local name=$1 c
  for c in "${one_cpu[@]}"; do [[ $c == "$name" ]] && { echo 1; return; }; done
  for c in "${seven_cpus[@]}"; do [[ $c == "$name" ]] && { echo 7; return; }; done
  echo none
}
for r in "${ratios[@]}"; do
  a=$(group_of "${r%/*}") b=$(group_of "${r#*/}")
  if [[ $a == none || $b == none ]]; then
    echo "refused: the ratio $r names no column" >&2; exit 2
  fi
  if [[ $a != "$b" ]]; then
    echo "refused: the ratio $r mixes a pinned column ($cpu) with the $cpus one" >&2; exit 2
  fi
done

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
  command -v taskset >/dev/null || { echo "no taskset: install Debian's util-linux" >&2; exit 1; }
fi
have_bible=0
command -v "$bible_tool" >/dev/null && have_bible=1

codes=(GEN EXO LEV NUM DEU JOS JDG RTH SA1 SA2 KI1 KI2 CH1 CH2 EZR NEH EST JOB PSA PRO ECC SON
       ISA JER LAM EZE DAN HOS JOE AMO OBA JON MIC NAH HAB ZEP HAG ZEC MAL MAT MAR LUK JOH ACT ROM
       CO1 CO2 GAL EPH PHI COL TH1 TH2 TI1 TI2 TIT PHM HEB JAM PE1 PE2 JO1 JO2 JO3 JUD REV)
files=("${codes[@]/%/.TXT}")

runs_at() {
  local scale=$1 pair
  if [[ $runs_setting != *:* ]]; then echo "$runs_setting"; return; fi
  for pair in $runs_setting; do [[ ${pair%%:*} == "$scale" ]] && { echo "${pair#*:}"; return; }; done
  echo 3
}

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

# The index beside the books, written again unless the finder takes it as true of them; its
# build's time and peak memory go to index_note.
index_of() {
  local dir=$1
  [[ -x $import_tool ]] || return 0
  local said
  said=$("$find_tool" --verbose --count -d "$dir/" the 2>&1 >/dev/null) || true
  if [[ $said != *"veradyne-find: the index "* || $said == *"; read whole"* ]]; then
    if [[ -x /usr/bin/time ]]; then
      /usr/bin/time -f '%e %M' -o "$dir/.index-build" "$import_tool" --index "$dir/" >/dev/null
      read -r secs kib <"$dir/.index-build"
      rm -f "$dir/.index-build"
      index_note="index built in $secs s, peak $((kib / 1024)) MiB"
    else
      "$import_tool" --index "$dir/" >/dev/null
    fi
  fi
}

# Words of a plain criterion, for the peers.
words_of() {
  tr -c 'A-Za-z0-9' '\n' <<<"$1" | sed '/^$/d'
}

# One verse record, from its \037 on, holding any of the words (ASCII only, so no byte of the
# text cuts a record).
record_of_any() {
  local alternation
  alternation=$(words_of "$1" | paste -sd'|')
  echo "(?-u)(?i)\\x1f[^\\x1f]*(?:$alternation)"
}

# The rg -U pattern doing the finder's work for a plain criterion of one verse: terms joined by
# &, each a word or a bracketed OR of words; the record holds a word of each, in any order.
# Prints nothing where the criterion is not of that form.
record_of_all() {
  local criterion=${1// /} term terms=()
  IFS='&' read -r -a terms <<<"$criterion"
  local alternations=()
  for term in "${terms[@]}"; do
    [[ $term == \(*\) ]] && term=${term:1:-1}
    [[ $term =~ ^[A-Za-z0-9]+(\|[A-Za-z0-9]+)*$ ]] || return 0
    alternations+=("(?:$term)")
  done
  local body
  case ${#alternations[@]} in
    1) body=${alternations[0]} ;;
    2) body="${alternations[0]}[^\\x1f]*${alternations[1]}|${alternations[1]}[^\\x1f]*${alternations[0]}" ;;
    *) return 0 ;;
  esac
  echo "(?-u)(?i)\\x1f[^\\x1f]*(?:$body)"
}

# The commands `bible` takes for a plain criterion, when it can say it: its ref list is
# combined word by word from left to right, as the finder evaluates, so a criterion without
# brackets within one verse is a chain of ??first, ?and and ?or.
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

sum_counts() {
  awk -F: '{ n += $NF } END { print n + 0 }'
}

# Records matching an rg -U pattern ("-P " before it for PCRE2), on `threads` threads.
rg_records_command() {
  local threads=$1 pattern=$2
  if [[ $pattern == "-P "* ]]; then
    printf '%q ' "$rg_tool" -j"$threads" -U -P --no-pcre2-unicode --count-matches "${pattern#-P }" "${files[@]}"
  else
    printf '%q ' "$rg_tool" -j"$threads" -U --count-matches "$pattern" "${files[@]}"
  fi
}

peak_kib() {
  if [[ -x /usr/bin/time ]]; then
    { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1
  else
    echo "?"
  fi
}

# The query's parts: verses, finder_args (-n N [-x] CRITERION), criterion, extended, the same
# work's pattern (given, or made for a plain criterion of one verse) and bible's commands.
parse_query() {
  local query=$1 asked pattern_field bible_field
  IFS=$'\t' read -r asked pattern_field bible_field <<<"$query"
  verses=${asked%%:*}
  criterion=${asked#*:}
  extended=0
  if [[ $criterion == "-x "* ]]; then extended=1; criterion=${criterion#-x }; fi
  finder_args=(-n "$verses")
  ((extended)) && finder_args+=(-x)
  finder_args+=("$criterion")
  same_pattern=${pattern_field:-}
  if [[ -z $same_pattern ]] && ((!extended && verses == 1)); then
    same_pattern=$(record_of_all "$criterion")
  fi
  bible_args=()
  if [[ -n ${bible_field:-} ]]; then
    IFS=';' read -r -a bible_args <<<"$bible_field"
  elif ((!extended)); then
    mapfile -t bible_args < <(bible_commands "$verses" "$criterion" || true)
  fi
}

# Checks one cell; prints "ok COUNT BIBLE_OK" or "refused: REASON".
check_cell() {
  local dir=$1
  local status=0 count printed
  count=$(cd "$dir" && "$find_tool" --no-index -d "$dir" --count "${finder_args[@]}" 2>/dev/null) || status=$?
  if ((status == 2)); then echo "refused: finder exit 2"; return; fi
  printed=$(cd "$dir" && "$find_tool" --no-index -d "$dir" "${finder_args[@]}" 2>/dev/null | wc -l) || true
  if [[ $printed != "$count" ]]; then
    echo "refused: finder printed $printed of $count"; return
  fi
  local whole indexed
  whole=$(cd "$dir" && "$find_tool" --no-index -d "$dir" "${finder_args[@]}" 2>/dev/null | md5sum) || true
  indexed=$(cd "$dir" && "$find_tool" -d "$dir" "${finder_args[@]}" 2>/dev/null | md5sum) || true
  if [[ $whole != "$indexed" ]]; then
    echo "refused: the finder prints other references through the index"; return
  fi
  if ((!extended)); then
    local greps=() word grep_lines rg_lines any_records
    while read -r word; do greps+=(-e "$word"); done < <(words_of "$criterion")
    grep_lines=$(cd "$dir" && "$grep_tool" -c -i -F "${greps[@]}" "${files[@]}" | sum_counts) || true
    rg_lines=$(cd "$dir" && "$rg_tool" -j1 -c -i -F "${greps[@]}" "${files[@]}" | sum_counts) || true
    if [[ $grep_lines != "$rg_lines" ]]; then
      echo "refused: grep $grep_lines lines, rg $rg_lines"; return
    fi
    any_records=$(cd "$dir" && eval "$(rg_records_command 1 "$(record_of_any "$criterion")")" | sum_counts) || true
    if ((count > any_records)); then
      echo "refused: finder $count, more than the $any_records verses holding any word"; return
    fi
  fi
  if [[ -n $same_pattern ]]; then
    local records
    records=$(cd "$dir" && eval "$(rg_records_command 1 "$same_pattern")" | sum_counts) || true
    if [[ $records != "$count" ]]; then
      echo "refused: finder $count, rg -U $records verses"; return
    fi
  fi
  local bible_ok=0 bible_count
  if ((have_bible)) && [[ $dir == "$kjv" ]] && ((${#bible_args[@]})); then
    # "[N refs]" after the last command, or "not found" for a word in no verse
    bible_count=$("$bible_tool" "${bible_args[@]}" 2>&1 |
      sed -n -e 's/.*\[\([0-9]*\) refs[] ].*/\1/p' -e 's/.*\.\.\. not found\..*/0/p' | tail -1)
    [[ $bible_count == "$count" ]] && bible_ok=1
  fi
  echo "ok $count $bible_ok"
}

# The hyperfine rounds of one group: `runs` rounds, each command once, every round's means on
# one line of `out` (seconds).
time_group() {
  local dir=$1 cpu_list=$2 out=$3
  shift 3
  local json round
  json=$(mktemp)
  (cd "$dir" && taskset -c "$cpu_list" hyperfine -N -i --output=pipe -w 1 -r 1 -- "$@" >/dev/null 2>&1) || true
  for ((round = 0; round < runs; round++)); do
    (cd "$dir" && taskset -c "$cpu_list" hyperfine -N -i --output=pipe -r 1 --export-json "$json" -- \
      "$@" >/dev/null 2>&1)
    sed -n 's/.*"mean": *\([0-9.e+-]*\).*/\1/p' "$json" | tr '\n' ' ' >>"$out"
    echo >>"$out"
  done
  rm -f "$json"
}

# One query at one scale: the checks, then the rounds of both groups in turn; then the medians
# and the ratios round by round.
compare() {
  local dir=$1 scale=$2 query=$3
  parse_query "$query"
  local label="$criterion"
  ((extended)) && label="-x $criterion"
  local verdict
  verdict=$(check_cell "$dir")
  if [[ $verdict != ok* ]]; then
    printf '| `%s` | %s | %s |\n' "${label//|/\\|}" "$verses" "$verdict"
    return
  fi
  local count bible_ok
  read -r _ count bible_ok <<<"$verdict"
  if [[ $check_only == 1 ]]; then
    printf '| `%s` | %s | checked: %s references%s |\n' "${label//|/\\|}" "$verses" "$count" "${bible_args[0]:+, bible $( ((bible_ok)) && echo agrees || echo differs)}"
    return
  fi
  local greps=() word
  ((extended)) || while read -r word; do greps+=(-e "$word"); done < <(words_of "$criterion")
  # name and command of each column that has a command here
  local names1=() cmds1=() names7=() cmds7=()
  names1+=(find); cmds1+=("$(printf '%q ' "$find_tool" --no-index -j 1 -d "$dir" "${finder_args[@]}")")
  names1+=(find-c); cmds1+=("$(printf '%q ' "$find_tool" --no-index -j 1 -d "$dir" --count "${finder_args[@]}")")
  names1+=(find-x); cmds1+=("$(printf '%q ' "$find_tool" -j 1 -d "$dir" "${finder_args[@]}")")
  if ((!extended)); then
    if ((scale <= grep_up_to)); then
      names1+=(grep); cmds1+=("$(printf '%q ' "$grep_tool" -c -i -F "${greps[@]}" "${files[@]}")")
    fi
    names1+=(rg); cmds1+=("$(printf '%q ' "$rg_tool" -j1 -c -i -F "${greps[@]}" "${files[@]}")")
  fi
  [[ -z $same_pattern ]] || { names1+=(rg-U); cmds1+=("$(rg_records_command 1 "$same_pattern")"); }
  names1+=(version); cmds1+=("$(printf '%q ' "$find_tool" --version)")
  ((bible_ok)) && { names1+=(bible); cmds1+=("$(printf '%q ' "$bible_tool" "${bible_args[@]}")"); }
  names7+=(find-j); cmds7+=("$(printf '%q ' "$find_tool" --no-index -j 7 -d "$dir" "${finder_args[@]}")")
  names7+=(find-jc); cmds7+=("$(printf '%q ' "$find_tool" --no-index -j 7 -d "$dir" --count "${finder_args[@]}")")
  names7+=(find-jx); cmds7+=("$(printf '%q ' "$find_tool" -j 7 -d "$dir" "${finder_args[@]}")")
  ((extended)) || { names7+=(rg-j); cmds7+=("$(printf '%q ' "$rg_tool" -j7 -c -i -F "${greps[@]}" "${files[@]}")"); }
  [[ -z $same_pattern ]] || { names7+=(rg-jU); cmds7+=("$(rg_records_command 7 "$same_pattern")"); }
  local t1 t7
  t1=$(mktemp) t7=$(mktemp)
  time_group "$dir" "$cpu" "$t1" "${cmds1[@]}"
  time_group "$dir" "$cpus" "$t7" "${cmds7[@]}"
  # the file and field of a column
  where() {
    local name=$1 i
    for i in "${!names1[@]}"; do [[ ${names1[i]} == "$name" ]] && { echo "$t1 $((i + 1))"; return; }; done
    for i in "${!names7[@]}"; do [[ ${names7[i]} == "$name" ]] && { echo "$t7 $((i + 1))"; return; }; done
  }
  ms() {
    local at
    at=$(where "$1")
    [[ -n $at ]] || { echo -; return; }
    set -- $at
    awk -v k="$2" '{print $k * 1000}' "$1" | sort -g |
      awk '{v[NR] = $1} END {printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
  }
  ratio() {
    local a b
    a=$(where "${1%/*}") b=$(where "${1#*/}")
    [[ -n $a && -n $b ]] || { echo -; return; }
    set -- $a $b
    awk -v a="$2" -v b="$4" '{print $a / $b}' "$1" | sort -g |
      awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                             printf "%.2f (%.2f-%.2f)", m, v[1], v[NR]}'
  }
  local row name r
  row="| \`${label//|/\\|}\` | $verses | $count"
  for name in "${one_cpu[@]}" "${seven_cpus[@]}"; do row+=" | $(ms "$name")"; done
  for r in "${ratios[@]}"; do row+=" | $(ratio "$r")"; done
  local peak peak_indexed
  peak=$(cd "$dir" && peak_kib "$find_tool" --no-index -j 7 -d "$dir" "${finder_args[@]}")
  peak_indexed=$(cd "$dir" && peak_kib "$find_tool" -j 7 -d "$dir" "${finder_args[@]}")
  echo "$row | $peak | $peak_indexed |"
  rm -f "$t1" "$t7"
}

if [[ -n ${QUERIES:-} ]]; then
  mapfile -t queries <<<"$QUERIES"
else
  tab=$'\t'
  queries=("1:love" "1:Melchisedec" "1:the" "1:zebra" "1:jesus & wept" "1:love & brother"
           "1:love & (brother | sister)" "3:love & (brother | sister)" "1:love & money"
           "1:love & hate"
           "1:-x \"love of money\"$tab(?-u)(?i)\\x1f[^\\x1f]*\\blove[^\\w\\x1f]+of[^\\w\\x1f]+money\\b"
           "1:-x =love$tab(?-u)(?i)\\x1f[^\\x1f]*\\blove\\b$tab??love"
           "1:-x love & !hate$tab-P (?i)\\x1f(?![^\\x1f]*hate)[^\\x1f]*love"
           "1:-x love NEAR/3 brother$tab(?-u)(?i)\\x1f[^\\x1f]*(?:love\\w*(?:[^\\w\\x1f]+\\w+){0,2}[^\\w\\x1f]+\\w*brother|brother\\w*(?:[^\\w\\x1f]+\\w+){0,2}[^\\w\\x1f]+\\w*love)"
           "1:-x (=brother | =sister) & =love$tab(?-u)(?i)\\x1f[^\\x1f]*(?:\\b(?:brother|sister)\\b[^\\x1f]*\\blove\\b|\\blove\\b[^\\x1f]*\\b(?:brother|sister)\\b)$tab??brother;?or sister;?and love")
fi

model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo 2>/dev/null | head -1)
echo "Machine: $(nproc) processors${model:+ ($model)}; $(uname -m); load average $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null)"
echo "One-processor columns: one hyperfine pinned to processor $cpu; seven-thread columns: one" \
  "hyperfine pinned to processors $cpus (-j 7, rg -j7). Times in ms, medians of paired rounds;" \
  "ratios round by round, median (lowest-highest)."
header="| criterion | N | refs"
for name in "${one_cpu[@]}" "${seven_cpus[@]}"; do header+=" | $name ms"; done
for r in "${ratios[@]}"; do header+=" | $r"; done
header+=" | peak KiB | x peak KiB |"
for scale in $scales; do
  index_note=
  dir=$(data_dir "$scale")
  index_of "$dir"
  runs=$(runs_at "$scale")
  echo
  echo "$scale x the text: $(cat "$dir"/*.TXT | wc -c | numfmt --to=iec); $runs rounds${index_note:+; $index_note}; load average $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null)"
  echo "$header"
  echo "$header" | sed 's/[^|]\+/---/g'
  for query in "${queries[@]}"; do
    [[ -n $query ]] || continue
    compare "$dir" "$scale" "$query"
  done
done
