#!/usr/bin/env python3
"""Regenerates docs/ACCURACY.md and its plots from full sweeps of every function.

    scripts/accuracy-report.py                  build, sweep every function, write the docs
    scripts/accuracy-report.py erff hypotf      sweep these two; their rows are replaced and
                                                every other row of the document is kept
    scripts/accuracy-report.py --reuse          write the docs from the last sweep's data
    scripts/accuracy-report.py --update-test    also record the figures in tests/test_accuracy.cpp
    scripts/accuracy-report.py --threads 4      each sweep on 4 worker threads (default: all)

The sweeps are quorin-math accuracy FUNC --all --against-libm, one function after another on
every core; their data files go to the build directory (with the commit each was swept at),
the docs and plots to docs/. The document names the commit of every row.
"""

import argparse
import datetime
import math
import os
import platform
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = os.path.join(ROOT, "docs")
TEST = os.path.join(ROOT, "tests", "test_accuracy.cpp")


def run(cmd, **kw):
    print("+", " ".join(cmd), file=sys.stderr, flush=True)
    return subprocess.run(cmd, check=True, **kw)


def current_commit():
    """HEAD, marked when the library's sources differ from it."""
    commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"],
                            capture_output=True, text=True).stdout.strip() or "?"
    clean = subprocess.run(["git", "-C", ROOT, "diff", "--quiet", "HEAD", "--", "src",
                            "include", "CMakeLists.txt"]).returncode == 0
    return commit if clean else commit + " (library sources modified)"


def swept_commit(data_dir, name):
    path = os.path.join(data_dir, name + ".commit")
    if not os.path.exists(path):
        return "?"
    with open(path) as f:
        return f.read().strip()


def kept_document(names, all_names):
    """The rows of docs/ACCURACY.md for the functions not swept now, by function and part.

    Refuses (exits) when the document lacks a function that is not being swept."""
    kept = [n for n in all_names if n not in names]
    parts = {n: {"result": None, "special": [], "plot": None, "away": None} for n in kept}
    if not kept:
        return kept, parts, None, []
    standard = ("- Machine: ", "- Run: ", "- Exact value: ", "- Inputs: ", "- Special values ",
                "- The platform libm is ", "- The rows of ")
    notes = []
    path = os.path.join(DOCS, "ACCURACY.md")
    run_line = None
    section = None
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                line = line.rstrip("\n")
                if line.startswith("## "):
                    section = line
                elif line.startswith("- Run: "):
                    run_line = line[len("- Run: "):].rstrip(".")
                elif section is None and line.startswith("- ") and not line.startswith(standard):
                    notes.append(line)
                m = re.match(r"^\| `(\w+)` \|", line) or re.match(r"^!\[(\w+)\]", line) or \
                    re.match(r"^`(\w+)` away from the zeros", line)
                if not m or m.group(1) not in parts:
                    continue
                part = parts[m.group(1)]
                if line.startswith("!"):
                    part["plot"] = line
                elif line.startswith("`"):
                    part["away"] = line
                elif section == "## Results":
                    part["result"] = line
                else:
                    part["special"].append(line)
    missing = [n for n in kept if parts[n]["result"] is None]
    if missing:
        sys.exit("accuracy-report: docs/ACCURACY.md has no row for %s, which this run does not "
                 "sweep; name them too, or run without names" % ", ".join(missing))
    return kept, parts, run_line, notes


def read_summary(path):
    data = {"library.special": [], "platform.special": []}
    with open(path) as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("\t")
            if key.endswith(".special"):
                data[key].append(value.split("\t"))
            else:
                data[key] = value
    return data


def merged_summary(data_dir, library_dir, name):
    """The summary of name; with library_dir, its library figures from there."""
    d = read_summary(os.path.join(data_dir, name + ".summary"))
    if library_dir and os.path.exists(os.path.join(library_dir, name + ".summary")):
        lib = read_summary(os.path.join(library_dir, name + ".summary"))
        for key, value in lib.items():
            if key.startswith("library.") or key in ("seconds", "inputs", "mpfr_inputs"):
                d[key] = value
        d["library_rerun"] = True
    return d


def merged_plot(data_dir, library_dir, name):
    rows = read_plot(os.path.join(data_dir, name + ".plot"))
    if not library_dir or not os.path.exists(os.path.join(library_dir, name + ".plot")):
        return rows
    library = {p: lib for p, lib, _ in read_plot(os.path.join(library_dir, name + ".plot"))}
    platform = {p: plat for p, _, plat in rows}
    return [(p, library.get(p, -1.0), platform.get(p, -1.0))
            for p in sorted(set(library) | set(platform))]


def read_plot(path):
    rows = []
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                p, lib, plat = line.split("\t")
                rows.append((float(p), float(lib), float(plat)))
    return rows


def machine():
    model = "unknown processor"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    libc = subprocess.run(["ldd", "--version"], capture_output=True, text=True).stdout
    libc = libc.splitlines()[0] if libc else "unknown C library"
    return model, os.cpu_count(), libc, platform.release()


def percent_rounded(d, side):
    figures = int(d.get(side + ".figures", 0))
    if figures == 0:
        return "-"
    share = 100.0 * (figures - int(d[side + ".not_rounded"])) / figures
    if share == 100.0:
        return "100%"
    text = "%.4f%%" % share
    return "99.9999%" if text == "100.0000%" else text


def worst(d, side):
    text = d.get(side + ".worst", "-")
    return "`%s`" % text if text != "-" else "-"


def ticks(lo, hi):
    """Tick positions and labels for the signed binade axis, at powers of two."""
    candidates = [(0, "0")]
    for k in (-126, -96, -64, -32, -16, -8, -4, -2, 0, 2, 4, 8, 16, 32, 64, 96, 127):
        candidates += [(k + 127, "2^{%d}" % k), (-(k + 127), "-2^{%d}" % k)]
    candidates.sort(key=lambda c: abs(abs(c[0]) - 127))  # those near 1 first
    chosen = []
    for pos, label in candidates:
        if lo <= pos <= hi and all(abs(pos - p) >= (hi - lo) / 16 for p, _ in chosen):
            chosen.append((pos, label))
    return ", ".join('"%s" %d' % (label, pos) for pos, label in sorted(chosen))


def plot(name, rows, out_png, data_dir):
    # The y axis reaches down to the decade of the smallest error drawn; a bin whose every
    # result is exact (an error of 0) has no place on a log scale and is left out.
    drawn = [v for r in rows for v in r[1:] if v > 0]
    if not drawn:
        return False
    floor = 10.0 ** math.floor(math.log10(min(drawn)))
    rows = [r for r in rows if r[1] > 0 or r[2] > 0]
    dat = os.path.join(data_dir, name + ".gnuplot-data")
    with open(dat, "w") as f:
        for p, lib, plat in rows:
            f.write("%.6f %s %s\n" % (p, lib if lib > 0 else "NaN", plat if plat > 0 else "NaN"))
    lo = min(r[0] for r in rows) - 2
    hi = max(r[0] for r in rows) + 2
    # Where the two series coincide the library's points would hide the platform's: the
    # library is drawn as rings over the platform's dots, and the title says how often.
    both = [r for r in rows if r[1] > 0 and r[2] > 0]
    same = sum(1 for r in both if abs(r[1] - r[2]) <= 1e-9 * max(r[1], r[2]))
    note = ""
    if both and same == len(both):
        note = "\\n(the two coincide in every bin: each ring sits on a dot)"
    elif same * 10 >= len(rows):
        note = "\\n(the two coincide in %d%% of the bins: a ring on a dot)" % (
            100 * same // len(rows))
    script = """
set terminal pngcairo size 1000,440 font ",10"
set output "%(png)s"
set title "%(name)s: largest error per 1/64 binade of x%(note)s"
set xlabel "x, on a scale of binades (negative x to the left of 0)"
set ylabel "largest error (ulps)"
set logscale y
set yrange [%(floor)g:*]
set format y "10^{%%L}"
set grid
set key outside top center horizontal
set xtics (%(tics)s)
set xrange [%(lo)f:%(hi)f]
# The data points are small; the legend's markers are drawn by two empty series at a
# size that can be seen.
plot "%(dat)s" using 1:3 with points pt 7 ps 0.3 lc rgb "#d95f02" notitle, \\
     "%(dat)s" using 1:2 with points pt 6 ps 0.5 lc rgb "#1b9e77" notitle, \\
     NaN with points pt 7 ps 1.5 lc rgb "#d95f02" title "platform libm", \\
     NaN with points pt 6 ps 1.5 lc rgb "#1b9e77" title "quorin"
""" % {"png": out_png, "name": name, "note": note, "floor": floor, "tics": ticks(lo, hi),
       "lo": lo, "hi": hi, "dat": dat}
    subprocess.run(["gnuplot"], input=script, text=True, check=True)
    return True


def write_docs(data_dir, names, all_names, started, total_seconds, library_dir=None, note=None):
    model, cores, libc, kernel = machine()
    kept, old, old_run, old_notes = kept_document(names, all_names)
    fresh = {n: merged_summary(data_dir, library_dir, n) for n in names}
    commits = sorted(set(swept_commit(data_dir, n) for n in names))
    lines = []
    add = lines.append
    add("# Accuracy")
    add("")
    add("Every function measured on every float input against the correctly rounded result.")
    add("Generated by `scripts/accuracy-report.py` from `quorin-math accuracy FUNC --all "
        "--against-libm`; do not edit by hand.")
    add("")
    add("- Machine: %s, %d cores; %s; Linux %s." % (model, cores, libc, kernel))
    swept = "all %d sweeps" % len(names) if not kept else \
        "the sweeps of " + ", ".join("`%s`" % n for n in names)
    add("- Run: %s UTC, commit %s; %.0f s for %s." %
        (started.strftime("%Y-%m-%d %H:%M"), ", ".join(commits), total_seconds, swept))
    if kept:
        add("- The rows of %s are kept from the earlier document (run %s)." %
            (", ".join("`%s`" % n for n in kept), old_run or "not named"))
        lines.extend(old_notes)
    add("- Exact value: GNU MPFR, rounded to binary32 (precision 24, `mpfr_set_emin(-148)`, "
        "`mpfr_set_emax(128)`, `mpfr_subnormalize`, round to nearest even). An error in ulps "
        "is |result − exact| over the binary32 spacing at the exact value (2^-149 in the "
        "subnormal range).")
    add("- Inputs: all 2^32 floats. The two-argument functions take every float x with one "
        "partner y each: a random float, one of close magnitude, one a few ulps away, or a "
        "special value.")
    add("- Special values (a NaN or infinite argument or result, and the library's deliberate "
        "departures from C99 Annex F) are counted apart and never enter the ulp figures.")
    add("- The platform libm is the same machine's, called on the same inputs in the same run.")
    if note:
        add("- " + note)
    add("")
    add("## Results")
    add("")
    add("| function | inputs in the figures | quorin largest error | quorin correctly rounded "
        "| quorin worst input | libm largest error | libm correctly rounded | libm worst input "
        "| sweep |")
    add("|---|---|---|---|---|---|---|---|---|")
    for n in all_names:
        if n in old:
            add(old[n]["result"])
            continue
        d = fresh[n]
        exact = d["exact"] == "1"
        unit = "" if exact else " ulp"
        rounded = "exact: %s inexact" % d["library.not_rounded"] if exact else \
            percent_rounded(d, "library")
        rounded_libm = "exact: %s inexact" % d["platform.not_rounded"] if exact else \
            percent_rounded(d, "platform")
        add("| `%s` | %s | %s%s | %s | %s | %s%s | %s | %s | %s s |" % (
            d["name"], d["library.figures"], d["library.max_error"], unit, rounded,
            worst(d, "library"), d["platform.max_error"], unit, rounded_libm,
            worst(d, "platform"), d["seconds"]))
    for n in all_names:
        if n in old and old[n]["away"]:
            add("")
            add(old[n]["away"])
        d = fresh.get(n)
        if d and d["name"] == "lgammaf":
            add("")
            add("`lgammaf` away from the zeros of ln|Γ| (where |ln|Γ(x)|| ≥ 2^-8): quorin %s ulp "
                "at `%s`; libm %s ulp at `%s`." % (
                    d["library.max_error_away"], d["library.worst_away"],
                    d["platform.max_error_away"], d["platform.worst_away"]))
    add("")
    add("For the exact functions (rounding, sign, ordering and stepping) any result other than "
        "the mathematically exact one is counted as inexact.")
    add("")
    add("## Special values that differ from C99 Annex F")
    add("")
    add("Each distinct case once, with one example; `x finite>0` stands for any positive "
        "finite argument of that case. C99's errno is what `math_errhandling & MATH_ERRNO` "
        "asks for: EDOM for a domain error, ERANGE for a pole or an overflow.")
    add("")
    add("| function | arguments | quorin; C99 | inputs | example |")
    add("|---|---|---|---|---|")
    for n in all_names:
        if n in old:
            lines.extend(old[n]["special"])
            continue
        d = fresh[n]
        # One row per outcome; the argument classes that lead to it are listed together.
        outcomes = {}
        for status, case, count, example, result in d["library.special"]:
            if status != "differs":
                continue
            arguments, _, outcome = case.partition(" -> ")
            row = outcomes.setdefault(outcome, [[], 0, example, result])
            row[0].append(arguments)
            row[1] += int(count)
        for outcome, (arguments, count, example, result) in outcomes.items():
            add("| `%s` | %s | %s | %d | `%s` → `%s` |" % (
                d["name"], "; ".join(arguments), outcome, count, example, result))
    add("")
    add("For `fmaxf` and `fminf` the reference orders −0 below +0, as Annex F recommends "
        "without requiring it.")
    add("")
    add("## Largest error across the input range")
    add("")
    for n in all_names:
        if n in old:
            if old[n]["plot"]:
                add(old[n]["plot"])
                add("")
            continue
        d = fresh[n]
        if d["exact"] == "1":
            continue
        png = "accuracy-%s.png" % d["name"]
        if plot(d["name"], merged_plot(data_dir, library_dir, d["name"]),
                os.path.join(DOCS, png), data_dir):
            add("![%s](%s)" % (d["name"], png))
            add("")
    with open(os.path.join(DOCS, "ACCURACY.md"), "w") as f:
        f.write("\n".join(lines))


def test_rows(data_dir, names, library_dir=None):
    rows = []
    for n in names:
        d = merged_summary(data_dir, library_dir, n)
        rows.append('    {"%s", "%s", %su, %sL, %su, %s},' % (
            n, d["library.max_error"], d["library.worst_x_bits"], d["library.worst_y"],
            d["library.worst_result_bits"], d["library.worst_result_integer"]))
    return rows


def update_test(rows):
    """Replaces the measured rows of the functions in rows; every other row stays."""
    with open(TEST) as f:
        text = f.read()
    old = re.search(r"    // BEGIN MEASURED\n(.*?)\n    // END MEASURED", text, re.S)
    new = {re.match(r'    \{"(\w+)"', r).group(1): r for r in rows}
    kept = []
    for line in (old.group(1).split("\n") if old else []):
        m = re.match(r'    \{"(\w+)"', line)
        kept.append(new.pop(m.group(1)) if m and m.group(1) in new else line)
    block = "    // BEGIN MEASURED\n" + "\n".join(kept + list(new.values())) + \
        "\n    // END MEASURED"
    text = re.sub(r"    // BEGIN MEASURED.*?    // END MEASURED", lambda m: block, text,
                  flags=re.S)
    with open(TEST, "w") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="build directory")
    parser.add_argument("--reuse", action="store_true", help="reuse the last sweep's data")
    parser.add_argument("--update-test", action="store_true",
                        help="record the figures in tests/test_accuracy.cpp")
    parser.add_argument("--library-from", metavar="DIR",
                        help="with --reuse: the library's figures from a later sweep of the "
                             "library alone in DIR (the platform's stay from the last run)")
    parser.add_argument("--note", help="a line added to the run's description")
    parser.add_argument("--threads", type=int,
                        help="worker threads of each sweep (default: every core)")
    parser.add_argument("functions", nargs="*", help="default: every function")
    args = parser.parse_args()

    data_dir = os.path.join(args.build, "accuracy-data")
    os.makedirs(data_dir, exist_ok=True)
    os.makedirs(DOCS, exist_ok=True)
    tool = os.path.join(args.build, "tools", "quorin-math", "quorin-math")
    started = datetime.datetime.now(datetime.timezone.utc)
    if not args.reuse:
        run([os.path.join(ROOT, "scripts", "install-deps.sh")])
        run(["cmake", "-S", ROOT, "-B", args.build, "-DCMAKE_BUILD_TYPE=Release"],
            stdout=subprocess.DEVNULL)
        run(["cmake", "--build", args.build, "-j", "6", "--target", "quorin-math"])
    listing = subprocess.run([tool, "accuracy", "--help"], capture_output=True, text=True,
                             check=True).stdout
    all_names = listing.split("Functions:")[1].split()
    names = [n for n in all_names if n in args.functions] if args.functions else all_names
    unknown = [n for n in args.functions if n not in all_names]
    if unknown:
        sys.exit("accuracy-report: no function %s" % ", ".join(unknown))
    kept_document(names, all_names)  # refuses now, before any sweep, if rows would be lost
    total = 0.0
    if not args.reuse:
        for n in names:
            with open(os.path.join(data_dir, n + ".report"), "w") as report:
                run([tool, "accuracy", n, "--all", "--against-libm", "--data", data_dir] +
                    (["--threads", str(args.threads)] if args.threads else []), stdout=report)
            with open(os.path.join(data_dir, n + ".commit"), "w") as f:
                f.write(current_commit() + "\n")
    for n in names:
        total += float(merged_summary(data_dir, args.library_from, n)["seconds"])
    if args.reuse:
        started = datetime.datetime.fromtimestamp(
            os.path.getmtime(os.path.join(data_dir, names[0] + ".summary")),
            datetime.timezone.utc)
    write_docs(data_dir, names, all_names, started, total, args.library_from, args.note)
    if args.update_test:
        update_test(test_rows(data_dir, names, args.library_from))
    print("wrote docs/ACCURACY.md", file=sys.stderr)


if __name__ == "__main__":
    main()
