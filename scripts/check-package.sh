#!/usr/bin/env bash
# Usage: scripts/check-package.sh [BUILD_DIR]
# Builds the Debian package as a packager would (Release, no tests, prefix /usr, Debian's
# hardening flags), then checks it: its fields and dependencies, the files it holds, and that
# the programs unpacked from it (stripped) start, answer --help and --version, and search the
# King James text it carries with its default settings.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh --package
build=${1:-build-package}
jobs=$(nproc 2>/dev/null || echo 2)

export CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)"
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/veradyne_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/veradyne_*.deb)
echo "Built $deb"

fail() { echo "check-package: $*" >&2; exit 1; }

dpkg-deb -f "$deb" Package Version Architecture Depends Section Description
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libncursesw6 libsword libpugixml; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
expected=(
  /usr/bin/veradyne /usr/bin/veradyne-find /usr/bin/veradyne-import /usr/bin/veradyne-command
  /usr/share/man/man1/veradyne.1.gz /usr/share/man/man1/veradyne-find.1.gz
  /usr/share/man/man1/veradyne-import.1.gz /usr/share/man/man1/veradyne-command.1.gz
  /usr/share/veradyne/veradyne.CFG /usr/share/doc/veradyne/copyright
  /usr/share/veradyne/kjv/GEN.TXT /usr/share/veradyne/kjv/REV.TXT
)
for file in "${expected[@]}"; do
  grep -qx "$file" <<<"$contents" || fail "the package lacks $file"
done
[ "$(grep -c '^/usr/share/veradyne/kjv/.*\.TXT$' <<<"$contents")" -eq 66 ] ||
  fail "the package does not hold the 66 book files"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
for page in "$unpacked"/usr/share/man/man1/*.1.gz; do
  warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  lexgrog "$page" >/dev/null || fail "lexgrog cannot read $(basename "$page")"
done
for program in veradyne veradyne-find veradyne-import veradyne-command; do
  file "$unpacked/usr/bin/$program" | grep -q stripped || fail "$program is not stripped"
  "$unpacked/usr/bin/$program" --help >/dev/null || fail "$program --help failed"
  [ "$("$unpacked/usr/bin/$program" --version | wc -l)" -eq 1 ] || fail "$program --version"
done
"$unpacked/usr/bin/veradyne" i >/dev/null || fail "the stripped searcher refuses to start"
export HOME="$unpacked/home" XDG_CONFIG_HOME= XDG_STATE_HOME=
found=$("$unpacked/usr/bin/veradyne-find" -b JOH 'jesus & wept')
[ "$found" = "JOH 11:35" ] || fail "veradyne-find with the installed settings found: $found"
"$unpacked/usr/bin/veradyne-import" --check "$unpacked/usr/share/veradyne/kjv" >/dev/null ||
  fail "the installed text does not pass the check"
echo "The package holds what it should."
