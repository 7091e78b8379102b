#!/usr/bin/env bash
# Every example of the README that shows a command and its output ("    $ build/..." and the
# indented lines after it) run as the README has it, in a folder laid out as ./run leaves
# build/: the finder beside settings whose data path is its King James text, and the list of
# the three translations ./run imports. The output must be the README's, byte for byte.
# Usage: readme_examples.sh README VERADYNE_FIND VERADYNE_IMPORT TRANSLATIONS_DIR
set -u
readme=${1:?usage: readme_examples.sh README VERADYNE_FIND VERADYNE_IMPORT TRANSLATIONS_DIR}
finder=${2:?}
importer=${3:?}
bibles=${4:?}
for name in kjv web rv1909; do
  if [[ ! -f $bibles/$name/GEN.TXT ]]; then
    echo "the translations are not imported into $bibles; skipping"
    exit 77
  fi
done
export LC_ALL=C.UTF-8 TZ=UTC
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/build"
cp "$finder" "$work/build/veradyne-find"
: >"$work/build/veradyne.translations"
for name in kjv web rv1909; do ln -s "$(cd "$bibles/$name" && pwd)" "$work/build/$name"; done
[[ -d $bibles/comments ]] && ln -s "$(cd "$bibles/comments" && pwd)" "$work/build/comments"
printf 'kjv\tKing James Version\t%s/\nweb\tWorld English Bible with Deuterocanon\t%s/\nrv1909\tReina Valera 1909\t%s/\n' \
  "$work/build/kjv" "$work/build/web" "$work/build/rv1909" >"$work/build/veradyne.translations"
"$importer" --write-config "$work/build/veradyne.CFG" "$work/build/kjv/" >/dev/null ||
  fail "veradyne-import --write-config failed"
export HOME=$work/home XDG_CONFIG_HOME= XDG_STATE_HOME=

# Each example: the command after "$ ", the lines after it up to the first that is not
# indented by four blanks or that starts another command.
examples=0
command=""
expected=""
check() {
  [[ -n $command ]] || return
  examples=$((examples + 1))
  local got
  got=$(cd "$work" && bash -c "$command" 2>&1)
  [[ $got == "$expected" ]] || fail "$command"$'\n'"printed:"$'\n'"$got"$'\n'"README:"$'\n'"$expected"
  command=""
  expected=""
}
while IFS= read -r line; do
  if [[ $line == '    $ build/'* ]]; then
    check
    command=${line#    $ }
  elif [[ -n $command && $line == '    '* ]]; then
    expected+=${expected:+$'\n'}${line#    }
  else
    check
  fi
done <"$readme"
check

((examples > 0)) || fail "no example found in $readme"
if ((failures > 0)); then
  echo "$failures of $examples examples differ"
  exit 1
fi
echo "all $examples examples print what the README shows"
