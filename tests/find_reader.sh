#!/usr/bin/env bash
# veradyne-find's reader options on the imported King James text: --format against --text over
# the whole text.
# Usage: find_reader.sh VERADYNE_FIND KJV_DIR
set -u

finder=${1:?usage: find_reader.sh VERADYNE_FIND KJV_DIR}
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

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "reader options passed: --format '%r\\t%t' equals --text over $verses verses"
