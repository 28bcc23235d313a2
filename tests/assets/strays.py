#!/usr/bin/env python3
"""Keeps files that the asset generator did not make out of assets/: at its top level only the
folders the generator writes (GENERATED_DIRS of tools/assetgen/assetgen.py, read from its source,
so this check needs none of the generator's tools) and the folder's README.md may lie. Screenshots
and node dumps of a scenario run in the wrong folder are the usual strays. Inside the generated
folders, tests/assets/check_generated.sh (the generator's byte-for-byte comparison) finds every
file it does not make.

Usage: strays.py [ASSETS_DIR]   Exit 0: clean; 1: strays (listed).
"""
import ast
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, "..", ".."))
KEPT_BESIDE = {"README.md"}


def generated_dirs():
    with open(os.path.join(TOP, "tools", "assetgen", "assetgen.py"), encoding="utf-8") as f:
        tree = ast.parse(f.read())
    for node in tree.body:
        if isinstance(node, ast.Assign) and any(getattr(t, "id", None) == "GENERATED_DIRS" for t in node.targets):
            return set(ast.literal_eval(node.value))
    raise SystemExit("strays: no GENERATED_DIRS in tools/assetgen/assetgen.py")


def strays(root, allowed_dirs):
    found = []
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if name in allowed_dirs and os.path.isdir(path) and not os.path.islink(path):
            continue
        if name in KEPT_BESIDE and os.path.isfile(path):
            continue
        found.append(name + ("/" if os.path.isdir(path) else ""))
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(TOP, "assets")
    found = strays(root, generated_dirs())
    for name in found:
        print("strays: not made by the generator: assets/" + name)
    if found:
        print("strays: remove them (a scenario's shots and dumps belong in a folder of their own)")
        return 1
    print("strays: assets/ holds only the generator's folders and its README")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
