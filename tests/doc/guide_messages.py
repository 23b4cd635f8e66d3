#!/usr/bin/env python3
"""Every ERROR and WARNING line that the guide's runs print must be explained by its Troubleshooting
table: the line's message matches one of the messages the table's first column quotes (`...` or
"..."), where "..." and <name> stand for any text.

    python3 guide_messages.py <users guide .adoc> <what the runs printed>

Prints each message the table does not explain, once, and exits 1 if there is any."""
import re
import sys

PREFIXES = ("##  ERROR  ## : ", "#  WARNING  # : ")


def table_patterns(guide):
    """The quoted messages of the first column of the Troubleshooting table, as regular expressions."""
    text = open(guide, encoding="utf-8").read()
    section = text.split("\n== Troubleshooting\n", 1)[1].split("\n|===\n", 2)[1]
    patterns = []
    for row in section.splitlines():
        if not row.startswith("|") or row.count("|") < 2:
            continue
        first = row[1:].split(" |", 1)[0]
        for quoted in re.findall(r"`([^`]+)`|\"([^\"]+)\"", first):
            message = (quoted[0] or quoted[1]).strip("+")
            parts = re.split(r"\.\.\.|…|<[^>]+>", message)
            patterns.append(re.compile(".*".join(re.escape(part) for part in parts)))
    return patterns


def unexplained(patterns, printed):
    seen = []
    for line in open(printed, encoding="utf-8", errors="replace"):
        for prefix in PREFIXES:
            if prefix in line:
                message = line.split(prefix, 1)[1].rstrip("\n")
                if not any(p.search(message) for p in patterns) and message not in seen:
                    seen.append(message)
    return seen


def main(guide, printed):
    missing = unexplained(table_patterns(guide), printed)
    for message in missing:
        print("the Troubleshooting table does not explain: " + message)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
