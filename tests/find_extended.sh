#!/usr/bin/env bash
# veradyne-find -x on the imported King James text: a phrase, whole words within 3 verses,
# a word without another, the case of letters, words near each other and a regular expression.
# Usage: find_extended.sh VERADYNE_FIND KJV_DIR
set -u

finder=${1:?usage: find_extended.sh VERADYNE_FIND KJV_DIR}
kjv=${2:?}
if [[ ! -f $kjv/TI1.TXT ]]; then
  echo "the King James text is not imported into $kjv; skipping"
  exit 77
fi
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Each match's verses on one line, the reference first.
windows() {
  awk -F '\t' '!/^ / { if (w != "") print w; w = $1 "\t" $2; next } { w = w " " $2 } END { if (w != "") print w }'
}

phrase=$("$finder" -d "$kjv/" -x '"love of money"')
[[ $phrase == "TI1 6:10" ]] || fail "\"love of money\" found: $phrase"

# Whole words: no window of the extended search lacks the whole word faith, while the plain
# language also finds windows that have only faithful.
whole=$("$finder" -d "$kjv/" -n 3 --text --context -x '=faith & =works' | windows)
[[ -n $whole ]] || fail "=faith & =works found nothing"
lacking=$(grep -viwE 'faith' <<<"$whole" | cut -f1)
[[ -z $lacking ]] || fail "=faith & =works found windows without the whole word faith: $lacking"
parts=$("$finder" -d "$kjv/" -n 3 --text --context 'faith & works' | windows)
only=$(grep -viwE 'faith' <<<"$parts" | cut -f1)
[[ -n $only ]] || fail "the plain language found no window with faithful alone"
for reference in $only; do
  grep -qxF "$reference" <<<"$(cut -f1 <<<"$whole")" && fail "$reference has only faithful"
done

# A word without another.
alone=$("$finder" -d "$kjv/" --text -x 'shepherd & !sheep')
[[ -n $alone ]] || fail "shepherd & !sheep found nothing"
grep -qi sheep <<<"$(cut -f2 <<<"$alone" | sed 's/shepherd//gI')" &&
  fail "shepherd & !sheep found a verse with sheep"
[[ $(grep -ci shepherd <<<"$alone") == $(wc -l <<<"$alone") ]] ||
  fail "shepherd & !sheep found a verse without shepherd"

# The case of letters.
exact=$("$finder" -d "$kjv/" --count --case -x '=LORD & =Lord')
folded=$("$finder" -d "$kjv/" --count -x '=LORD & =Lord')
((exact > 0 && exact < folded)) || fail "--case found $exact, without it $folded"

# Field terms: the words of Christ within 3 verses, a note, the divine name, a field that is
# none. Every verse that has kingdom and heaven in the words of Christ has both words.
red=$("$finder" -d "$kjv/" -n 3 -x 'red:kingdom & red:heaven')
[[ $(wc -l <<<"$red") == 40 ]] || fail "red:kingdom & red:heaven -n 3 found $(wc -l <<<"$red")"
one=$("$finder" -d "$kjv/" -x 'red:kingdom & red:heaven')
plain=$("$finder" -d "$kjv/" -x 'kingdom & heaven')
(($(wc -l <<<"$one") < $(wc -l <<<"$plain"))) && [[ -z $(comm -23 <(sort <<<"$one") <(sort <<<"$plain")) ]] ||
  fail "red:kingdom & red:heaven found what kingdom & heaven does not"
[[ $("$finder" -d "$kjv/" -b Genesis -x 'note:=expansion') == "GEN 1:6" ]] ||
  fail "note:=expansion is not GEN 1:6"
[[ $("$finder" -d "$kjv/" --count -x 'divine:=lord & !=lord') == 0 ]] ||
  fail "the divine name LORD stands outside the word lord"
message=$("$finder" -d "$kjv/" -x 'love & nte:hebrew' 2>&1 >/dev/null)
status=$?
[[ $status == 2 && $message == *"there is no field nte: the fields are red, added, divine,"* ]] ||
  fail "nte:hebrew: status $status, $message"

# A malformed criterion: exit 2 and the place.
message=$("$finder" -d "$kjv/" -x 'love of money' 2>&1 >/dev/null)
status=$?
[[ $status == 2 && $message == *"put & or | between love and of, at column 6"* ]] ||
  fail "love of money: status $status, $message"

# Words near each other, in either order or in this one, and a phrase as words one after another.
near=$("$finder" -d "$kjv/" -x 'faith NEAR/2 hope' | tr '\n' ' ')
[[ $near == "CO1 13:13 PE1 1:21 " ]] || fail "faith NEAR/2 hope found: $near"
[[ -z $("$finder" -d "$kjv/" -x '=hope BEFORE/2 =faith') ]] || fail "hope BEFORE/2 faith found a verse"
[[ $("$finder" -d "$kjv/" -x '=love BEFORE/1 =of & =money') == "TI1 6:10" ]] ||
  fail "=love BEFORE/1 =of & =money is not TI1 6:10"

# A regular expression, and one that does not read: exit 2 and the place.
forms=$("$finder" -d "$kjv/" --count -x '/\blov(e|ed|eth)\b/')
spelled=$("$finder" -d "$kjv/" --count -x '=love | =loved | =loveth')
[[ $forms == "$spelled" ]] || fail "the expression found $forms, the whole words $spelled"
message=$("$finder" -d "$kjv/" -x 'love & /lov(e/' 2>&1 >/dev/null)
status=$?
[[ $status == 2 && $message == *"fix the regular expression: missing ), at column 12"* ]] ||
  fail "/lov(e/: status $status, $message"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "find -x passed: the phrase in TI1 6:10, $(wc -l <<<"$whole") windows of whole words" \
  "(the plain language $(wc -l <<<"$parts")), case $exact against $folded," \
  "red:kingdom & red:heaven $(wc -l <<<"$red") within 3 verses"
