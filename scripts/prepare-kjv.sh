#!/usr/bin/env bash
# Usage: scripts/prepare-kjv.sh BUILD_DIR
# Imports the King James Version into BUILD_DIR/kjv/ when it is not complete there yet, and
# points the searcher's first run at it: when BUILD_DIR/veradyne.CFG does not exist, in any
# case of its name, the importer writes the first settings file with that directory as the
# data path. An existing file is left alone, so the user's settings are kept.
set -euo pipefail
export LC_ALL=C

build=${1:?usage: scripts/prepare-kjv.sh BUILD_DIR}
importer="$build/veradyne-import"
data="$build/kjv"
config="$build/veradyne.CFG"
# The searcher appends "GEN.TXT" to the path and keeps 79 characters of the result.
longest_data_path=72

if ! "$importer" --check "$data" >/dev/null 2>&1; then
  echo "Importing the King James Version into $data/"
  "$importer" KJV "$data"
  # Settings are written only for a folder that holds every book whole.
  if ! "$importer" --check "$data" >/dev/null; then
    echo "The imported King James Version in $data/ does not pass the check above." >&2
    exit 1
  fi
fi

# The searcher takes a configuration file whatever the case of its name (a VERADYNE.CFG
# copied from elsewhere, say), so any such file holds the user's settings.
if [ -n "$(find "$build" -maxdepth 1 -iname "$(basename "$config")" -print -quit)" ]; then
  exit 0
fi

path="$(cd "$data" && pwd -P)/"
if [ ${#path} -gt $longest_data_path ]; then
  relative="$data/"
  echo "The path $path is too long for the searcher's data path;" >&2
  echo "using $relative, which holds when the searcher starts in $(pwd -P)." >&2
  path=$relative
fi
temporary="$config.new.$$"
"$importer" --write-config --first-start "$temporary" "$path"
mv "$temporary" "$config"
