#!/usr/bin/env bash
# Several translations in the searcher, in tmux at 80 x 25, on the imported King James, World
# English and Reina-Valera texts: D and Esc give back the screen as it was; D chooses the World
# English Bible, which the banner line then names; the King James banner is exact; the
# Reina-Valera finds "corazón" typed in UTF-8 in the criterion dialog, and NIÑO and ESPÍRITU as
# their small letters, and R reads its book names ("Juan 3:16", "Génesis 1:1"); W shows a verse in the
# three, one under another, says where the World English Bible lacks LUK 17:36, follows the
# list's highlight with Left and Right, and closes to the identical page. Every wait is bounded.
# With VERADYNE_TRANSLATIONS_DUMP set, the W window on JOH 3:16 is written there.
# Usage: tmux_translations.sh VERADYNE VERADYNE_COMMAND VERADYNE_IMPORT TRANSLATIONS_DIR
set -u

# shellcheck source=tests/tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
start_program_test translations kjv/JOH.TXT web/JOH.TXT rv1909/JOH.TXT -- "$@"
"$importer" --write-config "$work/veradyne.CFG" "$data/kjv/" ||
  fail "veradyne-import --write-config failed"
printf '%s\t%s\t%s\n' kjv "King James Version" "$data/kjv/" \
  web "World English Bible with Deuterocanon" "$data/web/" \
  rv1909 "Reina Valera 1909" "$data/rv1909/" >"$work/veradyne.translations"

open_searcher 25

wait_for "Select Books to Search" || exit 1
[[ $(screen | head -1) == "Veradyne Bible Text Searcher (King James Version)" ]] ||
  fail "the King James banner is not exact: $(screen | head -1)"
before=$(screen)
keys d
wait_for "Translations" || exit 1
screen | grep -qF "* kjv      King James Version" || fail "the King James text is not marked"
keys Down Escape
wait_gone "Translations" || exit 1
[[ "$(screen)" == "$before" ]] || fail "Esc in the translations window did not give back the screen"

keys d
wait_for "Translations" || exit 1
keys Down Enter
wait_for "Veradyne Bible Text Searcher (World English Bible with Deuterocanon)" || exit 1
screen | grep -qF "Path: $data/web/" || fail "the path bar does not show the web folder"

keys d
wait_for "* web" || exit 1
keys Down Enter
wait_for "Veradyne Bible Text Searcher (Reina Valera 1909)" || exit 1
keys a Enter
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Search Criterion" || exit 1
type_text "corazón & mana"
keys Enter
# corazón is typed with its accent, so found with it; mana also as maná.
wait_for "15 Found" 60 || exit 1
screen | grep -qF "PRO 4:23" || fail "'corazón & mana' did not find PRO 4:23 in the Reina-Valera"
keys Escape
wait_for "Select Books to Search" || exit 1
# Capitals: Ñ has its small letter in code page 437; Í has none there and is typed as í.
for search in "NIÑO:169" "ESPÍRITU:594"; do
  keys Enter
  wait_for "Enter the number of verses:" || exit 1
  keys 1 Enter
  wait_for "Search Criterion" || exit 1
  keys Home C-q y
  type_text "${search%%:*}"
  keys Enter
  wait_for "${search##*:} Found" 60 || fail "'${search%%:*}' did not find ${search##*:} verses"
  keys Escape
  wait_for "Select Books to Search" || exit 1
done
# R reads the Spanish book names, with the accents typed in UTF-8.
keys r
wait_for "Look Up a Reference" || exit 1
type_text "Juan 3:16"
keys Enter
wait_for "Porque de tal manera amó Dios al mundo" || exit 1
screen | grep -qF "JOH 3:16" || fail "R 'Juan 3:16' does not show JOH 3:16"
keys Escape
wait_for "Select Books to Search" || exit 1
keys r
wait_for "Look Up a Reference" || exit 1
type_text "Génesis 1:1"
keys Enter
wait_for "EN el principio crió Dios los cielos y la" || exit 1
keys Escape
wait_for "Select Books to Search" || exit 1

# Back to the King James text for W.
keys d
wait_for "* rv1909" || exit 1
keys Up Up Enter
wait_for "Veradyne Bible Text Searcher (King James Version)" || exit 1
keys a Enter
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Search Criterion" || exit 1
keys Home C-q y
type_text "two & field & taken"
keys Enter
wait_for "2 Found" 60 || exit 1
keys Down
wait_for "LUK 17:36"
before=$(screen)
keys w
wait_for "World English Bible with Deuterocanon" || exit 1
screen | grep -qF "LUK 17:36 is not in this translation." ||
  fail "W does not say that the World English Bible lacks LUK 17:36"
screen | grep -qF "Dos estarán en el campo" || fail "W does not show the Reina-Valera's LUK 17:36"
# Left moves the list to MAT 24:40, and the window follows.
keys Left
wait_for "Then shall two be in the field" || exit 1
screen | grep -qF "is not in this translation." && fail "W did not follow the highlight"
keys Right
wait_for "is not in this translation." || exit 1
keys w
wait_gone "World English Bible with Deuterocanon" || exit 1
[[ "$(screen)" == "$before" ]] || fail "closing W did not give back the page"
keys Escape
wait_for "Select Books to Search" || exit 1

keys Enter
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Search Criterion" || exit 1
keys Home C-q y
type_text "world & loved & only"
keys Enter
wait_for "1 Found" 60 || exit 1
keys w
wait_for "Reina Valera 1909" || exit 1
[[ -n ${VERADYNE_TRANSLATIONS_DUMP:-} ]] && screen >"$VERADYNE_TRANSLATIONS_DUMP"
keys Escape
wait_gone "Reina Valera 1909" || exit 1
keys Escape
wait_for "Select Books to Search" || exit 1

# The Reina-Valera numbers the great fish JON 2:1: W on the King James JON 1:17 shows it there,
# under its own reference.
keys Enter
wait_for "Enter the number of verses:" || exit 1
keys 1 Enter
wait_for "Search Criterion" || exit 1
keys Home C-q y
type_text "prepared & great & fish"
keys Enter
wait_for "1 Found" 60 || exit 1
keys w
wait_for "Reina Valera 1909" || exit 1
screen | grep -A1 -F "JON 2:1" | grep -qF "MAS Jehová había prevenido un gran pez" ||
  fail "W does not show the Reina-Valera's great fish under JON 2:1"
screen | grep -qF "is not in this translation." && fail "W says a translation lacks JON 1:17"
keys Escape
wait_gone "Reina Valera 1909" || exit 1
keys Escape
wait_for "Select Books to Search" || exit 1
keys Escape
wait_for PROMPT 20

[[ $(cat "$work/status" 2>/dev/null) == 0 ]] || fail "the exit status was not 0"
record=$(head -c 256 "$work/veradyne.CFG" | tail -c +2 | tr -d '\0')
[[ $record == "$data/kjv/"* ]] || fail "the settings keep the data path $record"

if [[ $failures -gt 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "tmux_translations: all passed"
