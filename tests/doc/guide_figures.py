#!/usr/bin/env python3
"""The figures the users guide prints, compared with what a run gives: used by guide_check.sh.

    guide_figures.py <kind> <block text> <source> [<refreshed text>]

<kind> is one of
  prints  the block's lines are consecutive lines of the source (an output or a file), trailing
          blanks aside;
  table   the AsciiDoc table rows ("|a |b |c") are consecutive lines of the source, its cells
          separated by commas or semicolons;
  quotes  every "quoted" or `quoted` text of the paragraph that holds a digit is found in the source.
Exits 1, saying what differs, when the guide does not hold. With <refreshed text>, a block of the
first two kinds that does not hold is written there as the source gives it: the same number of lines
from the source's last line that begins as the block's first line does, up to its first digit."""
import re
import sys


def read_lines(path):
    with open(path, errors="replace") as f:
        return [line.rstrip() for line in f.read().splitlines()]


def cells(line):
    """A row as its list of cells: an AsciiDoc row "|a |b" or a source line "a , b" alike."""
    if line.startswith("|"):
        return [cell.strip() for cell in line[1:].split("|")]
    return [cell.strip() for cell in re.split("[,;]", line) if cell.strip()]


def found(block, source):
    """Where the block starts as consecutive lines of the source, or -1."""
    for start in range(len(source) - len(block) + 1):
        if source[start : start + len(block)] == block:
            return start
    return -1


def anchor(kind, block, source):
    """The last line of the source that begins as the block's first line does, up to its first digit
    (for a table: whose cells are those of the table's first row)."""
    if kind == "table":
        starts = [n for n, line in enumerate(source) if cells(line) == cells(block[0])]
    else:
        head = re.split("[0-9]", block[0], maxsplit=1)[0]
        starts = [n for n, line in enumerate(source) if line.startswith(head)]
    return starts[-1] if starts else -1


def check_lines(kind, block, source, refreshed):
    key = cells if kind == "table" else str
    if found([key(line) for line in block], [key(line) for line in source]) >= 0:
        return True
    start = anchor(kind, block, source)
    given = source[start : start + len(block)] if start >= 0 else []
    print("the guide prints:\n  " + "\n  ".join(block))
    print("the run gives:\n  " + ("\n  ".join(given) if given else "(no such lines)"))
    if refreshed and len(given) == len(block):
        if kind == "table":
            given = ["|" + " |".join(cells(line)) for line in given]
        with open(refreshed, "w") as f:
            f.write("\n".join(given) + "\n")
    return False


def check_quotes(paragraph, source):
    text = "\n".join(source)
    quoted = [q[1:-1] for q in re.findall(r'"[^"]*"|`[^`]*`', " ".join(paragraph))]
    missing = [q for q in quoted if re.search("[0-9]", q) and q not in text]
    for q in missing:
        print('the guide quotes "%s": the run does not give it' % q)
    return not missing


def main():
    kind, block_path, source_path = sys.argv[1:4]
    refreshed = sys.argv[4] if len(sys.argv) > 4 else None
    block, source = read_lines(block_path), read_lines(source_path)
    if kind == "quotes":
        ok = check_quotes(block, source)
    else:
        ok = check_lines(kind, [line for line in block if kind != "table" or line.startswith("|")], source,
                         refreshed)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
