#!/usr/bin/env bash
# The mutation check: applies each fault of faults.txt, one at a time, to a scratch copy of
# the tree, rebuilds it (Release) and runs the quick suite there, and prints per fault the
# tests that failed. A fault the quick suite misses is either a gap in the tests or, where
# its entry names FUNCS after "equivalent:", a mutant that changes nothing: then
# `quorin-math verify FUNCS` runs over every input on the mutated library and must report
# no mismatch.
#
#   tools/mutation/run.sh [FAULT...]     (default: every fault of the list)
#   tools/mutation/run.sh --check         only whether each fault's text occurs exactly once
#                                         in its file (no copy, no build: the quick suite's
#                                         guard against a list gone out of date)
#
#   SCRATCH  the copy's directory (default: a new one under /tmp, removed at the end)
#   JOBS     build and ctest jobs (default 6); THREADS for verify (default 4)
#
# Exit status: 0 when every fault is caught or shown equivalent, 1 otherwise, 2 when the
# unmutated copy does not build or pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
faults=$root/tools/mutation/faults.txt
check_only=0
if [[ ${1:-} == -h || ${1:-} == --help ]]; then
  sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"
  exit 0
fi
if [[ ${1:-} == --check ]]; then
  check_only=1
  shift
fi
jobs=${JOBS:-6}
threads=${THREADS:-4}
scratch=${SCRATCH:-}
if ((check_only)); then
  scratch=/nonexistent
elif [[ -z $scratch ]]; then
  scratch=$(mktemp -d /tmp/quorin-mutation.XXXXXX)
  trap 'rm -rf "$scratch"' EXIT
fi
build=$scratch/build
started=$SECONDS

# The faults as tab-separated records: name, file, from, to, equivalent.
records=$(python3 - "$faults" "$@" <<'PY'
import sys
text = open(sys.argv[1]).read()
wanted = set(sys.argv[2:])
for block in text.split("\n\n"):
    entry = {}
    for line in block.splitlines():
        if line.startswith("#") or not line.strip():
            continue
        key, _, value = line.partition(": ")
        entry[key.strip()] = value.replace("\\t", "\t").replace("\\n", "\n")
    if not entry:
        continue
    if wanted and entry["name"] not in wanted:
        continue
    fields = [entry["name"], entry["file"], entry["from"], entry["to"], entry.get("equivalent", "")]
    print("\x1f".join(f.replace("\n", "\\n") for f in fields))
PY
)

# Replaces the fault's text, which must occur exactly once, in FILE; with WRITE 0 only checks.
apply_fault() {
  python3 - "$1" "$2" "$3" "${4:-1}" <<'PY'
import sys
path, old, new = sys.argv[1], sys.argv[2].replace("\\n", "\n"), sys.argv[3].replace("\\n", "\n")
text = open(path).read()
if text.count(old) != 1:
    sys.exit("the fault's text occurs %d times in %s" % (text.count(old), path))
if sys.argv[4] == "1":
    open(path, "w").write(text.replace(old, new))
PY
}

if ((check_only)); then
  stale=0
  while IFS=$'\x1f' read -r name file from to equivalent; do
    [[ -z $name ]] && continue
    if ! apply_fault "$root/$file" "$from" "$to" 0 2>/dev/null; then
      echo "out of date: $name ($file)"
      stale=$((stale + 1))
    fi
  done <<<"$records"
  echo "$stale fault(s) out of date"
  [[ $stale -eq 0 ]]
  exit
fi

# The tracked files as they are in the working tree, uncommitted changes included.
mkdir -p "$scratch/src"
(cd "$root" && git ls-files -z | tar --null -T - -cf -) | tar -x -C "$scratch/src"

configure_and_build() {
  cmake -S "$scratch/src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORIN_MATH_REQUIRE_ALL=ON \
    >/dev/null
  nice cmake --build "$build" -j "$jobs" >"$scratch/build.log" 2>&1
}

# The quick suite without the install and packaging tests, which test no arithmetic, and
# without mutation.faults_apply, which every applied fault fails by its nature; prints the
# failed tests' names, one line.
failed_tests() {
  nice ctest --test-dir "$build" -j "$jobs" -LE install -E '^mutation\.faults_apply$' \
    --timeout 300 >"$scratch/ctest.log" 2>&1 || true
  local names
  names=$(sed -n '/The following tests FAILED:/,$p' "$scratch/ctest.log" \
    | grep -E '^\s+[0-9]+ - ' | sed -E 's/^\s+[0-9]+ - //; s/ \(.*$//; s/  # GetParam.*$//' || true)
  [[ -z $names ]] && return 0
  local count
  count=$(wc -l <<<"$names")
  head -4 <<<"$names" | tr '\n' ' '
  if ((count > 4)); then printf '(and %d more)' $((count - 4)); fi
}

printf '== unmutated copy: build and quick suite (%ds)\n' $((SECONDS - started))
if ! configure_and_build; then
  tail -20 "$scratch/build.log"
  exit 2
fi
baseline=$(failed_tests)
if [[ -n $baseline ]]; then
  echo "the unmutated copy fails: $baseline"
  exit 2
fi

missed=0
printf '\n%-34s %-8s %s\n' FAULT SECONDS 'CAUGHT BY'
while IFS=$'\x1f' read -r name file from to equivalent; do
  [[ -z $name ]] && continue
  fault_started=$SECONDS
  target=$scratch/src/$file
  cp "$target" "$scratch/original"
  if ! apply_fault "$target" "$from" "$to"; then
    printf '%-34s %-8s %s\n' "$name" - "NOT APPLIED: the list is out of date"
    missed=$((missed + 1))
    continue
  fi
  if ! nice cmake --build "$build" -j "$jobs" >"$scratch/build.log" 2>&1; then
    # A fault that a compile-time check refuses is caught by the build.
    broken=$(grep -E 'error:' "$scratch/build.log" | grep -oE '[A-Za-z0-9_./-]+\.(cpp|hpp):[0-9]+' \
      | grep -v '^/usr' | sed 's|.*/||' | sort -u | head -3 | tr '\n' ' ')
    result="the build: ${broken}"
  else
    result=$(failed_tests)
    if [[ -z $result && -n $equivalent ]]; then
      out=$(nice "$build/tools/quorin-math/quorin-math" verify "$equivalent" --threads "$threads" \
        2>&1 | tail -1)
      if echo "$out" | grep -qE '(^| )0 mismatches'; then
        result="equivalent: verify $equivalent over every input: $out"
      else
        result="NOT CAUGHT; verify $equivalent: $out"
        missed=$((missed + 1))
      fi
    elif [[ -z $result ]]; then
      result="NOT CAUGHT"
      missed=$((missed + 1))
    fi
  fi
  printf '%-34s %-8s %s\n' "$name" $((SECONDS - fault_started)) "$result"
  # Put the file back with a fresh time stamp, so that the next build rebuilds what it touched.
  cp "$scratch/original" "$target"
  touch "$target"
done <<<"$records"

printf '\n%d fault(s) missed; the run took %d s\n' "$missed" $((SECONDS - started))
[[ $missed -eq 0 ]]
