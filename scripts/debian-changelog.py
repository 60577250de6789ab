#!/usr/bin/env python3
"""CHANGELOG.md as a Debian changelog: one entry per release, newest first.

    debian-changelog.py CHANGELOG.md SOURCE "NAME <ADDRESS>" OUT
"""
import datetime
import re
import sys


def main():
    changelog, source, maintainer, out = sys.argv[1:]
    with open(changelog) as f:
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
        sys.exit("%s: no '## VERSION (YYYY-MM-DD)' section" % changelog)
    with open(out, "w") as f:
        f.write("\n".join(entries))


if __name__ == "__main__":
    main()
