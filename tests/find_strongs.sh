#!/usr/bin/env bash
# veradyne-find on the King James text imported with its Strong's numbers: the numbers are
# found as words within N verses, hidden from the printed text unless asked for, and the
# lexicon beside the books defines them.
# Usage: find_strongs.sh VERADYNE_FIND KJV_STRONGS_DIR
set -u

finder=${1:?usage: find_strongs.sh VERADYNE_FIND KJV_STRONGS_DIR}
kjv=${2:?}
if [[ ! -f $kjv/JOH.TXT || ! -f $kjv/STRONGS.LEX ]]; then
  echo "the King James text with its numbers is not imported into $kjv; skipping"
  exit 77
fi
export LC_ALL=C.UTF-8
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

hidden=$("$finder" --text -b JOH -d "$kjv" "<G0025> & world & only")
[[ $hidden == "JOH 3:16"$'\t'"For God so loved the world, that he gave his only begotten Son,"* ]] ||
  fail "--text hides the numbers, gave: $hidden"
shown=$("$finder" --text --strongs -b JOH -d "$kjv" "<G0025> & world & only")
[[ $shown == *"so <G3779> loved <G0025> the world <G2889>,"* ]] || fail "--strongs shows them: $shown"
json=$("$finder" --json -b JOH -d "$kjv" "<G0025> & world & only")
[[ $json != *"<G0025>"* && $json == *'"text": "For God so loved'* ]] || fail "--json hides them: $json"

count=$("$finder" --count -n 3 -d "$kjv" "<G0026> & <G4102>")
[[ $count == 35 ]] || fail "<G0026> & <G4102> within 3 verses: $count references, not 35"

padded=$("$finder" -d "$kjv" --define G0025)
short=$("$finder" -d "$kjv" --define g25)
[[ $padded == "$short" ]] || fail "--define G0025 and g25 differ"
[[ $padded == "G0025 ἀγαπάω agapáō (ag-ap-ah'-o)"$'\n'"  to love (in a social or moral sense)"* ]] ||
  fail "--define G0025 gave: $padded"
hebrew=$("$finder" -d "$kjv" --define H430)
[[ $hebrew == "H0430 אלהים 'ĕlôhîym (el-o-heem')"* ]] || fail "--define H430 gave: $hebrew"
ascii=$(LC_ALL=C "$finder" -d "$kjv" --define G25 | head -1)
[[ $ascii == "G0025 agapao (ag-ap-ah'-o)" ]] || fail "--define in the C locale gave: $ascii"

"$finder" -d "$kjv" --define G9999 >/dev/null 2>/tmp/strongs-err.$$
status=$?
message=$(cat /tmp/strongs-err.$$)
rm -f /tmp/strongs-err.$$
[[ $status == 1 && $message == "veradyne-find: G9999 is not in the lexicon" ]] ||
  fail "an unknown number: status $status, '$message'"
both=$("$finder" -d "$kjv" --define G26 H430 | grep -v '^ ')
[[ $both == "G0026 "*$'\n'"H0430 "* ]] || fail "--define G26 H430 gave: $both"
[[ $("$finder" -d "$kjv" --define 'G26,H430' | grep -v '^ ') == "$both" ]] ||
  fail "--define 'G26,H430' differs from --define G26 H430"
one=$("$finder" -d "$kjv" --define G26 G99999 2>/tmp/strongs-err.$$)
status=$?
message=$(cat /tmp/strongs-err.$$)
rm -f /tmp/strongs-err.$$
[[ $status == 1 && $one == "G0026 "* && $message == "veradyne-find: G99999 is not in the lexicon" ]] ||
  fail "--define G26 G99999: status $status, '$one', '$message'"
whole=$("$finder" -d "$kjv" --define G5087 G4095)
[[ $whole == *"to place"*"drink"* ]] || fail "--define G5087 G4095 gave: $whole"
"$finder" -d "$kjv" --define X25 >/dev/null 2>&1
[[ $? == 2 ]] || fail "a malformed number is trouble (2)"

# The words a number tags, with their counts: each is what a search of the number finds it by.
renderings=$("$finder" -d "$kjv" --renderings G4100)
[[ $renderings == $'believe\t'*$'\nbelieved\t'* ]] || fail "--renderings G4100 gave: ${renderings:0:80}"
believed=$(grep -P '^believed\t' <<<"$renderings" | cut -f2)
[[ $believed -gt 0 && $believed -le $("$finder" -d "$kjv" --count -x '=believed & <G4100>') ]] ||
  fail "believed is tagged G4100 $believed times, more than its verses"
[[ $("$finder" -d "$kjv" --renderings g4100) == "$renderings" ]] || fail "g4100 is not G4100"
"$finder" -d "$kjv" --renderings X1 >/dev/null 2>&1
[[ $? == 2 ]] || fail "--renderings X1 is not trouble (2)"

((failures == 0)) && echo "Strong's numbers searched, hidden, shown and defined"
exit $((failures > 0))
