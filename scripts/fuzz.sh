#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in build-fuzz/ and runs them.
#   scripts/fuzz.sh                      every target for 60 seconds, side by side
#   scripts/fuzz.sh criterion 3600       one target for an hour
#   scripts/fuzz.sh all 600 -workers=2   every target, with more libFuzzer options
# Targets: criterion extended_criterion book_search word_index side_data config osis
# commentary_module key_decoder line_editor dos_path locale_text references translations
# extended_file topic_entry.
# New inputs are kept in build-fuzz/fuzz/corpus/TARGET, crashes in build-fuzz/fuzz/crashes/,
# each run's log in build-fuzz/fuzz/logs/TARGET.log. Copy an input worth keeping into
# fuzz/corpus/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-all}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
all=(criterion extended_criterion book_search word_index side_data config osis commentary_module
     key_decoder line_editor dos_path locale_text references translations extended_file topic_entry)

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh needs clang (Debian packages clang and libclang-rt-dev)" >&2
  exit 1
fi
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DVERADYNE_FUZZ=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target fuzz -j "$(nproc 2>/dev/null || echo 2)"

out=build-fuzz/fuzz
mkdir -p "$out/logs" "$out/crashes"
run() {
  local t=$1
  shift
  mkdir -p "$out/corpus/$t"
  "$out/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/crashes/$t-" "$@" "$out/corpus/$t" "fuzz/corpus/$t" \
    >"$out/logs/$t.log" 2>&1
}

targets=("$target")
[ "$target" = all ] && targets=("${all[@]}")
pids=()
for t in "${targets[@]}"; do
  [ -x "$out/fuzz_$t" ] || { echo "no fuzz target '$t' (${all[*]})" >&2; exit 2; }
  run "$t" "${@}" &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$t.log")
  echo "$t: $result, ${runs:-?} inputs run (log $out/logs/$t.log)"
done
exit $status
