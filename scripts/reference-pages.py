#!/usr/bin/env python3
"""The manual pages and the README's function table, from docs/functions.toml alone.

    reference-pages.py man OUTDIR [--docdir D] section 3 pages, their link pages, and the porting
                                               guide in section 7, compressed copies; they cite
                                               the reports in D (docs/ when not given)
    reference-pages.py tool-page TOOL OUTDIR   quorin-math(1) from the tool's own help texts
    reference-pages.py readme [--check]        rewrite (or check) the README's function table
                                               and its porting guide
    reference-pages.py header [--check]        rewrite (or check) the public header's comment
                                               above each C declaration
    reference-pages.py calls TOOL              run every example call of the data file, the
                                               porting guide's included

Every boundary in the data is a hex float beside the shortest decimal of the same float;
each page run checks that the two agree. The accuracy of each function comes from
docs/ACCURACY.md.
"""

import argparse
import gzip
import os
import re
import struct
import subprocess
import sys
import tomllib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "docs", "functions.toml")
ACCURACY = os.path.join(ROOT, "docs", "ACCURACY.md")
README = os.path.join(ROOT, "README.md")
HEADER = os.path.join(ROOT, "include", "quorin_math_c99f.h")
PROJECT = "quorin math"
BEGIN, END = "<!-- BEGIN functions.toml -->", "<!-- END functions.toml -->"
PORTING_BEGIN, PORTING_END = "<!-- BEGIN porting -->", "<!-- END porting -->"
PORTING_PAGE = "quorin-math-porting"

# Characters of the data file and their groff names; anything else outside ASCII is refused.
ROFF_CHARS = {
    "−": r"\-", "≤": r"\(<=", "≥": r"\(>=", "±": r"\(+-", "∞": r"\(if", "Γ": r"\(*G",
    "π": r"\(*p", "√": r"\(sr", "²": r"\(S2", "×": r"\(mu", "≈": r"\(~~", "·": r"\(md",
    "→": r"\(->", "γ": r"\(*g", "’": "'",
}


def version():
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        return re.search(r"project\(\w+ VERSION ([\d.]+)", f.read()).group(1)


def load():
    with open(DATA, "rb") as f:
        data = tomllib.load(f)
    check_boundaries(data)
    return data


def all_text(data):
    for family in data["family"]:
        yield family.get("description", "")
        for f in family["function"]:
            yield f.get("description", "")
            yield f["computes"]
            for c in f["cases"]:
                yield c["when"]
                yield c["value"]
    for entry in data.get("porting", []):
        yield entry["call"]
        yield entry["c"]
        yield entry["library"]


def as_float(text):
    """The float a text reads as (round to nearest), as its bit pattern."""
    value = float.fromhex(text) if "0x" in text else float(text)
    return struct.unpack("<I", struct.pack("<f", value))[0]


def check_boundaries(data):
    """Every 'HEX (DECIMAL)' pair names one float, exactly, and the decimal is the shortest."""
    pair = re.compile(r"(−?0x[0-9a-f.]+p[-+]\d+) \((−?[0-9.]+(?:e[-+]?\d+)?)\)")
    problems = []
    for text in all_text(data):
        for hex_text, decimal in pair.findall(text):
            h, d = hex_text.replace("−", "-"), decimal.replace("−", "-")
            exact = float.fromhex(h)
            if struct.unpack("<f", struct.pack("<f", exact))[0] != exact:
                problems.append("%s is not a float" % hex_text)
            elif as_float(h) != as_float(d):
                problems.append("%s reads as 0x%08x, not as %s" % (decimal, as_float(d), hex_text))
            elif not shortest(d):
                problems.append("%s is not the shortest decimal of %s" % (decimal, hex_text))
    if problems:
        sys.exit("functions.toml: " + "; ".join(problems))


def shortest(decimal):
    """No decimal with fewer significant digits reads as the same float."""
    digits = len(decimal.lstrip("-").split("e")[0].replace(".", "").strip("0")) or 1
    target = as_float(decimal)
    return all(as_float("%.*e" % (n - 1, float(decimal))) != target for n in range(1, digits))


def accuracy():
    """docs/ACCURACY.md's results: function -> (largest error, correctly rounded share)."""
    rows = {}
    if not os.path.exists(ACCURACY):
        return rows
    with open(ACCURACY) as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) >= 4 and cells[0].startswith("`") and cells[2] and cells[0] != "`function`":
                name = cells[0].strip("`")
                if re.match(r"^\d", cells[2]):
                    rows[name] = (cells[2], cells[3])
    return rows


def short_name(name):
    return name.replace("quorin_", "").split("::")[-1]


def accuracy_text(name, measured):
    row = measured.get(short_name(name))
    if "::" in name:
        return "exact (a classification)"
    if not row:
        return "not measured"
    error, rounded = row
    if rounded.startswith("exact"):
        return "exact on every input" if rounded == "exact: 0 inexact" else rounded
    return "%s largest error, %s correctly rounded" % (error, rounded)


# --- roff ---

def roff_text(text):
    # The markup first, as markers that no escape touches; then the characters.
    text = re.sub(r"`([^`]*)`", "\x01\\1\x02", text)
    text = re.sub(r"\*([^*]+)\*", "\x03\\1\x02", text)
    out = []
    for ch in text.replace("\\", r"\e"):
        if ch == "-":
            out.append(r"\-")
        elif ord(ch) < 128:
            out.append({"\x01": r"\fB", "\x02": r"\fP", "\x03": r"\fI"}.get(ch, ch))
        elif ch in ROFF_CHARS:
            out.append(ROFF_CHARS[ch])
        else:
            sys.exit("functions.toml: no groff name for %r in %r" % (ch, text))
    return "\n".join(("\\&" + line if line[:1] in (".", "'") else line)
                     for line in "".join(out).split("\n"))


def paragraph(text):
    return ".PP\n" + roff_text(" ".join(text.split())) + "\n"


def errno_of(case):
    """EDOM, ERANGE, none, or (for a function described by another's cases) that text."""
    first = case["errno"].split(",")[0].strip()
    return first if first in ("EDOM", "ERANGE", "none") else case["errno"]


# Where the pages say the reports are: the installed documentation directory, or the source
# tree's docs/.
REPORTS = {"accuracy": "docs/ACCURACY.md"}


def family_page(family, measured, date):
    names = [f["name"] for f in family["function"]]
    title = "QUORIN::MATH::TR1" if family.get("cxx") else family["page"].upper()
    lines = ['.TH %s 3 %s "%s %s" "%s"' % (title, date, PROJECT, version(), PROJECT + " manual")]
    lines.append(".SH NAME")
    lines.append(roff_text(", ".join(names)) + " \\- " + roff_text(family["title"]))
    lines.append(".SH SYNOPSIS")
    lines.append(".nf")
    lines.append(".B #include <quorin_math_c99f.h>")
    lines.append(".PP")
    for f in family["function"]:
        lines.append(".B \"" + roff_text(f["synopsis"]).replace('"', '\\(dq') + "\"")
    lines.append(".fi")
    lines.append(".PP")
    lines.append("Link with \\fB\\-lquorin_math_c99f\\fP" +
                 (", from C++ only." if family.get("cxx") else "."))
    lines.append(".SH DESCRIPTION")
    for f in family["function"]:
        lines.append(paragraph("`%s` computes %s." % (f["name"], f["computes"])).rstrip())
        if f.get("description"):
            lines.append(paragraph(f["description"]).rstrip())
    if family.get("description"):
        lines.append(paragraph(family["description"]).rstrip())
    lines.append(".SH RETURN VALUE")
    lines.append(paragraph("The result at each boundary, and the errno the call leaves "
                           "(\"none\": errno is left as it was):").rstrip())
    for f in family["function"]:
        if len(family["function"]) > 1:
            lines.append(".SS " + roff_text(f["name"]))
        for c in f["cases"]:
            lines.append(".TP")
            lines.append(roff_text(c["when"]))
            lines.append(roff_text(c["value"]) + "; errno: " + roff_text(c["errno"]) + ".")
    lines.append(".SH ERRORS")
    errors = {}
    for f in family["function"]:
        for c in f["cases"]:
            if errno_of(c) != "none":
                errors.setdefault(errno_of(c), []).append("%s: %s" % (f["name"], c["when"]))
    if errors:
        for name in sorted(n for n in errors if n in ("EDOM", "ERANGE")):
            lines.append(".TP")
            lines.append(".B " + name)
            lines.append(".br\n".join(roff_text(e) + "\n" for e in errors[name]).rstrip())
        for f in family["function"]:
            for c in f["cases"]:
                if errno_of(c) not in ("EDOM", "ERANGE", "none"):
                    lines.append(paragraph("`%s` stores errno %s." % (f["name"], c["errno"])).rstrip())
    else:
        lines.append(paragraph("None: these functions never store errno.").rstrip())
    lines.append(paragraph(
        "Only `EDOM` and `ERANGE` are ever stored. A call that succeeds leaves errno as it "
        "found it; the library never clears, saves or restores errno, and the C library "
        "functions it calls may store their own values. Nothing is thrown and nothing is "
        "allocated; any number of threads may call these functions at once.").rstrip())
    lines.append(".SH ACCURACY")
    lines.append(paragraph(
        "Measured on every float input against the correctly rounded result from GNU MPFR "
        "(%s):" % REPORTS["accuracy"]).rstrip())
    for f in family["function"]:
        lines.append(".TP")
        lines.append(".B " + roff_text(f["name"]))
        lines.append(roff_text(accuracy_text(f["name"], measured)))
    lines.append(".SH NOTES")
    lines.append(paragraph(
        "Where an algorithm calls the C library's double `exp`, `log`, `log1p`, `pow` or `sin` "
        "(or its `log1pf`), the last bits of the result follow that C library. "
        "`quorin-math verify` compares the library on every input with models of "
        "its algorithms on the machine it runs on.").rstrip())
    lines.append(".SH SEE ALSO")
    lines.append(see_also(family["page"]))
    return "\n".join(lines) + "\n"


FAMILY_PAGES = []


def see_also(own):
    refs = [(p, 3) for p in FAMILY_PAGES if p != own] + [("quorin-math", 1)]
    if own != PORTING_PAGE:
        refs.append((PORTING_PAGE, 7))
    return ",\n".join(".BR %s (%d)" % r for r in refs) + "\n"


def write(path, text, links=()):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(text.encode(), compresslevel=9, mtime=0))
    for link in links:
        target = os.path.join(os.path.dirname(path), link + ".gz")
        if os.path.lexists(target):
            os.remove(target)
        os.symlink(os.path.basename(path) + ".gz", target)


def release_date():
    with open(os.path.join(ROOT, "CHANGELOG.md")) as f:
        return re.search(r"^## [\d.]+ \((\d{4}-\d\d-\d\d)\)", f.read(), re.M).group(1)


def man(outdir, docdir):
    data = load()
    measured = accuracy()
    if docdir:
        REPORTS["accuracy"] = os.path.join(docdir, "ACCURACY.md")
    FAMILY_PAGES[:] = [fam["page"] for fam in data["family"]]
    for fam in data["family"]:
        names = [f["name"] for f in fam["function"] if f["name"] != fam["page"]]
        write(os.path.join(outdir, "man3", fam["page"] + ".3"),
              family_page(fam, measured, release_date()), [n + ".3" for n in names])
    write(os.path.join(outdir, "man7", PORTING_PAGE + ".7"),
          porting_page(data, measured, release_date()))


# --- the porting guide ---

def porting_text(text, measured):
    """An entry's text with each {accuracy:NAME} replaced by NAME's largest error."""
    def figure(m):
        row = measured.get(m.group(1))
        if not row:
            sys.exit("functions.toml: the porting guide cites %s's accuracy, which "
                     "docs/ACCURACY.md does not give" % m.group(1))
        return row[0].rstrip("+")
    return re.sub(r"\{accuracy:(\w+)\}", figure, text)


PORTING_INTRO = (
    "Where a program moving from the C library's float functions (`roundf`, `cbrtf`, "
    "`tgammaf`, ...) to `quorin_roundf`, `quorin_cbrtf`, `quorin_tgammaf` and the rest meets "
    "a different result, errno or exception flags than the C standard's Annex F and the C "
    "library give. The manual page of each function gives all its cases.")


def porting_page(data, measured, date):
    lines = ['.TH %s 7 %s "%s %s" "%s"' % (roff_text(PORTING_PAGE.upper()), date, PROJECT,
                                         version(), PROJECT + " manual")]
    lines.append(".SH NAME")
    lines.append(roff_text(PORTING_PAGE) + " \\- where the quorin math library differs from "
                 "the C library")
    lines.append(".SH DESCRIPTION")
    lines.append(paragraph(PORTING_INTRO).rstrip())
    for entry in data["porting"]:
        lines.append(".TP")
        lines.append(roff_text(porting_text(entry["call"], measured)))
        lines.append(roff_text("C library: " + porting_text(entry["c"], measured) +
                               ". This library: " + porting_text(entry["library"], measured) +
                               "."))
    lines.append(".SH SEE ALSO")
    lines.append(see_also(PORTING_PAGE))
    return "\n".join(lines) + "\n"


def readme_porting(data):
    measured = accuracy()
    lines = [PORTING_BEGIN, "", markdown(PORTING_INTRO), "",
             "| call | the C library (Annex F) | this library |", "|---|---|---|"]
    for entry in data["porting"]:
        lines.append("| %s | %s | %s |" % tuple(markdown(porting_text(entry[k], measured))
                                              for k in ("call", "c", "library")))
    lines += ["", PORTING_END]
    return "\n".join(lines)


# --- quorin-math(1) ---

def tool_page(tool, outdir):
    data = load()
    FAMILY_PAGES[:] = [fam["page"] for fam in data["family"]]
    main_help = subprocess.run([tool, "--help"], capture_output=True, text=True,
                               check=True).stdout
    commands = re.findall(r"^  quorin-math (\w+) ", main_help, re.M)
    lines = ['.TH QUORIN\\-MATH 1 %s "%s %s" "%s"' % (release_date(), PROJECT, version(),
                                                      PROJECT + " manual")]
    lines.append(".SH NAME")
    lines.append("quorin\\-math \\- evaluate, sweep and check the quorin math library")
    lines.append(".SH SYNOPSIS")
    lines += preformatted([l for l in main_help.splitlines() if l.startswith("usage:")])
    lines.append(".SH DESCRIPTION")
    lines += preformatted([l for l in main_help.splitlines() if not l.startswith("usage:")])
    for command in dict.fromkeys(commands):
        if command not in ("accuracy", "sweep", "verify"):
            continue
        text = subprocess.run([tool, command, "--help"], capture_output=True, text=True,
                              check=True).stdout
        lines.append(".SH " + command.upper())
        lines += preformatted(text.splitlines())
    lines.append(".SH EXIT STATUS")
    lines.append("0 on success, 1 when a check failed, 2 for a usage error.")
    lines.append(".SH SEE ALSO")
    lines.append(",\n".join(".BR %s (3)" % p for p in FAMILY_PAGES))
    write(os.path.join(outdir, "man1", "quorin-math.1"), "\n".join(lines) + "\n")


def preformatted(lines):
    out = [".nf"]
    for line in lines:
        out.append(roff_text(line) if line.strip() else ".sp")
    out.append(".fi")
    return out


# --- README ---

def markdown(text):
    return " ".join(text.split()).replace("|", "\\|")


def errno_cell(case):
    """What follows the value in the table: the errno, unless there is none or it is told by
    the value (\"as `quorin_nextafterf`\")."""
    errno = errno_of(case)
    if errno == "none" or case["errno"] == case["value"]:
        return ""
    if errno not in ("EDOM", "ERANGE"):
        return ", errno " + case["errno"]
    return ", `%s`%s" % (errno, case["errno"][len(errno):])


def readme_table(data):
    measured = accuracy()
    lines = [BEGIN, "",
             "| function | computes | result and errno at the boundaries | accuracy |",
             "|---|---|---|---|"]
    for fam in data["family"]:
        for f in fam["function"]:
            cases = "; ".join("%s → %s%s" % (c["when"], c["value"], errno_cell(c))
                              for c in f["cases"])
            lines.append("| `%s` | %s | %s | %s |" % (f["name"], markdown(f["computes"]),
                                                    markdown(cases),
                                                    accuracy_text(f["name"], measured)))
    lines += ["", END]
    return "\n".join(lines)


def readme(check):
    with open(README) as f:
        text = f.read()
    if BEGIN not in text or END not in text:
        sys.exit("README.md has no %s ... %s block" % (BEGIN, END))
    data = load()
    start, end = text.index(BEGIN), text.index(END) + len(END)
    new = text[:start] + readme_table(data) + text[end:]
    if PORTING_BEGIN not in new or PORTING_END not in new:
        sys.exit("README.md has no %s ... %s block" % (PORTING_BEGIN, PORTING_END))
    start, end = new.index(PORTING_BEGIN), new.index(PORTING_END) + len(PORTING_END)
    new = new[:start] + readme_porting(data) + new[end:]
    if check:
        if new != text:
            sys.exit("README.md's function table or porting guide differs from "
                     "docs/functions.toml: "
                     "run scripts/reference-pages.py readme")
        return
    with open(README, "w") as f:
        f.write(new)


# --- the public header ---

ASCII_CHARS = {
    "−": "-", "≤": "<=", "≥": ">=", "±": "+-", "∞": "inf", "Γ": "Gamma", "π": "pi",
    "√": "sqrt", "²": "^2", "×": "x", "≈": "~", "·": "*", "→": "->", "γ": "gamma", "’": "'",
}


def ascii_text(text):
    text = re.sub(r"`([^`]*)`", r"\1", text)
    text = re.sub(r"\*([^*]+)\*", r"\1", text)
    text = " ".join(text.split()).replace("√π", "sqrt(pi)")
    out = "".join(ASCII_CHARS.get(ch, ch) for ch in text)
    if any(ord(ch) > 127 for ch in out):
        sys.exit("functions.toml: no ASCII form for a character of %r" % text)
    return out


def header_comment(f):
    """What a C declaration's comment says: what it computes, and each case that stores
    errno on a line of its own."""
    def wrapped(text, first, rest):
        lines, line = [], first
        for word in text.split():
            if len(line) > len(first) and len(line) + 1 + len(word) > 97:
                lines.append(line)
                line = rest
            line += " " + word
        return lines + [line]

    errors = []
    for c in f["cases"]:
        if errno_of(c) == "none":
            continue
        value, errno = ascii_text(c["value"]), ascii_text(c["errno"])
        errors.append("%s: %s" % (ascii_text(c["when"]), value if value == errno else
                                  value + ", " + errno))
    if not errors:
        return "\n".join(wrapped("%s. Never stores errno (man %s). */" %
                                 (ascii_text(f["computes"]), f["name"]), "/*", " *"))
    lines = wrapped("%s (man %s):" % (ascii_text(f["computes"]), f["name"]), "/*", " *")
    for e in errors:
        lines += wrapped(e, " *  ", " *    ")
    lines[-1] += " */"
    return "\n".join(lines)


def header(check):
    with open(HEADER) as f:
        text = f.read()
    new = text
    for fam in load()["family"]:
        if fam.get("cxx"):
            continue
        for f in fam["function"]:
            declaration = re.compile(r"(?:/\*(?! ---)(?:[^*]|\*(?!/))*\*/\n)?"
                                     r"(QUORIN_MATH_API [\w ]+ %s\()" % re.escape(f["name"]))
            if not declaration.search(new):
                sys.exit("%s declares no %s" % (HEADER, f["name"]))
            new = declaration.sub(lambda m: header_comment(f) + "\n" + m.group(1), new, count=1)
    if check:
        if new != text:
            sys.exit("include/quorin_math_c99f.h's comments differ from docs/functions.toml: "
                     "run scripts/reference-pages.py header")
        return
    with open(HEADER, "w") as f:
        f.write(new)


# --- the example calls ---

def call_tool(tool, name, args):
    """The result (bits, or the value of an integer function) and errno of one call."""
    out = subprocess.run([tool, name] + args, capture_output=True, text=True).stdout
    result = re.search(r"^  result  (.*)$", out, re.M)
    errno = re.search(r"^  errno   (\S+)", out, re.M)
    got = result.group(1) if result else "?"
    bits = re.search(r"bits (0x[0-9a-f]{8})", got)
    return (bits.group(1) if bits else got.split()[0]), (errno.group(1) if errno else "?")


def calls(tool):
    data = load()
    failures = 0
    count = 0
    for fam in data["family"]:
        for f in fam["function"]:
            for c in f["cases"]:
                for call in c.get("check", []):
                    *args, want, want_errno = call.split()
                    got, got_errno = call_tool(tool, f["name"], args)
                    count += 1
                    if got != want or got_errno != want_errno:
                        failures += 1
                        print("%s %s: %s %s, the data says %s %s (%s)" % (
                            f["name"], " ".join(args), got, got_errno, want, want_errno,
                            c["when"]))
    for entry in data.get("porting", []):
        for call in entry.get("check", []):
            name, *args, want, want_errno = call.split()
            got, got_errno = call_tool(tool, name, args)
            count += 1
            if got != want or got_errno != want_errno:
                failures += 1
                print("%s %s: %s %s, the porting guide says %s %s (%s)" % (
                    name, " ".join(args), got, got_errno, want, want_errno, entry["call"]))
    print("%d example calls, %d differ" % (count, failures))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("man")
    p.add_argument("outdir")
    p.add_argument("--docdir", help="where the reports are installed")
    p = sub.add_parser("tool-page")
    p.add_argument("tool")
    p.add_argument("outdir")
    p = sub.add_parser("readme")
    p.add_argument("--check", action="store_true")
    p = sub.add_parser("header")
    p.add_argument("--check", action="store_true")
    p = sub.add_parser("calls")
    p.add_argument("tool")
    args = parser.parse_args()
    if args.command == "man":
        man(args.outdir, args.docdir)
    elif args.command == "tool-page":
        tool_page(args.tool, args.outdir)
    elif args.command == "readme":
        readme(args.check)
    elif args.command == "header":
        header(args.check)
    else:
        sys.exit(calls(args.tool))


if __name__ == "__main__":
    main()
