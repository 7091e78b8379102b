#!/usr/bin/env bash
# veradyne-find's output forms on the imported King James text: the text of JOH 11:35, the
# count against the plain output's lines, JSON that a JSON parser takes, and the book codes;
# what the side data keeps of a verse: the words of Christ, a note, the words alone.
# Usage: find_text.sh VERADYNE_FIND KJV_DIR
set -u

finder=${1:?usage: find_text.sh VERADYNE_FIND KJV_DIR}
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

text=$("$finder" --text -b JOH -d "$kjv/" "jesus & wept")
[[ $text == $'JOH 11:35\tJesus wept.' ]] || fail "--text on JOH for 'jesus & wept' gave: $text"

for criterion in love "jesus & wept" "love & (brother | sister)" the; do
  for verses in 1 3 9; do
    plain=$("$finder" -n "$verses" -d "$kjv/" "$criterion" | wc -l)
    count=$("$finder" --count -n "$verses" -d "$kjv/" "$criterion")
    [[ $count == "$plain" ]] || fail "--count $count, plain output $plain lines ($criterion, $verses)"
    lines=$("$finder" --text -n "$verses" -d "$kjv/" "$criterion" | wc -l)
    [[ $lines == "$plain" ]] || fail "--text $lines lines, plain $plain ($criterion, $verses)"
    refs=$("$finder" --text --context -n "$verses" -d "$kjv/" "$criterion" | grep -cv '^ ')
    [[ $refs == "$plain" ]] || fail "--context $refs references, plain $plain ($criterion, $verses)"
  done
done

if command -v python3 >/dev/null; then
  json=$("$finder" --json --context -n 3 -d "$kjv/" "love & (brother | sister)")
  printf '%s' "$json" | python3 -m json.tool >/dev/null || fail "--json does not parse"
  objects=$(printf '%s' "$json" | python3 -c 'import json, sys; print(len(json.load(sys.stdin)))')
  plain=$("$finder" -n 3 -d "$kjv/" "love & (brother | sister)" | wc -l)
  [[ $objects == "$plain" ]] || fail "--json has $objects objects, plain output $plain lines"
  wept=$("$finder" --json -b JOH -d "$kjv/" "jesus & wept" |
    python3 -c 'import json, sys; o = json.load(sys.stdin)[0]; print(o["code"], o["book"], o["chapter"], o["verse"], o["text"])')
  [[ $wept == "JOH John 11 35 Jesus wept." ]] || fail "--json on JOH 11:35 gave: $wept"
fi

notes=$("$finder" --text --footnotes -d "$kjv/" --ref 'Gen 1:6')
[[ $notes == *$'\n  note\tfirmament: Heb. expansion'* ]] || fail "--footnotes on GEN 1:6 gave: $notes"
words=$("$finder" --text --plain -d "$kjv/" --ref 'John 11:35')
[[ $words == "Jesus wept." ]] || fail "--plain on JOH 11:35 gave: $words"
if command -v python3 >/dev/null; then
  red=$("$finder" --json -d "$kjv/" --ref 'Mat 5:3' |
    python3 -c 'import json, sys; o = json.load(sys.stdin)[0]; print(" | ".join(o["text"][s:s + n] for s, n in o["red"]))')
  [[ $red == "Blessed are the poor in spirit: for theirs is the kingdom of heaven." ]] ||
    fail "--json red spans of MAT 5:3: $red"
fi

[[ $("$finder" --books-list | wc -l) == 66 ]] || fail "--books-list does not list 66 books"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "find text passed"
