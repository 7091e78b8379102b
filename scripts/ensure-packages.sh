#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when some are missing.
# As root it runs apt-get (after apt-get update); otherwise it names the packages to install.
# With --bench, also what bench/compare.sh runs: ripgrep, hyperfine, /usr/bin/time, taskset.
set -euo pipefail

packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev
          libsword-dev libpugixml-dev sword-text-kjv tmux)
if [ "${1:-}" = --bench ]; then
  packages+=(ripgrep hyperfine time util-linux)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "veradyne needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
