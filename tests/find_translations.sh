#!/usr/bin/env bash
# veradyne-find on the three imported translations (kjv, web, rv1909): the Spanish text finds
# words with accented letters typed in UTF-8.
# Usage: find_translations.sh VERADYNE_FIND TRANSLATIONS_DIR
set -u

finder=${1:?usage: find_translations.sh VERADYNE_FIND TRANSLATIONS_DIR}
bibles=${2:?}
for name in kjv web rv1909; do
  if [[ ! -f $bibles/$name/JOH.TXT ]]; then
    echo "the translation $name is not imported into $bibles/$name; skipping"
    exit 77
  fi
done
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
export LC_ALL=C.UTF-8

text=$("$finder" --text -b PRO -d "$bibles/rv1909/" "corazón & guarda")
[[ $text == *$'PRO 4:23\tSobre toda cosa guardada guarda tu corazón'* ]] ||
  fail "--text on PRO for 'corazón & guarda' gave: $text"
count=$("$finder" --count -d "$bibles/rv1909/" "corazón")
[[ $count -gt 500 ]] || fail "'corazón' found $count times in the Reina-Valera"
# Letter case is folded for a to z only: the capital of ó is not in code page 437 at all.
[[ $("$finder" --count -d "$bibles/rv1909/" "CORAZóN") == "$count" ]] ||
  fail "'CORAZóN' is not found as often as 'corazón'"

if [[ $failures -gt 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "find_translations: all passed"
