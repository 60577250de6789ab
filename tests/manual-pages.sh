#!/usr/bin/env bash
# Every generated manual page renders without a single groff warning, and every link page
# leads to a page.
#   manual-pages.sh MAN_DIR
set -euo pipefail
man=$1
pages=("$man"/man1/*.1 "$man"/man3/*.3 "$man"/man7/*.7)
[ ${#pages[@]} -gt 2 ] || { echo "no manual pages in $man" >&2; exit 1; }
status=0
for page in "${pages[@]}"; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || { echo "$warnings" >&2; status=1; }
done
for link in "$man"/man3/*.gz; do
  [ -e "$link" ] || { echo "$link leads nowhere" >&2; status=1; }
done
[ $status -eq 0 ] && echo "${#pages[@]} pages render without warnings"
exit $status
