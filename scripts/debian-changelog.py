#!/usr/bin/env python3
"""debian/changelog from CHANGELOG.md: one entry per release, newest first, under the source
package and maintainer that debian/control names.

    debian-changelog.py            rewrite debian/changelog
    debian-changelog.py --check    fail if debian/changelog is not what CHANGELOG.md gives
"""
import datetime
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def control_field(name):
    with open(os.path.join(ROOT, "debian", "control")) as f:
        return re.search(r"^%s: (.+)$" % name, f.read(), re.M).group(1).strip()


def changelog():
    source, maintainer = control_field("Source"), control_field("Maintainer")
    with open(os.path.join(ROOT, "CHANGELOG.md")) as f:
        text = f.read()
    entries = []
    for version, date, body in re.findall(r"^## ([\d.]+) \((\d{4}-\d\d-\d\d)\)\n(.*?)(?=^## |\Z)",
                                          text, re.M | re.S):
        items = [" ".join(item.split()) for item in re.split(r"^- ", body.strip(), flags=re.M)
                 if item.strip()]
        when = datetime.datetime.strptime(date, "%Y-%m-%d").replace(
            tzinfo=datetime.timezone.utc)
        lines = ["%s (%s) unstable; urgency=medium" % (source, version), ""]
        for item in items:
            words, line = item.split(), "  *"
            for word in words:
                if len(line) + 1 + len(word) > 78:
                    lines.append(line)
                    line = "   "
                line += " " + word
            lines.append(line)
        lines += ["", " -- %s  %s" % (maintainer, when.strftime("%a, %d %b %Y %H:%M:%S +0000")),
                  ""]
        entries.append("\n".join(lines))
    if not entries:
        sys.exit("CHANGELOG.md: no '## VERSION (YYYY-MM-DD)' section")
    return "\n".join(entries)


def main():
    out = os.path.join(ROOT, "debian", "changelog")
    text = changelog()
    if sys.argv[1:] == ["--check"]:
        with open(out) as f:
            if f.read() != text:
                sys.exit("debian/changelog differs from CHANGELOG.md: run "
                         "scripts/debian-changelog.py")
        return
    if sys.argv[1:]:
        sys.exit(__doc__)
    with open(out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
