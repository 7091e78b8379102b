#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when some are missing.
# As root it runs apt-get (after apt-get update); otherwise it names the packages to install.
#   --programs  only what the four programs need to build and run, and the three translations
#               ./run imports with the Strong's lexicons, Nave's topics and the three
#               commentaries (./run)
#   (default)   also the tests' and the benchmarks' libraries, tmux and ripgrep, and, tried as well,
#               clang and libFuzzer for the fuzz targets
#               (without them only the fuzz runs are left out)
#   --package   the programs' packages and what scripts/check-package.sh uses:
#               dpkg-buildpackage, debhelper, file, man, readelf (lintian when it is installed)
#   --bench     the default set and what bench/compare.sh runs: ripgrep, hyperfine, time, taskset,
#               bible
set -euo pipefail

packages=(cmake g++ make pkg-config libncurses-dev libsword-dev libpugixml-dev libre2-dev
          sword-text-kjv sword-text-web sword-text-sparv sword-dict-strongs-greek
          sword-dict-strongs-hebrew sword-dict-naves sword-comm-scofield sword-comm-mhcc
          sword-comm-tdavid wordnet-base)
optional=()
case "${1:-}" in
  --programs) ;;
  --package) packages+=(dpkg-dev debhelper file man-db gzip binutils) ;;
  *)
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev tmux ripgrep)
    optional=(clang libclang-rt-dev)
    if [ "${1:-}" = --bench ]; then
      packages+=(ripgrep hyperfine time util-linux bible-kjv)
    fi
    ;;
esac

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
missing_optional=()
for p in ${optional[@]+"${optional[@]}"}; do
  installed "$p" || missing_optional+=("$p")
done

[ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  if [ ${#missing_optional[@]} -gt 0 ]; then
    echo "Optional, for the fuzz targets: apt-get install ${missing_optional[*]}" >&2
  fi
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "veradyne needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_optional[@]} -gt 0 ]; then
  echo "Installing (optional): ${missing_optional[*]}"
  apt-get install -y -qq --no-install-recommends "${missing_optional[@]}" ||
    echo "The optional packages could not be installed; the fuzz targets are left out." >&2
fi
