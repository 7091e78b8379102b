#!/usr/bin/env bash
# Renders the screens a user meets first into docs/ as SVG pictures, from the real program's
# page on the headless backend (build/tools/screens/render-screens), on the King James text, and
# the side-by-side window on the three translations of BUILD_DIR/share/, the lexicon window on
# the King James text with its Strong's numbers (BUILD_DIR/kjv-strongs/), the text window's
# red letters and notes from the side data, and the topics window and a topic's verses from the
# topics beside the translations (BUILD_DIR/share/TOPICS.DAT).
#   scripts/render-screens.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

scripts/ensure-packages.sh
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target render-screens veradyne-import translations_text \
  -j "$(nproc 2>/dev/null || echo 2)"
if ! "$build/veradyne-import" --check "$build/kjv" >/dev/null 2>&1; then
  "$build/veradyne-import" KJV "$build/kjv"
fi
if ! "$build/veradyne-import" --check "$build/kjv-strongs" >/dev/null 2>&1 ||
   [ ! -f "$build/kjv-strongs/STRONGS.LEX" ]; then
  "$build/veradyne-import" --strongs KJV "$build/kjv-strongs" >/dev/null
  "$build/veradyne-import" --lexicon "$build/kjv-strongs" >/dev/null
fi
"$build/tools/screens/render-screens" "$build/kjv" docs "$build/share"
