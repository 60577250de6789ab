#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need, where missing.
# --approximations adds Sollya, which only tools/approximations/generate.sh needs, and gmpy2
# for tools/approximation-error/check.py: the generated tables and the measured figures are
# committed, so the build itself never runs either.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev
  libbenchmark-dev
  libmpfr-dev libgmp-dev
  gnuplot-nox python3
  binutils file dpkg-dev debhelper
  valgrind
  groff-base lintian
)
if [ "${1:-}" = "--approximations" ]; then
  packages+=(sollya python3-gmpy2)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing Debian packages: ${missing[*]}" >&2
  echo "install-deps: run as root, or install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq || { echo "install-deps: apt-get update failed" >&2; exit 1; }
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
  { echo "install-deps: apt-get install ${missing[*]} failed" >&2; exit 1; }
