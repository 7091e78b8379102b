#!/usr/bin/env bash
# veradyne-find's reader options on the imported King James text: --format against --text over
# the whole text; a reading plan of Genesis to Revelation in 365 days, and its day and the verse
# of the day the same for the same date; --history. The finder runs from a folder of its own,
# where its plan is written beside its settings.
# Usage: find_reader.sh VERADYNE_FIND VERADYNE_IMPORT KJV_DIR
set -u

finder=${1:?usage: find_reader.sh VERADYNE_FIND VERADYNE_IMPORT KJV_DIR}
importer=${2:?}
kjv=${3:?}
if [[ ! -f $kjv/JOH.TXT ]]; then
  echo "the King James text is not imported into $kjv; skipping"
  exit 77
fi
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every verse of the 66 books, by the template and by --text.
"$finder" --books-list | cut -f1 >"$work/books"
"$finder" -d "$kjv/" --text --refs "$work/books" >"$work/text" || fail "--text over the books"
"$finder" -d "$kjv/" --format '%r\t%t' --refs "$work/books" >"$work/format" ||
  fail "--format over the books"
cmp "$work/text" "$work/format" || fail "--format '%r\\t%t' differs from --text"
verses=$(wc -l <"$work/format")
[[ $verses == 31102 ]] || fail "$verses verses, not 31102"
cited=$("$finder" -d "$kjv/" --format '%t (%b %c:%v %T) 100%%' --ref 'Jn 11:35')
[[ $cited == "Jesus wept. (JOH 11:35 KJV) 100%" ]] || fail "the citation is \"$cited\""
"$finder" --format '%x' love 2>/dev/null
[[ $? == 2 ]] || fail "--format '%x' is no error"

# A finder of its own, its settings naming the text.
mkdir "$work/program"
cp "$finder" "$work/program/veradyne-find"
own="$work/program/veradyne-find"
"$importer" --write-config "$work/program/veradyne.CFG" "$kjv/" ||
  fail "veradyne-import --write-config"

"$own" --plan GEN-REV --days 365 --start 2027-01-01 >"$work/plan" || fail "--plan"
cmp -s "$work/plan" <(cut -f1,2 "$work/program/veradyne.plan") || fail "the plan printed is not the file's"
days=$(wc -l <"$work/plan")
[[ $days == 365 ]] || fail "the plan has $days days"
[[ $(head -1 "$work/plan") == $'2027-01-01\tGEN 1-3' ]] || fail "day 1 is $(head -1 "$work/plan")"
[[ $(tail -1 "$work/plan" | cut -f1) == 2027-12-31 ]] || fail "the last day is $(tail -1 "$work/plan")"
# Every chapter once, in order: the day's runs written out chapter by chapter give the books'
# chapters one after another.
"$own" --books-list | cut -f1 | while read -r code; do
  last=$("$finder" -d "$kjv/" --format '%c' --ref "$code" | tail -1)
  for ((c = 1; c <= last; c++)); do echo "$code $c"; done
done >"$work/chapters"
cut -f2 "$work/plan" | tr ';' '\n' | sed 's/^ //' | while read -r code range; do
  first=${range%-*}
  last=${range#*-}
  for ((c = first; c <= last; c++)); do echo "$code $c"; done
done >"$work/planned"
[[ $(wc -l <"$work/chapters") == 1189 ]] || fail "the books have $(wc -l <"$work/chapters") chapters"
cmp -s "$work/chapters" "$work/planned" || fail "the plan does not read every chapter once in order"
sizes=$(cut -f2 "$work/plan" | awk -F'; ' '{
  total = 0
  for (i = 1; i <= NF; i++) { split($i, w, " "); n = split(w[2], r, "-"); total += (n == 2 ? r[2] - r[1] + 1 : 1) }
  print total }' | sort -n | uniq | tr '\n' ' ')
[[ $sizes == "3 4 " ]] || fail "the days hold $sizes chapters"
for date in 2027-03-15 2027-12-31; do
  one=$("$own" --today --date "$date")
  two=$("$own" --today --date "$date")
  [[ -n $one && $one == "$two" && $one == "$(grep "^$date" "$work/plan")" ]] ||
    fail "--today for $date gave \"$one\" and \"$two\""
  one=$("$own" --verse-of-the-day --date "$date")
  two=$("$own" --verse-of-the-day --date "$date")
  [[ $one == PRO* && $one == "$two" ]] || fail "the verse of $date is \"$one\", then \"$two\""
done
[[ $("$own" --verse-of-the-day --date 2027-01-04) != $("$own" --verse-of-the-day --date 2027-01-05) ]] ||
  fail "two days have the same verse"
"$own" --today --date 2028-01-01 2>/dev/null
[[ $? == 1 ]] || fail "a date the plan does not hold is not exit 1"
"$own" --history >/dev/null
[[ $? == 1 ]] || fail "--history without searches is not exit 1"

# The notes: all, by a plain criterion, by an extended one; a damaged line passed over alone.
printf 'JOH 3:16\tthe gospel in brief\nno tab\nGEN 1:1\tHeb. bara, created\n' \
  >"$work/program/veradyne.notes"
[[ $("$own" --notes 2>/dev/null | wc -l) == 2 ]] || fail "--notes does not print both notes"
message=$("$own" --notes 2>&1 >/dev/null)
[[ $message == "veradyne-find: veradyne.notes: line 2: no tab between the reference and the note; passed over" ]] ||
  fail "the damaged line is said as \"$message\""
[[ $("$own" --notes 'gospel & brief' 2>/dev/null) == $'JOH 3:16\tthe gospel in brief' ]] ||
  fail "--notes 'gospel & brief'"
[[ $("$own" --notes -x '=bara' 2>/dev/null) == $'GEN 1:1\tHeb. bara, created' ]] || fail "--notes -x =bara"
"$own" --notes -x '=bar' 2>/dev/null
[[ $? == 1 ]] || fail "--notes -x =bar found a note"
# The notes searched as a field of their verses, with the verse window.
[[ $("$own" -x 'mynote:gospel & =world' 2>/dev/null) == "JOH 3:16" ]] || fail "-x 'mynote:gospel & =world'"
[[ $("$own" -n 3 -x 'mynote:=bara & light' 2>/dev/null) == "GEN 1:1" ]] ||
  fail "-n 3 -x 'mynote:=bara & light'"
"$own" -x 'mynote:=bara & light' 2>/dev/null
[[ $? == 1 ]] || fail "-x 'mynote:=bara & light' found GEN 1:1 in one verse"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "reader options passed: --format '%r\\t%t' equals --text over $verses verses; 1189 chapters in 365 days"
