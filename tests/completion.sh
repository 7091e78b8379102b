#!/usr/bin/env bash
# The bash completion in completion/veradyne, as bash runs it: veradyne-find's book codes and
# groups (the last of a comma list), its options, translation names from the list the finder
# reads (beside it, or the installed one), values after "=", and the importer's installed
# modules.
# Usage: completion.sh VERADYNE_FIND VERADYNE_IMPORT
set -u
finder=${1:?usage: completion.sh VERADYNE_FIND VERADYNE_IMPORT}
importer=${2:?}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The programs as installed: side by side in a folder on PATH, with a translations list.
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
cp "$finder" "$bin/veradyne-find"
cp "$importer" "$bin/veradyne-import"
printf 'kjv\tKing James Version\t/srv/kjv/\nweb\tWorld English Bible\t/srv/web/\n' \
  >"$bin/veradyne.translations"
export PATH="$bin:$PATH" XDG_CONFIG_HOME="$bin/config"

# shellcheck source=completion/veradyne
source "$(dirname "$0")/../completion/veradyne"

# complete_words FUNCTION WORD...: what FUNCTION offers for the last word.
complete_words() {
  local function=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

expect() {
  local what=$1 got=$2 wanted=$3
  [[ $got == "$wanted" ]] || fail "$what: got '$got', wanted '$wanted'"
}

expect "-b J" "$(complete_words _veradyne_find veradyne-find -b J)" \
  "JAM JDG JER JO1 JO2 JO3 JOB JOE JOH JON JOS JUD "
expect "-b G" "$(complete_words _veradyne_find veradyne-find -b G)" "GAL GEN General Gospels "
expect "--books=GEN,ex" "$(complete_words _veradyne_find veradyne-find -b GEN,ex)" "GEN,EXO "
expect "--vers" "$(complete_words _veradyne_find veradyne-find --vers)" "--verse-of-the-day --verses --version "
expect "-t" "$(complete_words _veradyne_find veradyne-find -t "")" "all kjv web "
# A value after "=": as bash splits the word at it, and as one word.
expect "--translation=" "$(complete_words _veradyne_find veradyne-find --translation = "")" \
  "all kjv web "
expect "--translation=w" "$(complete_words _veradyne_find veradyne-find --translation=w)" \
  "--translation=web "
expect "--books=GEN,ex" "$(complete_words _veradyne_find veradyne-find --books = GEN,ex)" \
  "GEN,EXO "
expect "--books=Gosp" "$(complete_words _veradyne_find veradyne-find --books=Gosp)" \
  "--books=Gospels "

# The names come from the list the finder reads: with none beside it nor in the user's
# directory, the installed one.
installed=$(mktemp -d)
mkdir -p "$installed/bin" "$installed/share/veradyne"
cp "$finder" "$installed/bin/veradyne-find"
printf 'kjv\tKing James Version\t/usr/share/veradyne/kjv/\nkjv-strongs\tKJV with numbers\t/usr/share/veradyne/kjv-strongs/\n' \
  >"$installed/share/veradyne/veradyne.translations"
expect "-t, the installed list" \
  "$(PATH="$installed/bin:$PATH" XDG_CONFIG_HOME="$installed/none" \
    complete_words _veradyne_find veradyne-find -t kjv)" "kjv kjv-strongs "
rm -rf "$installed"

# The importer's first operand: its installed modules only (each one's abbreviation, else its
# name), never the words of its usage.
wanted=$("$importer" --list-modules | awk -F '\t' '{ print ($2 != "" ? $2 : $1) }' | sort |
  tr '\n' ' ')
expect "veradyne-import" "$(cd "$bin" && complete_words _veradyne_import veradyne-import "")" \
  "$wanted"
expect "veradyne /" "$(complete_words _veradyne_command veradyne-command /)" "/C "

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
