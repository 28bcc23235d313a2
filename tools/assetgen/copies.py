#!/usr/bin/env python3
"""Finds copied code among Python files: a block of at least LINES statement lines that appears
TIMES times or more, as the same lines or the same shape with other names. Lines are compared
after tokenising: comments, blank lines, docstrings and import lines are left out, every name
that is not called is replaced by one placeholder and every number by 0 (so `x = a + 1` and
`y = b + 2` match, while `rrect(...)` and `ellipse(...)` do not). Strings are kept: file names and
texts are what a table of data differs by.

Usage: copies.py [--lines 6] [--times 3] FILE...    (default: the activity modules beside it)
Exit 0: no such block; 1: blocks found (each printed with its places). Depends on the standard
library only.
"""
import argparse
import collections
import glob
import io
import keyword
import os
import sys
import tokenize

SKIPPED = (tokenize.COMMENT, tokenize.NL, tokenize.NEWLINE, tokenize.INDENT, tokenize.DEDENT,
           tokenize.ENDMARKER)


def shaped_lines(path):
    """[(line number, normalised text)] of a file's statement lines."""
    with open(path) as f:
        toks = list(tokenize.generate_tokens(io.StringIO(f.read()).readline))
    lines = collections.OrderedDict()
    for i, t in enumerate(toks):
        if t.type in SKIPPED or (t.type == tokenize.STRING and t.string[:3] in ('"""', "'''")):
            continue
        s = t.string
        if t.type == tokenize.NAME and not keyword.iskeyword(s):
            called = i + 1 < len(toks) and toks[i + 1].string == "("
            s = s if called else "_"
        elif t.type == tokenize.NUMBER:
            s = "0"
        lines.setdefault(t.start[0], []).append(s)
    return [(n, " ".join(words)) for n, words in lines.items()
            if words[0] not in ("import", "from")]


def find(paths, size, times):
    """{block: [(path, first line)]} of the blocks seen at least `times` times."""
    seen = collections.defaultdict(list)
    for path in paths:
        lines = shaped_lines(path)
        last = {}                       # block -> index of its last counted start in this file
        for i in range(len(lines) - size + 1):
            block = tuple(text for _, text in lines[i:i + size])
            # A run of lines of one shape (a column of constants) is a list, not a copy; and a
            # block counts again in a file only where it does not overlap itself.
            if len(set(block)) == 1 or i - last.get(block, -size) < size:
                continue
            last[block] = i
            seen[block].append((path, lines[i][0]))
    return {block: places for block, places in seen.items() if len(places) >= times}


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--lines", type=int, default=6)
    ap.add_argument("--times", type=int, default=3)
    ap.add_argument("files", nargs="*")
    a = ap.parse_args(argv)
    paths = a.files or sorted(glob.glob(os.path.join(here, "activity_*.py")))
    found = find(paths, a.lines, a.times)
    for block, places in sorted(found.items(), key=lambda kv: kv[1]):
        print("copies: %d times: %s" % (len(places), ", ".join(
            "%s:%d" % (os.path.basename(p), n) for p, n in places)))
        for text in block:
            print("    " + text)
    print("copies: %d blocks of %d lines seen %d times or more in %d files"
          % (len(found), a.lines, a.times, len(paths)))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
