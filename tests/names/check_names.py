#!/usr/bin/env python3
"""Every test of a build has a short, stable and readable name: at most 120 characters, made of
letters, digits and "_./-" only (no parameter bytes, which differ between builds), and no case of a
parameterised suite named by its index alone (its suite needs a name generator).

Usage: check_names.py CTEST BUILD_DIR. Exit 0 when all is well, 1 with one line per bad name."""
import re
import subprocess
import sys

LONGEST = 120


def main(argv):
    ctest, build = argv[1], argv[2]
    listing = subprocess.run([ctest, "-N"], cwd=build, capture_output=True, text=True, check=True).stdout
    names = [m.group(1) for m in re.finditer(r"^\s*Test\s+#\d+: (.*)$", listing, re.M)]
    problems = []
    for name in names:
        if len(name) > LONGEST:
            problems.append("longer than %d characters: %s" % (LONGEST, name))
        if not re.fullmatch(r"[A-Za-z0-9_./-]+", name):
            problems.append("not only letters, digits and _./-: %s" % name)
        elif re.search(r"/\d+$", name):
            problems.append("named by its index (give its suite a name generator): %s" % name)
    if not names:
        problems.append("ctest -N lists no tests in " + build)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
