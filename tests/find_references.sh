#!/usr/bin/env bash
# veradyne-find's references, books by name and group, and counts per book, on the imported
# King James text.
# Usage: find_references.sh VERADYNE_FIND KJV_DIR
set -u

finder=${1:?usage: find_references.sh VERADYNE_FIND KJV_DIR}
kjv=${2:?}
if [[ ! -f $kjv/JOH.TXT ]]; then
  echo "the King James text is not imported into $kjv; skipping"
  exit 77
fi
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
vfind() { "$finder" -d "$kjv/" "$@"; }

wept=$(vfind --text --ref 'Jn 11:35')
[[ $wept == $'JOH 11:35\tJesus wept.' ]] || fail "--text --ref 'Jn 11:35' gave: $wept"
[[ $(vfind --ref 'Ps 23' | wc -l) == 6 ]] || fail "Ps 23 is not six verses"
[[ $(vfind --references --ref 'Gen 1:31-2:3' | tr '\n' ' ') == "GEN 1:31 GEN 2:1 GEN 2:2 GEN 2:3 " ]] ||
  fail "Gen 1:31-2:3 gave: $(vfind --references --ref 'Gen 1:31-2:3' | tr '\n' ' ')"
[[ $(vfind --references --ref 'Jude 3') == "JUD 1:3" ]] ||
  fail "Jude 3 gave: $(vfind --references --ref 'Jude 3')"
[[ $(vfind --references --ref 'John 3:16; 1 John 4:8' --ref '1Jn.4.8' | tr '\n' ' ') == "JOH 3:16 JO1 4:8 JO1 4:8 " ]] ||
  fail "a list of references is not printed in its order"
vfind --ref 'JOH 3:99' >/dev/null 2>&1
[[ $? == 1 ]] || fail "a verse the text lacks does not exit 1"
vfind --ref 'Jhon 3:16' >/dev/null 2>&1
[[ $? == 2 ]] || fail "an unknown book does not exit 2"

# A list saved with CR LF line ends, as the searcher saves it, read back.
saved=$(mktemp)
trap 'rm -f "$saved"' EXIT
vfind -n 3 faith | sed 's/$/\r/' >"$saved"
[[ $(vfind --refs "$saved" --references) == "$(vfind -n 3 faith)" ]] ||
  fail "--refs FILE does not give the list back"
[[ $(vfind -n 3 faith | head -20 | vfind --refs - --text | cut -f1) == "$(vfind -n 3 faith | head -20)" ]] ||
  fail "--refs - --text does not give the references of its input"
# A line of any length: the 36 verses of John 3 named one by one on a line of 350 bytes.
chapter=$(for verse in $(seq 36); do printf 'JOH 3:%d; ' "$verse"; done)
chapter=${chapter%; }
printf '%s\n' "$chapter" >"$saved"
[[ $(wc -c <"$saved") == 350 ]] || fail "the line of John 3 is not 350 bytes"
[[ $(vfind --refs "$saved" | wc -l) == 36 ]] || fail "--refs FILE with a 350-byte line does not print 36 verses"
[[ $(vfind --refs "$saved") == "$(printf '%s\n' "$chapter" | vfind --refs -)" ]] ||
  fail "--refs FILE and --refs - differ on a 350-byte line"

# The first words a newcomer types, and references as they are pasted.
[[ $(vfind jesus wept | tr '\n' ' ') == "MAT 26:75 MAR 14:72 JOH 11:35 " ]] ||
  fail "jesus wept gave: $(vfind jesus wept | tr '\n' ' ')"
said=$(vfind john 3:16 2>&1)
[[ $? == 2 && $said == *"to look up a verse: --ref 'john 3:16'"* ]] || fail "john 3:16 said: $said"
[[ $(vfind --ref 'John 3:16') == $'JOH 3:16\tFor God so loved the world,'* ]] ||
  fail "--ref 'John 3:16' gave: $(vfind --ref 'John 3:16')"
while IFS='|' read -r given expected; do
  got=$(vfind --references --ref "$given" | tr '\n' ' ')
  [[ $got == "$expected" ]] || fail "--ref '$given' gave: $got"
done <<'EOF'
Mal 4:6-Matt 1:1|MAL 4:6 MAT 1:1 
John 21:25-Acts 1:2|JOH 21:25 ACT 1:1 ACT 1:2 
Jn 3:16–18|JOH 3:16 JOH 3:17 JOH 3:18 
Jn 3:16—17|JOH 3:16 JOH 3:17 
Luke 3: 5-7|LUK 3:5 LUK 3:6 LUK 3:7 
1. Cor 13:4|CO1 13:4 
IISam 7:12|SA2 7:12 
St. John 3:16|JOH 3:16 
John 3:16 NIV|JOH 3:16 
“John 3:16”|JOH 3:16 
John 3:16|JOH 3:16 
23rd Psalm|PSA 23:1 PSA 23:2 PSA 23:3 PSA 23:4 PSA 23:5 PSA 23:6 
Juan 3:16|JOH 3:16 
EOF
[[ $(vfind --references --ref 'Jude.1' | wc -l) == 25 ]] || fail "Jude.1 is not the 25 verses of Jude"
past=$(vfind --references --ref 'Heb 13:20-30' 2>"$saved")
code=$?
[[ $code == 1 && $(echo $past) == "HEB 13:20 HEB 13:21 HEB 13:22 HEB 13:23 HEB 13:24 HEB 13:25" ]] ||
  fail "Heb 13:20-30 gave $code: $past"
[[ $(<"$saved") == "veradyne-find: HEB 13:20-30 runs past the end of the chapter: printed to HEB 13:25" ]] ||
  fail "Heb 13:20-30 said: $(<"$saved")"

for group in NT:MAT-REV Gospels:MAT,MAR,LUK,JOH MAT-JOH:MAT,MAR,LUK,JOH "Minor Prophets:HOS-MAL" \
  Paul:ROM-PHM Psalms,Jn:PSA,JOH; do
  books=${group%%:*}
  codes=${group#*:}
  if [[ $codes == *-* ]]; then
    codes=$("$finder" --books-list | cut -f1 | sed -n "/^${codes%-*}\$/,/^${codes#*-}\$/p" | paste -sd,)
  fi
  [[ $(vfind -b "$books" love) == "$(vfind -b "$codes" love)" ]] ||
    fail "-b '$books' does not give the answer of -b $codes"
done

stats=$(vfind --stats love)
plain=$(vfind love | cut -c1-3 | uniq -c | awk '{print $2 "\t" $1}')
[[ $stats == "$plain" ]] || fail "--stats does not give the counts of the plain output per book"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
