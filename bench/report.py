#!/usr/bin/env python3
"""Writes docs/PERFORMANCE.md from the runs of quorin-bench and the callgrind counts.

usage: report.py RUN_DIR OUTPUT.md

RUN_DIR holds run*.json (Google Benchmark JSON, one file per run), ftz*.json (the throughput
loops with flush-to-zero and denormals-are-zero set, optional), fall_through.txt (from
quorin-bench --fall-through, optional), callgrind.out.* (one dump per function and library,
from quorin-bench --count) and machine.txt (key: value lines).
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


def load_runs(run_dir, prefix="run"):
    """Per run: {(measure, function, side): ns per call}, from process CPU time."""
    runs = []
    for path in sorted(glob.glob(os.path.join(run_dir, prefix + "*.json"))):
        with open(path) as f:
            doc = json.load(f)
        times = {}
        for b in doc["benchmarks"]:
            measure, function, side = b["name"].split("/")
            scale = {"ns": 1.0, "us": 1e3, "ms": 1e6}[b["time_unit"]]
            times[(measure, function, side)] = b["cpu_time"] * scale / INPUTS
        runs.append(times)
    return runs


def load_fall_through(run_dir):
    """{function: share of the benchmark's inputs its fast path leaves to the reference}."""
    shares = {}
    path = os.path.join(run_dir, "fall_through.txt")
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 4 and parts[0] == "fall-through":
                    shares[parts[1]] = int(parts[2]) / int(parts[3])
    return shares


def load_counts(run_dir):
    """{(function, side): instructions per call} from the callgrind dumps."""
    counts = {}
    calls = None
    with open(os.path.join(run_dir, "count.txt")) as f:
        calls = int(re.search(r"calls per dump: (\d+)", f.read()).group(1))
    for path in glob.glob(os.path.join(run_dir, "callgrind.out.*")):
        label = total = None
        with open(path) as f:
            for line in f:
                m = re.match(r"desc: Trigger: Client Request: (\S+)", line)
                if m:
                    label = m.group(1)
                m = re.match(r"summary: (\d+)", line)
                if m:
                    total = int(m.group(1))
        if label and total is not None:
            function, side = label.split("/")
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
    return math.exp(sum(math.log(v) for v in values) / len(values))


def main():
    run_dir, output = sys.argv[1], sys.argv[2]
    runs = load_runs(run_dir)
    ftz_runs = load_runs(run_dir, "ftz")
    fall_through = load_fall_through(run_dir)
    counts = load_counts(run_dir)
    machine = {}
    with open(os.path.join(run_dir, "machine.txt")) as f:
        for line in f:
            key, _, value = line.partition(":")
            machine[key.strip()] = value.strip()

    functions = []
    for key in runs[0]:
        if key[0] == "throughput" and key[2] == "quorin" and key[1] not in functions:
            functions.append(key[1])

    def median(measure, function, side):
        return statistics.median(r[(measure, function, side)] for r in runs)

    def ratio(measure, function, of_runs=None):
        # Each run's ratio compares two loops timed moments apart; the median drops outliers.
        of_runs = runs if of_runs is None else of_runs
        return statistics.median(r[(measure, function, "quorin")] / r[(measure, function, "libm")]
                                 for r in of_runs)

    floor = {m: {n: median(m, n, "floor") for n in ("floor1", "floor2")}
             for m in ("throughput", "latency")}

    def floor_of(measure, function):
        return floor[measure]["floor2" if function in TWO_ARGUMENTS else "floor1"]

    lines = []
    out = lines.append
    out("# Performance")
    out("")
    out("Generated by `scripts/benchmark.sh` from a real run; do not edit by hand.")
    out("")
    out(f"- Machine: {machine.get('cpu', '?')}, {machine.get('cores', '?')} cores, "
        f"{machine.get('kernel', '?')}")
    out(f"- C library: {machine.get('libc', '?')}; compiler: {machine.get('compiler', '?')}")
    out(f"- Library: commit {machine.get('commit', '?')}")
    out(f"- Date: {machine.get('date', '?')}; load average at start: {machine.get('load', '?')}")
    out(f"- Runs: {len(runs)}, alternating which library is timed first, pinned to CPU "
        f"{machine.get('cpu_pinned', '?')}; times are process CPU time per call, medians over "
        f"the runs; each ratio is the median of the per-run ratios (library / libm).")
    out(f"- Inputs: {INPUTS} per function from a fixed seed (bench/functions.cpp). Throughput "
        f"calls are independent; in latency each argument depends on the previous result.")
    if ftz_runs:
        out(f"- FTZ/DAZ: the throughput loops again, {len(ftz_runs)} runs, with flush-to-zero "
            f"and denormals-are-zero set in MXCSR (as in a program built with -Ofast).")
    if fall_through:
        out("- Fall-through: the share of the function's benchmark inputs that its fast path "
            "leaves to the reference algorithm (bench/fast_paths.cpp); blank where there is no "
            "fast path.")
    out("")
    out("## Time per call")
    out("")
    out("| function | throughput ns (library) | throughput ns (libm) | throughput ratio "
        "| throughput ratio, FTZ/DAZ | latency ns (library) | latency ns (libm) | latency ratio "
        "| fall-through |")
    out("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    tp_ratios, ftz_ratios, lat_ratios = [], [], []
    for fn in functions:
        tr, lr = ratio("throughput", fn), ratio("latency", fn)
        tp_ratios.append(tr)
        lat_ratios.append(lr)
        ftz = ""
        if ftz_runs:
            fr = ratio("throughput", fn, ftz_runs)
            ftz_ratios.append(fr)
            ftz = f"{fr:.3f}"
        share = f"{fall_through[fn]:.2g}" if fn in fall_through else ""
        out(f"| {fn} | {median('throughput', fn, 'quorin'):.2f} | "
            f"{median('throughput', fn, 'libm'):.2f} | {tr:.3f} | {ftz} | "
            f"{median('latency', fn, 'quorin'):.2f} | {median('latency', fn, 'libm'):.2f} | "
            f"{lr:.3f} | {share} |")
    ftz_mean = f"**{geomean(ftz_ratios):.3f}**" if ftz_ratios else ""
    out(f"| **geometric mean** ({len(functions)} functions) | | | **{geomean(tp_ratios):.3f}** "
        f"| {ftz_mean} | | | **{geomean(lat_ratios):.3f}** | |")
    out("")
    out("Call-cost floor (a function that returns its argument, called the same way): "
        f"throughput {floor['throughput']['floor1']:.2f} ns with one argument, "
        f"{floor['throughput']['floor2']:.2f} ns with two; latency "
        f"{floor['latency']['floor1']:.2f} ns and {floor['latency']['floor2']:.2f} ns.")
    out("")
    out("## Trivial functions against the call-cost floor")
    out("")
    out("| function | throughput ns | floor ns | × floor |")
    out("|---|---:|---:|---:|")
    for fn in TRIVIAL:
        if fn not in functions:
            continue
        t, f = median("throughput", fn, "quorin"), floor_of("throughput", fn)
        out(f"| {fn} | {t:.2f} | {f:.2f} | {t / f:.2f} |")
    out("")
    out("## Instructions per call (callgrind)")
    out("")
    out("Counted by `valgrind --tool=callgrind` over the same inputs, loop and call included "
        f"(the floor's loop costs {counts.get(('floor1', 'floor'), float('nan')):.1f} "
        f"instructions with one argument, {counts.get(('floor2', 'floor'), float('nan')):.1f} "
        "with two). Instruction counts repeat exactly from run to run but weigh a microcoded "
        "instruction such as `fldenv` the same as an addition.")
    out("")
    out("The library's count is split into the instructions of its own code and those it "
        "spends inside the platform libm (log, log1p, exp, pow, sin, ... that its algorithms "
        "call); the rest is the loop, the call and the C library (errno).")
    out("")
    out("| function | library | of which own code | of which in libm | libm calls per call "
        "| libm | ratio |")
    out("|---|---:|---:|---:|---|---:|---:|")
    for fn in functions:
        a, b = counts.get((fn, "quorin")), counts.get((fn, "libm"))
        if a is None or b is None:
            continue
        made = counts.get((fn, "calls"), {})
        listed = ", ".join(f"{name} {n:.2f}" for name, n in
                           sorted(made.items(), key=lambda kv: -kv[1]) if n >= 0.005) or "none"
        out(f"| {fn} | {a:.1f} | {counts.get((fn, 'own'), 0):.1f} | "
            f"{counts.get((fn, 'platform'), 0):.1f} | {listed} | {b:.1f} | {a / b:.3f} |")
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
