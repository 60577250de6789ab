#!/usr/bin/env bash
# Regenerates every approximation of the fast paths and prints its coefficients (hex float,
# as they stand in the headers) and the error bound Sollya proves for it.
# Usage: tools/approximations/generate.sh [NAME...]   (default: every NAME.sollya here)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v sollya >/dev/null || { echo "generate.sh: sollya is not installed (scripts/install-deps.sh --approximations)" >&2; exit 1; }
if [ $# -eq 0 ]; then
  set -- $(cd "$here" && ls *.sollya | sed 's/\.sollya$//')
fi
for name in "$@"; do
  echo "== $name.sollya"
  # From this directory, so that a script can execute() the data file beside it.
  (cd "$here" && sollya --warnonstderr "$name.sollya" < /dev/null) | grep -v -e '^The precision has been set' -e '^Display mode is'
done
