#!/usr/bin/env bash
# No program or shared object built in the tree searches a directory that depends on where
# it is started from: every element of every RUNPATH and RPATH is an absolute directory or
# starts with $ORIGIN. An empty element, or a relative one, names the current directory.
#   run-paths.sh BUILD_DIR
set -euo pipefail
count=0 status=0
while IFS= read -r -d '' file; do
  head -c 4 "$file" | grep -q $'\x7fELF' || continue
  count=$((count + 1))
  paths=$(readelf -d "$file" 2>/dev/null | sed -n 's/.*(R[UN]*PATH).*: \[\(.*\)\]$/\1/p')
  [ -n "$paths" ] || continue
  while IFS= read -r path; do
    rest=$path:
    while [ -n "$rest" ]; do
      element=${rest%%:*} rest=${rest#*:}
      case $element in
        /* | '$ORIGIN' | '$ORIGIN/'*) ;;
        *) echo "$file: run path '$path' has the element '$element'" >&2; status=1 ;;
      esac
    done
  done <<<"$paths"
done < <(find "$1" -type f \( -perm -u+x -o -name '*.so*' \) -print0)
[ "$count" -gt 0 ] || { echo "no ELF files under $1" >&2; exit 1; }
[ $status -eq 0 ] && echo "$count ELF files: every run path element absolute or \$ORIGIN"
exit $status
