#!/usr/bin/env bash
# Times whole processes side by side over the same 66 book files: veradyne-find against
# grep -c -i -F for the same words, and prints the ratios and veradyne-find's peak memory.
# Usage: bench/compare.sh [BUILD_DIR] [KJV_DIR]   (defaults: build, BUILD_DIR/kjv)
# Uses hyperfine when it is installed, else a plain timing loop.
set -euo pipefail

build=${1:-build}
kjv=${2:-$build/kjv}
find_tool=$(realpath "$build/veradyne-find")
kjv=$(realpath "$kjv")
runs=${RUNS:-30}

[[ -x $find_tool ]] || { echo "no $find_tool: build the veradyne-find target first" >&2; exit 1; }
[[ -f $kjv/GEN.TXT ]] || { echo "no book files in $kjv: run veradyne-import first" >&2; exit 1; }

cd "$kjv"
files=()
while read -r code; do files+=("$code.TXT"); done < <(
  printf '%s\n' GEN EXO LEV NUM DEU JOS JDG RTH SA1 SA2 KI1 KI2 CH1 CH2 EZR NEH EST JOB PSA PRO \
    ECC SON ISA JER LAM EZE DAN HOS JOE AMO OBA JON MIC NAH HAB ZEP HAG ZEC MAL MAT MAR LUK JOH \
    ACT ROM CO1 CO2 GAL EPH PHI COL TH1 TH2 TI1 TI2 TIT PHM HEB JAM PE1 PE2 JO1 JO2 JO3 JUD REV)

# Mean wall time in milliseconds of a command given as words.
mean_ms() {
  if command -v hyperfine >/dev/null; then
    local json
    json=$(mktemp)
    hyperfine -N -w 3 -r "$runs" --export-json "$json" -- "$(printf '%q ' "$@")" >/dev/null 2>&1 ||
      hyperfine -w 3 -r "$runs" --export-json "$json" -- "$(printf '%q ' "$@")" >/dev/null 2>&1
    sed -n 's/.*"mean": *\([0-9.e+-]*\).*/\1/p' "$json" | head -1 | awk '{printf "%.2f", $1 * 1000}'
    rm -f "$json"
  else
    local start end i
    for ((i = 0; i < 3; i++)); do "$@" >/dev/null 2>&1 || true; done
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1 || true; done
    end=$(date +%s%N)
    awk -v ns=$((end - start)) -v n="$runs" 'BEGIN {printf "%.2f", ns / n / 1e6}'
  fi
}

peak_kib() {
  if [[ -x /usr/bin/time ]]; then
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
  else
    echo "?"
  fi
}

printf '%-80s %9s %9s %7s %9s\n' "criterion (verses)" "find ms" "grep ms" "ratio" "peak KiB"
compare() {  # verses criterion grep-words...
  local verses=$1 criterion=$2
  shift 2
  local greps=()
  for word in "$@"; do greps+=(-e "$word"); done
  local ours theirs
  ours=$(mean_ms "$find_tool" -d "$kjv" -n "$verses" "$criterion")
  theirs=$(mean_ms grep -c -i -F "${greps[@]}" "${files[@]}")
  printf '%-80s %9s %9s %7s %9s\n' "$criterion ($verses)" "$ours" "$theirs" \
    "$(awk -v a="$ours" -v b="$theirs" 'BEGIN {printf "%.2f", a / b}')" \
    "$(peak_kib "$find_tool" -d "$kjv" -n "$verses" "$criterion")"
}

ten="faith | hope | charity | grace | mercy | peace | truth | light | life | joy"
for verses in 1 5 9; do
  compare "$verses" love love
  compare "$verses" Melchisedec Melchisedec
  compare "$verses" the the
  compare "$verses" "love & (brother | sister)" love brother sister
  compare "$verses" "(faith | hope) & charity" faith hope charity
  compare "$verses" "$ten" faith hope charity grace mercy peace truth light life joy
done
