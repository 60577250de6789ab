#!/usr/bin/env python3
"""report.py on a small fixture of made-up runs: which figures go where, how they combine.

usage: report_test.py   (exit status 0 when every check holds)
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
INPUTS = 4096


def benchmark(name, ns_per_call, label=None, run_type="iteration"):
    b = {"name": name, "run_type": run_type, "time_unit": "ns",
         "cpu_time": ns_per_call * INPUTS, "real_time": ns_per_call * INPUTS}
    if label:
        b["label"] = label
    return b


def write_run(path, benchmarks):
    with open(path, "w") as f:
        json.dump({"context": {}, "benchmarks": benchmarks}, f)


def group(measure, function, set_, times, ratios=None, label=None):
    """One benchmark of interleaved loops as quorin-bench writes it: counters STATE/SIDE (ns per
    call) and STATE/quorin:libm, STATE/quorin:nearest (the ratios measured within the rounds),
    taken from the times unless given in ratios."""
    b = {"name": f"{measure}/{function}/{set_}/iterations:1", "run_type": "iteration",
         "time_unit": "ns", "cpu_time": 1e6, "real_time": 1e6, "iterations": 100}
    for (state, side), ns in times.items():
        b[f"{state}/{side}"] = ns
        if side != "quorin":
            continue
        b[f"{state}/quorin:libm"] = ns / times[(state, "libm")]
        if state != "nearest":
            b[f"{state}/quorin:nearest"] = ns / times[("nearest", "quorin")]
    b.update(ratios or {})
    if label:
        b["label"] = label
    return b


def main_run(erf_quorin, erf_libm, erf_down, erf_ratio, lgamma_quorin=20.0):
    """One run of the main inputs: floors, erff (also downward and FTZ/DAZ, its ratio against
    libm in round-to-nearest measured as erf_ratio), lgammaf, and roundf, which is timed in
    round-to-nearest and FTZ/DAZ only."""
    b = []
    for measure in ("throughput", "latency"):
        b += [group(measure, "floor1", "main", {("nearest", "floor"): 3.0}),
              group(measure, "floor2", "main", {("nearest", "floor"): 3.5}),
              group(measure, "erff", "main",
                    {("nearest", "quorin"): erf_quorin, ("nearest", "libm"): erf_libm,
                     ("downward", "quorin"): erf_down, ("downward", "libm"): erf_libm,
                     ("ftz-daz", "quorin"): erf_quorin, ("ftz-daz", "libm"): erf_libm},
                    {"nearest/quorin:libm": erf_ratio}),
              group(measure, "lgammaf", "main",
                    {("nearest", "quorin"): lgamma_quorin, ("nearest", "libm"): 25.0,
                     ("downward", "quorin"): 2 * lgamma_quorin, ("downward", "libm"): 25.0,
                     ("ftz-daz", "quorin"): lgamma_quorin, ("ftz-daz", "libm"): 25.0}),
              group(measure, "roundf", "main",
                    {("nearest", "quorin"): 3.2, ("nearest", "libm"): 3.2,
                     ("ftz-daz", "quorin"): 3.2, ("ftz-daz", "libm"): 3.2})]
    # Google Benchmark's aggregates (with --benchmark_repetitions) are not runs.
    b.append(benchmark("throughput/erff/main/nearest/quorin_mean", 99.0, run_type="aggregate"))
    return b


def range_run(quorin):
    return [group(measure, "tgammaf", "overflow",
                  {("nearest", "quorin"): quorin, ("nearest", "libm"): 10.0}, label="[36, 50]")
            for measure in ("throughput", "latency")]


def rows(text, first_cell):
    """The table rows whose first cell is first_cell, as lists of cells, in order."""
    found = []
    for line in text.split("\n"):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if line.startswith("|") and cells[0] == first_cell:
            found.append(cells)
    return found


def section(text, heading):
    """The text from the heading to the next heading of the same or a higher level."""
    level = heading.split(" ")[0]
    start = text.index(heading + "\n")
    rest = text[start + len(heading) + 1:]
    ends = [i for i in range(len(rest)) if rest.startswith("\n#", i)
            and len(rest[i + 1:].split(" ")[0]) <= len(level)]
    return rest[:ends[0]] if ends else rest


class report_fixture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        root = cls.dir.name
        with open(os.path.join(root, "machine.txt"), "w") as f:
            f.write("cpu: test\ncores: 1\nfma: yes\ndispatch: no\ncpu_pinned: 0\n")
        for path, scale in (("default", 1.0), ("generic", 1.5)):
            os.mkdir(os.path.join(root, path))
            # Three runs: erff's ratio against libm in round-to-nearest as measured within
            # the rounds (0.45, 0.40, 0.55), which the ratio of its median times (10 / 20)
            # does not give.
            for i, (q, l, down, r) in enumerate([(8, 16, 24, 0.45), (10, 24, 40, 0.40),
                                                  (12, 20, 30, 0.55)], 1):
                write_run(os.path.join(root, path, f"run{i}.json"),
                          main_run(q * scale, l, down * scale, r))
                write_run(os.path.join(root, path, f"ranges{i}.json"), range_run(60.0 + i))
            with open(os.path.join(root, path, "fall_through.txt"), "w") as f:
                f.write("fall-through erff main nearest 0 4096\n"
                        "fall-through erff main downward 4096 4096\n"
                        "fall-through tgammaf overflow nearest 4096 4096\n")
        cls.output = os.path.join(root, "PERFORMANCE.md")
        subprocess.run([sys.executable, os.path.join(HERE, "report.py"), root, cls.output],
                       check=True)
        with open(cls.output) as f:
            cls.text = f.read()

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_ratios_are_the_measured_ones_with_their_spread(self):
        main = section(self.text, "## FMA path (default here)")
        erf = rows(section(main, "### Time per call, round-to-nearest"), "erff")[0]
        # erff: times 8, 10, 12 against 16, 24, 20 (medians 10 and 20); the ratio is the
        # median of the measured 0.45, 0.40, 0.55, with the lowest and highest.
        self.assertEqual(erf[1:4], ["10.00", "20.00", "0.450 (0.400–0.550)"])
        self.assertEqual(erf[7], "0")  # its fall-through share

    def test_states_against_libm_and_against_nearest_in_the_same_run(self):
        table = section(section(self.text, "## FMA path (default here)"),
                        "### Rounding modes and FTZ/DAZ: throughput")
        erf = rows(table, "erff")[0]
        # downward: 24/16, 40/24, 30/20 against libm; 24/8, 40/10, 30/12 against the
        # library's own nearest; FTZ/DAZ as the times in round-to-nearest give.
        self.assertEqual(erf[1:6], ["0.450 (0.400–0.550)", "1.500 (1.500–1.667)",
                                    "3.000 (2.500–4.000)", "0.500 (0.417–0.600)",
                                    "1.000 (1.000–1.000)"])
        # roundf is not timed in the directed modes: blank there, not left out.
        self.assertEqual(rows(table, "roundf")[0][1:6],
                         ["1.000 (1.000–1.000)", "", "", "1.000 (1.000–1.000)",
                          "1.000 (1.000–1.000)"])
        mean = [r for r in table.split("\n") if r.startswith("| **geometric mean**")][0]
        self.assertIn("(2 functions timed in every state)", mean)

    def test_the_generic_path_has_its_own_section(self):
        generic = section(self.text, "## Generic path (QUORIN_MATH_CPU=generic)")
        self.assertEqual(rows(generic, "erff")[0][1], "15.00")
        both = section(self.text, "## Both paths")
        self.assertEqual(rows(both, "erff")[0][5], "1.500")
        self.assertIn("does not read QUORIN_MATH_CPU", self.text)

    def test_ranges_by_their_labels(self):
        ranges = section(section(self.text, "## FMA path (default here)"), "### Ranges")
        tgamma = rows(ranges, "tgammaf")[0]
        self.assertEqual(tgamma[1:5], ["[36, 50]", "62.00", "10.00", "6.200 (6.100–6.300)"])
        self.assertEqual(tgamma[-1], "1")

    def test_fall_through_by_state(self):
        table = section(self.text, "## Fall-through by state")
        self.assertEqual(rows(table, "erff")[0][1:], ["0", "1"])

    def test_an_older_run_directory_of_one_path(self):
        # Names without set and state, no paths, no ranges, no callgrind: one path's tables.
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "machine.txt"), "w") as f:
                f.write("cpu: test\n")
            b = []
            for measure in ("throughput", "latency"):
                b += [benchmark(f"{measure}/floor1/floor", 3.0),
                      benchmark(f"{measure}/floor2/floor", 3.5),
                      benchmark(f"{measure}/erff/quorin", 8.0),
                      benchmark(f"{measure}/erff/libm", 16.0)]
            write_run(os.path.join(root, "run1.json"), b)
            output = os.path.join(root, "out.md")
            subprocess.run([sys.executable, os.path.join(HERE, "report.py"), root, output],
                           check=True)
            with open(output) as f:
                text = f.read()
        self.assertEqual(rows(text, "erff")[0][1:4], ["8.00", "16.00", "0.500"])
        self.assertNotIn("### Rounding modes", text)
        self.assertNotIn("## Generic path", text)


if __name__ == "__main__":
    unittest.main()
