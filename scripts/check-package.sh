#!/usr/bin/env bash
# Usage: scripts/check-package.sh [BUILD_DIR]
# Builds the Debian packages from debian/ as a maintainer does (dpkg-buildpackage -us -uc on a
# copy of the source in BUILD_DIR, so nothing is written beside the repository), runs lintian
# on them when it is installed (an error or a warning fails), then checks them: their fields
# and dependencies, the files they hold, and that the programs unpacked from them (stripped)
# start, answer --help and --version, and search the King James text with its default
# settings. JOBS (default: the number of processors) is how many compilers run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh --package
build=${1:-build-package}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

fail() { echo "check-package: $*" >&2; exit 1; }

version=$(dpkg-parsechangelog -S Version)
# The packages are built in a short folder and moved to BUILD_DIR/source/: the build imports
# each translation deep inside its own folder, whose path the searcher's data path (72
# characters) must hold, whatever the depth of BUILD_DIR.
short=$(mktemp -d)
trap 'rm -rf "$short"' EXIT
source_dir=$short/veradyne-$version
echo "Building the packages in $build/source/"
rm -rf "$build/source"
mkdir -p "$source_dir" "$build/source"
# The sources as they stand, without build folders or anything git ignores.
if git rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf - | tar -xf - -C "$source_dir"
else
  tar --exclude='./build*' -cf - . | tar -xf - -C "$source_dir"
fi
(cd "$source_dir" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc \
   >../build.log 2>&1) || { tail -40 "$short/build.log" >&2; fail "dpkg-buildpackage failed"; }
find "$short" -maxdepth 1 -type f -exec mv {} "$build/source/" \;
rm -rf "$short"
changes=$(ls "$build"/source/veradyne_"$version"_*.changes)
deb=$(ls "$build"/source/veradyne_"$version"_*.deb)
data=$(ls "$build"/source/veradyne-data_"$version"_all.deb)
echo "Built $(basename "$deb") and $(basename "$data")"

if command -v lintian >/dev/null; then
  lintian_log=$build/lintian.txt
  lintian --pedantic --display-info "$changes" >"$lintian_log" 2>&1 || true
  grep -v '^running with root privileges' "$lintian_log" || true
  if grep -qE '^[EW]: ' "$lintian_log"; then
    fail "lintian reports errors or warnings (above)"
  fi
  echo "lintian: no errors, no warnings"
else
  echo "lintian is not installed: the packages are not linted"
fi

dpkg-deb -f "$deb" Package Version Architecture Depends Recommends Section Description
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libncursesw6 libsword libpugixml; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in less veradyne-data; do
  grep -q "$package" <<<"$recommends" || fail "the package does not recommend $package"
done

contents() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|'; }
programs=$(contents "$deb")
texts=$(contents "$data")
expected=(
  /usr/bin/veradyne /usr/bin/veradyne-find /usr/bin/veradyne-import /usr/bin/veradyne-command
  /usr/share/man/man1/veradyne.1.gz /usr/share/man/man1/veradyne-find.1.gz
  /usr/share/man/man1/veradyne-import.1.gz /usr/share/man/man1/veradyne-command.1.gz
  /usr/share/bash-completion/completions/veradyne
  /usr/share/bash-completion/completions/veradyne-find
  /usr/share/doc/veradyne/copyright /usr/share/doc/veradyne/changelog.gz
)
for file in "${expected[@]}"; do
  grep -qx "$file" <<<"$programs" || fail "$(basename "$deb") lacks $file"
done
for file in /usr/share/veradyne/veradyne.CFG /usr/share/veradyne/kjv/GEN.TXT \
            /usr/share/veradyne/kjv/REV.TXT /usr/share/doc/veradyne-data/copyright; do
  grep -qx "$file" <<<"$texts" || fail "$(basename "$data") lacks $file"
done
for name in kjv web rv1909; do
  [ "$(grep -c "^/usr/share/veradyne/$name/.*\.TXT$" <<<"$texts")" -eq 66 ] ||
    fail "the data package does not hold the 66 book files of $name"
  grep -qx "/usr/share/veradyne/$name/WORDS.IDX" <<<"$texts" ||
    fail "the data package does not hold the index of $name"
  grep -qx "/usr/share/veradyne/$name/SIDE.DAT" <<<"$texts" ||
    fail "the data package does not hold the side data of $name"
done
grep -qx /usr/share/veradyne/veradyne.translations <<<"$texts" ||
  fail "the data package lacks the list of translations"
grep -qx /usr/share/veradyne/TOPICS.DAT <<<"$texts" || fail "the data package lacks the topics"
for name in MHCC SCOFIELD TDAVID; do
  grep -qx "/usr/share/veradyne/comments/$name.DAT" <<<"$texts" ||
    fail "the data package lacks the commentary $name"
done
! grep -q '^/usr/share/veradyne' <<<"$programs" || fail "the programs' package holds data"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
dpkg-deb -x "$data" "$unpacked"
for page in "$unpacked"/usr/share/man/man1/*.1.gz; do
  warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  lexgrog "$page" >/dev/null || fail "lexgrog cannot read $(basename "$page")"
done
for program in veradyne veradyne-find veradyne-import veradyne-command; do
  binary=$unpacked/usr/bin/$program
  # "file" says "not stripped" of a program with its symbols: only ", stripped" is stripped.
  file "$binary" | grep -q ', stripped' || fail "$program is not stripped"
  ! readelf -S "$binary" | grep -q '\.comment' || fail "$program keeps its .comment section"
  "$binary" --help >/dev/null || fail "$program --help failed"
  [ "$("$binary" --version | wc -l)" -eq 1 ] || fail "$program --version"
done
"$unpacked/usr/bin/veradyne" i >/dev/null || fail "the stripped searcher refuses to start"
export HOME="$unpacked/home" XDG_CONFIG_HOME= XDG_STATE_HOME=
found=$("$unpacked/usr/bin/veradyne-find" -b JOH 'jesus & wept')
[ "$found" = "JOH 11:35" ] || fail "veradyne-find with the installed settings found: $found"
"$unpacked/usr/bin/veradyne-import" --check "$unpacked/usr/share/veradyne/kjv" >/dev/null ||
  fail "the installed text does not pass the check"
told=$("$unpacked/usr/bin/veradyne-find" --verbose --count -d "$unpacked/usr/share/veradyne/kjv/" \
  Melchisedec 2>&1 >/dev/null)
# Every book is known to the index as it is installed: none changed since, none damaged.
grep -q '^veradyne-find: the index ' <<<"$told" && ! grep -qE 'not in the index|damaged' <<<"$told" ||
  fail "the installed index is not true of the installed books: $told"
wept=$("$unpacked/usr/bin/veradyne-find" -t all --count -b JOH 'jesus & wept')
[ "$wept" = $'kjv\t1\nweb\t1\nrv1909\t0\nkjv-strongs\t1' ] ||
  fail "veradyne-find -t all over the installed translations counted: $wept"
# With the installed settings (the plain King James text) the lexicon is found in the first
# listed translation that has one.
defined=$("$unpacked/usr/bin/veradyne-find" --define G26 | head -1)
[[ $defined == "G0026 "* ]] || fail "veradyne-find --define G26 with the installed list gave: $defined"
# The topics beside the installed translations are found from the installed settings' text.
aaron=$("$unpacked/usr/bin/veradyne-find" --count --topic aaron)
[ "$aaron" = 401 ] || fail "veradyne-find --topic aaron with the installed settings counted: $aaron"
commentaries=$("$unpacked/usr/bin/veradyne-find" --comments | wc -l)
[ "$commentaries" = 3 ] || fail "veradyne-find --comments lists $commentaries installed commentaries"
echo "The packages hold what they should."
