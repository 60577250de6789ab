#!/usr/bin/env python3
"""Writes docs/PERFORMANCE.md from the runs of quorin-bench and the callgrind counts.

usage: report.py RUN_DIR OUTPUT.md

RUN_DIR holds machine.txt (key: value lines) and one directory per code path of the library:
default/ (the path it chooses on this machine) and generic/ (QUORIN_MATH_CPU=generic). A
RUN_DIR without them is one path, the default. Each path's directory holds
  run*.json         Google Benchmark JSON, one file per run: the main inputs in every state;
  ranges*.json      the named ranges (optional);
  fall_through.txt  from quorin-bench --fall-through (optional);
  count.txt and callgrind.out.*  from quorin-bench --count under callgrind (optional).
"""
import glob
import json
import math
import os
import re
import statistics
import sys

INPUTS = 4096
TRIVIAL = ["copysignf", "fmaxf", "fminf", "roundf", "truncf", "lroundf", "llroundf"]
TWO_ARGUMENTS = {"copysignf", "fmaxf", "fminf", "hypotf", "nextafterf", "nexttowardf"}
# The states in the order the tables show them, with their headings.
STATES = [("nearest", "nearest"), ("downward", "downward"), ("upward", "upward"),
          ("towardzero", "toward zero"), ("ftz-daz", "FTZ/DAZ"), ("ftz", "FTZ only"),
          ("daz", "DAZ only"), ("ftz-daz-downward", "FTZ/DAZ downward"),
          ("ftz-daz-upward", "FTZ/DAZ upward"), ("ftz-daz-towardzero", "FTZ/DAZ toward zero")]
STATE_TITLE = dict(STATES)
PATHS = ["default", "generic"]


def parse_name(name):
    """(measure, function, set, state, side) from MEASURE/FUNCTION/SET/STATE/SIDE, or from the
    older MEASURE/FUNCTION/SIDE (the main inputs in round-to-nearest); None otherwise."""
    parts = name.split("/")
    if len(parts) == 5:
        return tuple(parts)
    if len(parts) == 3:
        return parts[0], parts[1], "main", "nearest", parts[2]
    return None


class run:
    """One run: times, {(measure, function, set, state, side): ns per call}, and the ratios
    measured as such, {(key_a, key_b): a / b}."""

    def __init__(self):
        self.times, self.ratios = {}, {}


def read_group(b, r, labels):
    """A benchmark of interleaved loops, MEASURE/FUNCTION/SET (Google Benchmark appends
    /iterations:1), whose counters are STATE/SIDE (the median pass, ns per call) and
    STATE/quorin:libm, STATE/quorin:nearest (medians of the ratios within each round). False
    for a benchmark of any other form."""
    counters = [k for k in b if "/" in k]
    parts = [p for p in b["name"].split("/") if ":" not in p]
    if not counters or len(parts) != 3:
        return False
    measure, function, set_ = parts
    for name in counters:
        state, _, rest = name.partition("/")
        side, _, against = rest.partition(":")
        key = (measure, function, set_, state, side)
        if not against:
            r.times[key] = b[name]
        elif against == "libm":
            r.ratios[(key, (measure, function, set_, state, "libm"))] = b[name]
        elif against == "nearest":
            r.ratios[(key, (measure, function, set_, "nearest", side))] = b[name]
    if b.get("label"):
        labels[(function, set_)] = b["label"]
    return True


def load_runs(path_dir, prefix):
    """The runs, and the labels of the ranges, {(function, set): interval}. Runs of older
    builds timed each loop on its own: their times are process CPU time per call, and they
    carry no ratios."""
    runs, labels = [], {}
    for path in sorted(glob.glob(os.path.join(path_dir, prefix + "*.json"))):
        with open(path) as f:
            doc = json.load(f)
        r = run()
        for b in doc["benchmarks"]:
            if b.get("run_type", "iteration") != "iteration" or read_group(b, r, labels):
                continue
            key = parse_name(b["name"])
            if key is None:
                continue
            scale = {"ns": 1.0, "us": 1e3, "ms": 1e6}[b["time_unit"]]
            r.times[key] = b["cpu_time"] * scale / INPUTS
            if b.get("label"):
                labels[(key[1], key[2])] = b["label"]
        runs.append(r)
    return runs, labels


def load_fall_through(path_dir):
    """{(function, set, state): share of the inputs its fast path leaves to the reference}."""
    shares = {}
    path = os.path.join(path_dir, "fall_through.txt")
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 6 and parts[0] == "fall-through":
                    shares[(parts[1], parts[2], parts[3])] = int(parts[4]) / int(parts[5])
                elif len(parts) == 4 and parts[0] == "fall-through":
                    shares[(parts[1], "main", "nearest")] = int(parts[2]) / int(parts[3])
    return shares


def load_counts(path_dir):
    """{(function, side): instructions per call} from the callgrind dumps of the main inputs
    in round-to-nearest, with the library's split into its own code and the platform's."""
    counts = {}
    count_file = os.path.join(path_dir, "count.txt")
    if not os.path.exists(count_file):
        return counts
    with open(count_file) as f:
        calls = int(re.search(r"calls per dump: (\d+)", f.read()).group(1))
    for path in glob.glob(os.path.join(path_dir, "callgrind.out.*")):
        label = total = None
        with open(path) as f:
            for line in f:
                m = re.match(r"desc: Trigger: Client Request: (\S+)", line)
                if m:
                    label = m.group(1)
                m = re.match(r"summary: (\d+)", line)
                if m:
                    total = int(m.group(1))
        if not label or total is None:
            continue
        parts = label.split("/")
        if len(parts) == 4:
            function, set_, state, side = parts
        elif len(parts) == 2:
            (function, side), set_, state = parts, "main", "nearest"
        else:
            continue
        if set_ != "main" or state != "nearest":
            continue
        counts[(function, side)] = total / calls
        if side == "quorin":
            by_object, libm_calls = profile(path)
            counts[(function, "calls")] = {k: v / calls for k, v in libm_calls.items()}
            platform = sum(v for k, v in by_object.items() if "/libm.so" in k)
            own = sum(v for k, v in by_object.items() if "quorin_math" in k)
            counts[(function, "own")] = own / calls
            counts[(function, "platform")] = platform / calls
    return counts


def profile(path):
    """From one callgrind dump: the instructions executed in each shared object (self cost),
    and the calls made from the library into libm, by callee name."""
    objects, functions = {}, {}
    current = callee_object = callee = None
    skip_next = False
    costs, calls = {}, {}

    def compressed(table, value):
        m = re.match(r"\((\d+)\)(?: (.*))?", value)
        if not m:
            return value
        if m.group(2):
            table[m.group(1)] = m.group(2)
        return table.get(m.group(1), "?")

    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("ob="):
                current = compressed(objects, line[3:])
            elif line.startswith("fn="):
                compressed(functions, line[3:])
                callee_object = None
            elif line.startswith("cob="):
                callee_object = compressed(objects, line[4:])
            elif line.startswith("cfn="):
                callee = compressed(functions, line[4:])
            elif line.startswith("calls="):
                skip_next = True  # the next cost line is the call's inclusive cost
                target = callee_object or current
                if current and "quorin_math" in current and target and "/libm.so" in target:
                    name = callee.split("@")[0]
                    calls[name] = calls.get(name, 0) + int(line[6:].split()[0])
                callee_object = None
            elif line and (line[0].isdigit() or line[0] in "+-*"):
                if skip_next:
                    skip_next = False
                    continue
                parts = line.split()
                if len(parts) >= 2 and current:
                    costs[current] = costs.get(current, 0) + int(parts[1])
    return costs, calls


def geomean(values):
    values = list(values)
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else None


class timings:
    """The runs of one path and one kind (main inputs or ranges), and their statistics."""

    def __init__(self, runs):
        self.runs = runs

    def has(self, *key):
        return bool(self.runs) and all(key in r.times for r in self.runs)

    def median(self, *key):
        return statistics.median(r.times[key] for r in self.runs)

    def per_run(self, key_a, key_b):
        """a / b in each run: the ratio measured within the rounds where the run has it, the
        ratio of the two times otherwise."""
        if not (self.has(*key_a) and self.has(*key_b)):
            return None
        return [r.ratios.get((key_a, key_b), r.times[key_a] / r.times[key_b]) for r in self.runs]

    def ratio(self, key_a, key_b):
        """The median over the runs of the ratio a / b (per_run)."""
        values = self.per_run(key_a, key_b)
        return None if values is None else statistics.median(values)

    def spread(self, key_a, key_b):
        """The lowest and the highest of the per-run ratios."""
        values = self.per_run(key_a, key_b)
        return None if values is None else (min(values), max(values))

    def libm_keys(self, measure, function, set_="main", state="nearest"):
        return ((measure, function, set_, state, "quorin"), (measure, function, set_, state, "libm"))

    def nearest_keys(self, measure, function, state, set_="main"):
        return ((measure, function, set_, state, "quorin"),
                (measure, function, set_, "nearest", "quorin"))

    def against_libm(self, *args):
        return self.ratio(*self.libm_keys(*args))

    def against_nearest(self, *args):
        return self.ratio(*self.nearest_keys(*args))

    def keys(self, position):
        seen = []
        for key in (self.runs[0].times if self.runs else {}):
            if key[position] not in seen:
                seen.append(key[position])
        return seen


class writer:
    """The report's lines; called with one to add it."""

    def __init__(self):
        self.lines = []

    def __call__(self, line):
        self.lines.append(line)


def fmt(value, digits=3):
    return "" if value is None else f"{value:.{digits}f}"


def cell(t, keys):
    """A ratio with the lowest and highest of the runs beside it: "0.500 (0.417–0.600)"."""
    value = t.ratio(*keys)
    if value is None:
        return ""
    lo, hi = t.spread(*keys)
    return f"{value:.3f}" + (f" ({lo:.3f}–{hi:.3f})" if len(t.runs) > 1 else "")


def share(value):
    return "" if value is None else f"{value:.2g}"


class path_data:
    def __init__(self, path_dir):
        main_runs, _ = load_runs(path_dir, "run")
        range_runs, self.labels = load_runs(path_dir, "ranges")
        self.main = timings(main_runs)
        self.ranges = timings(range_runs)
        self.fall_through = load_fall_through(path_dir)
        self.counts = load_counts(path_dir)
        self.functions = [k[1] for k in main_runs[0].times if k[0] == "throughput"
                          and k[2] == "main" and k[3] == "nearest" and k[4] == "quorin"] \
            if main_runs else []
        self.functions = list(dict.fromkeys(self.functions))


def main_table(out, d):
    out("| function | throughput ns (library) | throughput ns (libm) | throughput ratio "
        "| latency ns (library) | latency ns (libm) | latency ratio | fall-through |")
    out("|---|---:|---:|---:|---:|---:|---:|---:|")
    tp, lat = [], []
    for fn in d.functions:
        tr, lr = d.main.against_libm("throughput", fn), d.main.against_libm("latency", fn)
        tp.append(tr)
        lat.append(lr)
        m = lambda measure, side: d.main.median(measure, fn, "main", "nearest", side)
        out(f"| {fn} | {m('throughput', 'quorin'):.2f} | {m('throughput', 'libm'):.2f} | "
            f"{cell(d.main, d.main.libm_keys('throughput', fn))} | {m('latency', 'quorin'):.2f} | "
            f"{m('latency', 'libm'):.2f} | {cell(d.main, d.main.libm_keys('latency', fn))} | "
            f"{share(d.fall_through.get((fn, 'main', 'nearest')))} |")
    out(f"| **geometric mean** ({len(d.functions)} functions) | | | **{geomean(tp):.3f}** "
        f"| | | **{geomean(lat):.3f}** | |")
    out("")


def state_table(out, d, measure):
    """Per function: library / libm in each state, and the library in that state / the
    library in round-to-nearest. The geometric means are over the functions timed in every
    state shown."""
    present = set(d.main.keys(3))
    states = [s for s, _ in STATES if s != "nearest" and s in present]
    if not states:
        return False
    functions = [fn for fn in d.functions
                 if any(d.main.has(measure, fn, "main", s, "quorin") for s in states)]
    if not functions:
        return False
    head = "| function | nearest: library / libm |"
    rule = "|---|---:|"
    for s in states:
        head += f" {STATE_TITLE[s]}: library / libm | × nearest |"
        rule += "---:|---:|"
    out(head)
    out(rule)
    complete = [fn for fn in functions
                if all(d.main.has(measure, fn, "main", s, "quorin") for s in states)]
    columns = {}
    for fn in functions:
        row = f"| {fn} | {cell(d.main, d.main.libm_keys(measure, fn))} |"
        for s in states:
            a = d.main.against_libm(measure, fn, "main", s)
            n = d.main.against_nearest(measure, fn, s)
            row += (f" {cell(d.main, d.main.libm_keys(measure, fn, 'main', s))} | "
                    f"{cell(d.main, d.main.nearest_keys(measure, fn, s))} |")
            if fn in complete:
                columns.setdefault((s, "libm"), []).append(a)
                columns.setdefault((s, "nearest"), []).append(n)
        if fn in complete:
            columns.setdefault(("nearest", "libm"), []).append(d.main.against_libm(measure, fn))
        out(row)
    if complete:
        row = (f"| **geometric mean** ({len(complete)} functions timed in every state) | "
               f"**{fmt(geomean(columns[('nearest', 'libm')]))}** |")
        for s in states:
            row += (f" **{fmt(geomean(columns[(s, 'libm')]))}** | "
                    f"**{fmt(geomean(columns[(s, 'nearest')]))}** |")
        out(row)
    out("")
    return True


def fall_through_table(out, d):
    present = [s for s, _ in STATES if any(k[2] == s and k[1] == "main" for k in d.fall_through)]
    if present == ["nearest"] or not present:
        return
    out("## Fall-through by state")
    out("")
    out("The share of each function's main inputs that its fast path leaves to the reference "
        "algorithm, per state (the fast paths compiled into the benchmark from the library's "
        "headers, `bench/fast_paths.cpp`).")
    out("")
    out("| function | " + " | ".join(STATE_TITLE[s] for s in present) + " |")
    out("|---|" + "---:|" * len(present))
    functions = list(dict.fromkeys(k[0] for k in d.fall_through if k[1] == "main"))
    for fn in functions:
        out(f"| {fn} | " + " | ".join(share(d.fall_through.get((fn, "main", s)))
                                      for s in present) + " |")
    out("")


def range_table(out, d):
    groups = []
    for key in (d.ranges.runs[0].times if d.ranges.runs else {}):
        if key[0] == "throughput" and key[4] == "quorin" and (key[1], key[2]) not in groups:
            groups.append((key[1], key[2]))
    if not groups:
        return False
    states = [s for s, _ in STATES if s in set(d.ranges.keys(3))]
    # A state column only where the ranges were timed in more than one.
    state_head, state_rule = ("| state ", "---|") if len(states) > 1 else ("", "")
    out(f"| function | inputs {state_head}| throughput ns (library) | throughput ns (libm) "
        "| throughput ratio | latency ratio | fall-through |")
    out(f"|---|---|{state_rule}---:|---:|---:|---:|---:|")
    for fn, set_ in groups:
        for s in states:
            if not d.ranges.has("throughput", fn, set_, s, "quorin"):
                continue
            m = lambda side: d.ranges.median("throughput", fn, set_, s, side)
            state_cell = f" {STATE_TITLE[s]} |" if state_head else ""
            out(f"| {fn} | {d.labels.get((fn, set_), set_)} |{state_cell} "
                f"{m('quorin'):.2f} | {m('libm'):.2f} | "
                f"{cell(d.ranges, d.ranges.libm_keys('throughput', fn, set_, s))} | "
                f"{cell(d.ranges, d.ranges.libm_keys('latency', fn, set_, s))} | "
                f"{share(d.fall_through.get((fn, set_, s)))} |")
    out("")
    return True


def path_sections(out, d, title):
    out(f"## {title}")
    out("")
    out("### Time per call, round-to-nearest")
    out("")
    main_table(out, d)
    for measure in ("throughput", "latency"):
        heading_at = len(out.lines)
        out(f"### Rounding modes and FTZ/DAZ: {measure}")
        out("")
        out("Each state's loops run in the same process as the round-to-nearest ones, on the "
            "same inputs: library / libm in that state, and (× nearest) the library's time in "
            "that state over its time in round-to-nearest. The directed modes time the special "
            "functions only.")
        out("")
        if not state_table(out, d, measure):
            del out.lines[heading_at:]
    heading_at = len(out.lines)
    out("### Ranges")
    out("")
    only_nearest = set(d.ranges.keys(3)) <= {"nearest"}
    out("Named ranges of arguments (`quorin-bench --list-sets`), each 4096 inputs from a fixed "
        "seed, timed like the main inputs" + (", in round-to-nearest." if only_nearest else "."))
    out("")
    if not range_table(out, d):
        del out.lines[heading_at:]


def both_paths_table(out, paths, default_name):
    a, b = paths["default"], paths["generic"]
    out(f"| function | throughput ratio, {default_name} | throughput ratio, generic path "
        f"| latency ratio, {default_name} | latency ratio, generic path "
        f"| generic / {default_name.split()[0]} (library throughput) |")
    out("|---|---:|---:|---:|---:|---:|")
    cols = [[], [], [], [], []]
    for fn in a.functions:
        if fn not in b.functions:
            continue
        values = [a.main.against_libm("throughput", fn), b.main.against_libm("throughput", fn),
                  a.main.against_libm("latency", fn), b.main.against_libm("latency", fn)]
        key = ("throughput", fn, "main", "nearest", "quorin")
        values.append(b.main.median(*key) / a.main.median(*key))
        for c, v in zip(cols, values):
            c.append(v)
        out(f"| {fn} | " + " | ".join(fmt(v) for v in values) + " |")
    out(f"| **geometric mean** ({len(cols[0])} functions) | " +
        " | ".join(f"**{fmt(geomean(c))}**" for c in cols) + " |")
    out("")


def main():
    run_dir, output = sys.argv[1], sys.argv[2]
    machine = {}
    with open(os.path.join(run_dir, "machine.txt")) as f:
        for line in f:
            key, _, value = line.partition(":")
            machine[key.strip()] = value.strip()
    paths = {p: path_data(os.path.join(run_dir, p)) for p in PATHS
             if glob.glob(os.path.join(run_dir, p, "run*.json"))}
    if not paths:
        paths = {"default": path_data(run_dir)}
    default = paths["default"]
    fma = machine.get("fma") == "yes"
    dispatch = machine.get("dispatch") == "yes"
    titles = {"default": "FMA path (default here)" if fma else
              "Default path (the generic one here: no FMA)",
              "generic": "Generic path (QUORIN_MATH_CPU=generic)"}
    default_name = "FMA path" if fma else "default path"

    out = writer()
    lines = out.lines
    n_runs = len(default.main.runs)
    out("# Performance")
    out("")
    out("Generated by `scripts/benchmark.sh` from a real run; do not edit by hand.")
    out("")
    out(f"- Machine: {machine.get('cpu', '?')}, {machine.get('cores', '?')} cores, "
        f"{machine.get('kernel', '?')}")
    out(f"- C library: {machine.get('libc', '?')}; compiler: {machine.get('compiler', '?')}")
    out(f"- Library: commit {machine.get('commit', '?')}")
    out(f"- Date: {machine.get('date', '?')}; load average at start: {machine.get('load', '?')}"
        + (f", at the end: {machine['load_end']}" if "load_end" in machine else ""))
    out(f"- Runs: {n_runs} per path, alternating which library is timed first and the order of "
        f"the states, pinned to CPU {machine.get('cpu_pinned', '?')}. In each run the loops "
        f"compared with one another (a function's library and libm loops in every state) take "
        f"turns, one pass each per round (16 sweeps over the inputs); a run's time for a loop is the median "
        f"of its passes, a run's ratio the median over the rounds of the ratio within each "
        f"round. Times are medians over the runs, and each ratio is the median of the per-run "
        f"ratios with the lowest and highest beside it."
        + (f" The runs and counts took {machine['wall_seconds']} s." if "wall_seconds" in machine
           else ""))
    out(f"- Inputs: {INPUTS} per function from a fixed seed (bench/functions.cpp). Throughput "
        f"calls are independent; in latency each argument depends on the previous result.")
    out("- States: round-to-nearest; the directed modes (FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO, "
        "set in both units, as fesetround sets them), for the special functions; FTZ/DAZ "
        "(flush-to-zero and denormals-are-zero in MXCSR, as in a program built with -Ofast), "
        "for every function. Each in the same process as round-to-nearest.")
    if "generic" in paths:
        out("- Paths: each run times the library twice, once as it loads by default and once "
            "with QUORIN_MATH_CPU=generic, which forces its generic code path."
            + ("" if dispatch else " This build does not read QUORIN_MATH_CPU (it has one "
               "path), so both time the same code."))
    out("- Fall-through: the share of the inputs that the function's fast path leaves to the "
        "reference algorithm (bench/fast_paths.cpp); blank where there is no fast path.")
    out("")
    for p in PATHS:
        if p in paths:
            path_sections(out, paths[p], titles[p])
    if "generic" in paths:
        out("## Both paths")
        out("")
        out("Round-to-nearest, main inputs; the last column is the library's time on the "
            f"generic path over its time on the {default_name}. The ratios against libm come "
            "from one process each; the last column compares two processes (the variable is "
            "read at load), so it also carries the drift between processes, which the median "
            "over the runs only damps.")
        out("")
        both_paths_table(out, paths, default_name)
    fall_through_table(out, default)

    floor = {m: {n: default.main.median(m, n, "main", "nearest", "floor")
                 for n in ("floor1", "floor2")} for m in ("throughput", "latency")}

    def floor_of(measure, function):
        return floor[measure]["floor2" if function in TWO_ARGUMENTS else "floor1"]

    out("## Call-cost floor and the trivial functions")
    out("")
    out("The floor is a function that returns its argument, called the same way: "
        f"throughput {floor['throughput']['floor1']:.2f} ns with one argument, "
        f"{floor['throughput']['floor2']:.2f} ns with two; latency "
        f"{floor['latency']['floor1']:.2f} ns and {floor['latency']['floor2']:.2f} ns "
        f"(on the {default_name}).")
    out("")
    out("| function | throughput ns | floor ns | × floor |")
    out("|---|---:|---:|---:|")
    for fn in TRIVIAL:
        if fn not in default.functions:
            continue
        t, f = default.main.median("throughput", fn, "main", "nearest", "quorin"), \
            floor_of("throughput", fn)
        out(f"| {fn} | {t:.2f} | {f:.2f} | {t / f:.2f} |")
    out("")
    counts = default.counts
    if counts:
        generic_counts = paths["generic"].counts if "generic" in paths else {}
        out("## Instructions per call (callgrind)")
        out("")
        out("Counted by `valgrind --tool=callgrind` over the main inputs in round-to-nearest, "
            "loop and call included (the floor's loop costs "
            f"{counts.get(('floor1', 'floor'), float('nan')):.1f} instructions with one "
            f"argument, {counts.get(('floor2', 'floor'), float('nan')):.1f} with two). "
            "Instruction counts repeat exactly from run to run but weigh a microcoded "
            "instruction such as `fldenv` the same as an addition. Valgrind carries neither "
            "the SSE rounding mode into its arithmetic nor flush-to-zero and "
            "denormals-are-zero, so it counts round-to-nearest only.")
        out("")
        out("The library's count is split into the instructions of its own code and those it "
            "spends inside the platform libm (log, log1p, exp, pow, sin, ... that its "
            "algorithms call); the rest is the loop, the call and the C library (errno).")
        out("")
        extra = " library, generic path |" if generic_counts else ""
        out("| function | library | of which own code | of which in libm | libm calls per call "
            f"| libm | ratio |{extra}")
        out("|---|---:|---:|---:|---|---:|---:|" + ("---:|" if generic_counts else ""))
        for fn in default.functions:
            a, b = counts.get((fn, "quorin")), counts.get((fn, "libm"))
            if a is None or b is None:
                continue
            made = counts.get((fn, "calls"), {})
            listed = ", ".join(f"{name} {n:.2f}" for name, n in
                               sorted(made.items(), key=lambda kv: -kv[1]) if n >= 0.005) \
                or "none"
            g = generic_counts.get((fn, "quorin"))
            tail = f" {g:.1f} |" if g is not None else (" |" if generic_counts else "")
            out(f"| {fn} | {a:.1f} | {counts.get((fn, 'own'), 0):.1f} | "
                f"{counts.get((fn, 'platform'), 0):.1f} | {listed} | {b:.1f} | {a / b:.3f} |"
                + tail)
        out("")
    notes = os.path.join(os.path.dirname(os.path.abspath(__file__)), "PERFORMANCE-notes.md")
    if os.path.exists(notes):
        out("## Analysis (written by hand)")
        out("")
        out("Everything above is generated from the run; this section is not. It is kept in "
            "`bench/PERFORMANCE-notes.md` and copied here as it stands, so its figures are "
            "those of the run it was written from.")
        out("")
        with open(notes) as f:
            # Its own headings sit one level below this section's.
            for line in f.read().rstrip("\n").split("\n"):
                lines.append("#" + line if line.startswith("## ") else line)
        out("")
    with open(output, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
