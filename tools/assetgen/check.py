#!/usr/bin/env python3
"""Regenerates the assets into a temporary folder and compares them byte for byte with the
committed assets/ and tools/promo-sample/. Exit 0: identical; 1: differences (listed); 77: the
generator's tools are missing here, so nothing was checked.

Depends on assetgen and the programs it runs.
"""
import filecmp
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, "..", ".."))
SKIP = 77


def missing_tools():
    missing = [t for t in ("text2wave", "espeak-ng", "sox", "lame", "msgfmt") if shutil.which(t) is None]
    try:
        import cairo  # noqa: F401
        import PIL    # noqa: F401
        import numpy  # noqa: F401
    except ImportError:
        missing.append("python3-cairo/python3-pil/python3-numpy")
    sys.path.insert(0, HERE)
    import assetgen
    if not os.path.exists(assetgen.FONT_SRC):
        missing.append("fonts-comfortaa")
    return missing


def tree(root, subdirs=None):
    files = set()
    for d in subdirs or [""]:
        base = os.path.join(root, d)
        for dirpath, _, names in os.walk(base):
            for n in names:
                files.add(os.path.relpath(os.path.join(dirpath, n), root))
    return files


def compare(expected_root, actual_root, subdirs=None):
    exp, act = tree(expected_root, subdirs), tree(actual_root, subdirs)
    problems = ["missing from the repository: " + p for p in sorted(exp - act)]
    problems += ["not made by the generator: " + p for p in sorted(act - exp)]
    for p in sorted(exp & act):
        if not filecmp.cmp(os.path.join(expected_root, p), os.path.join(actual_root, p), shallow=False):
            problems.append("differs: " + p)
    return problems


def main():
    missing = missing_tools()
    if missing:
        print("check: skipped, missing " + ", ".join(missing))
        return SKIP
    import assetgen
    with tempfile.TemporaryDirectory() as tmp:
        out, promo = os.path.join(tmp, "assets"), os.path.join(tmp, "promo")
        assetgen.main(["--out", out, "--promo", promo])
        problems = compare(out, os.path.join(TOP, "assets"), assetgen.GENERATED_DIRS)
        problems += ["promo-sample " + p for p in compare(promo, os.path.join(TOP, "tools", "promo-sample"))]
    for p in problems:
        print("check: " + p)
    if problems:
        print("check: committed assets are out of date; run scripts/gen-assets and commit the result")
        return 1
    print("check: committed assets match the generator")
    return 0


if __name__ == "__main__":
    sys.exit(main())
