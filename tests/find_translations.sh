#!/usr/bin/env bash
# veradyne-find on the three imported translations (kjv, web, rv1909): the Spanish text finds
# words with accented letters typed in UTF-8; one run over the three (-d thrice, -t all) gives
# each translation's references exactly as a run on it alone, for a table of criteria.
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
# The capital of ó is not in code page 437 at all: typed, it is taken as ó.
for spelling in "CORAZóN" "CORAZÓN"; do
  [[ $("$finder" --count -d "$bibles/rv1909/" "$spelling") == "$count" ]] ||
    fail "'$spelling' is not found as often as 'corazón'"
done
# Capitals of code page 437 and capitals it lacks, in both languages; a word typed without
# accents finds the verses of its accented forms and of its own, unless --accents.
for search in "NIÑO:169" "ESPÍRITU:594" "-x =NIÑO:88"; do
  criterion=${search%%:*}
  # shellcheck disable=SC2086 # -x and the criterion are two words
  found=$("$finder" --count -d "$bibles/rv1909/" ${criterion})
  [[ $found == "${search##*:}" ]] || fail "'$criterion' found $found verses, not ${search##*:}"
done
union() { sort -u <("$finder" -d "$1" "$2") <("$finder" --accents -d "$1" "$3"); }
[[ $("$finder" -d "$bibles/kjv/" caesar | sort) == "$(union "$bibles/kjv/" cæsar caesar)" ]] ||
  fail "caesar does not find the verses of cæsar and its own"
[[ $("$finder" --count -d "$bibles/kjv/" caesar) == 41 &&
  $("$finder" --accents --count -d "$bibles/kjv/" caesar) == 3 &&
  $("$finder" --count -d "$bibles/kjv/" cæsar) == 38 ]] ||
  fail "caesar, caesar with --accents and cæsar do not find 41, 3 and 38 verses"
[[ $("$finder" --count -d "$bibles/rv1909/" espiritu) -gt \
  $("$finder" --accents --count -d "$bibles/rv1909/" espiritu) ]] ||
  fail "espiritu does not find more verses than with --accents"

# The finder beside a list naming the three, as an installed one finds the searcher's.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$finder" "$work/veradyne-find"
printf '%s\t%s\t%s\n' kjv "King James Version" "$bibles/kjv/" \
  web "World English Bible" "$bibles/web/" rv1909 "Reina Valera 1909" "$bibles/rv1909/" \
  >"$work/veradyne.translations"

for criterion in love "jesus & wept" "love & (brother | sister)" "dios | god" "corazón" "zzz"; do
  for verses in 1 3; do
    expected=""
    counts=""
    for name in kjv web rv1909; do
      alone=$("$finder" -n "$verses" -d "$bibles/$name/" "$criterion")
      [[ -n $alone ]] && expected+=$(sed "s/^/$name\t/" <<<"$alone")$'\n'
      counts+="$name"$'\t'"$("$finder" --count -n "$verses" -d "$bibles/$name/" "$criterion")"$'\n'
    done
    together=$("$finder" -n "$verses" -d "$bibles/kjv" -d "$bibles/web" -d "$bibles/rv1909" \
      "$criterion")
    [[ "$together"$'\n' == "$expected" || ( -z $together && -z $expected ) ]] ||
      fail "-d thrice differs from three runs ($criterion, $verses)"
    all=$("$work/veradyne-find" -t all -n "$verses" "$criterion")
    [[ $all == "$together" ]] || fail "-t all differs from -d thrice ($criterion, $verses)"
    count=$("$work/veradyne-find" -t all --count -n "$verses" "$criterion")
    [[ "$count"$'\n' == "$counts" ]] || fail "--count over three: $count ($criterion, $verses)"
  done
done
# The Reina-Valera numbers the great fish JON 2:1: over several translations it is found
# there, with its own reference; asked of it alone, its own numbers are meant.
fish=$("$work/veradyne-find" -t all --text --ref 'Jon 1:17')
[[ $fish == "kjv"$'\t'"JON 1:17"$'\t'"Now the LORD had prepared a great fish"*$'\n'"web"$'\t'"JON 1:17"*$'\n'"rv1909"$'\t'"JON 2:1"$'\t'"MAS Jehová había prevenido un gran pez"* ]] ||
  fail "-t all --ref 'Jon 1:17' gave: $fish"
prayed=$("$work/veradyne-find" -t rv1909 --ref 'Jon 2:2' -t kjv --references)
[[ $prayed == "rv1909"$'\t'"JON 2:2"$'\n'"kjv"$'\t'"JON 2:1" ]] ||
  fail "-t rv1909 -t kjv --ref 'Jon 2:2' gave: $prayed"
[[ $("$work/veradyne-find" -t rv1909 --ref 'Jon 2:1' --references) == "JON 2:1" ]] ||
  fail "-t rv1909 alone does not take its own numbers"
# The Spanish book names.
juan=$("$work/veradyne-find" -t rv1909 --ref 'Juan 3:16')
[[ $juan == $'JOH 3:16\tPorque de tal manera amó Dios al mundo'* ]] ||
  fail "-t rv1909 --ref 'Juan 3:16' gave: $juan"
"$work/veradyne-find" -t all -b JOH "zzz" >/dev/null
[[ $? == 1 ]] || fail "nothing found in three translations does not exit 1"

if [[ $failures -gt 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "find_translations: all passed"
