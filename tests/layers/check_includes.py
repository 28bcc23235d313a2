#!/usr/bin/env python3
"""The include-direction check: reads the table "Include directions" of docs/CONVENTIONS.md and
every #include of the folders it lists, and fails (exit 1, one line per fault) on an include of a
folder that the including folder may not use, on a platform header (SDL, curl, JNI) outside the
folders allowed to use them, on a quoted include that names no file, and on a top-level folder
with C++ sources that the table does not list.

Usage: check_includes.py [--root DIR] [--rules FILE]  (default: this repository and its table)
Depends on: nothing beyond Python 3.
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
PLATFORM = re.compile(r"^(SDL2?/|SDL[_.]|curl/|jni\.h$|jni_md\.h$)")
# Folders that never hold the game's C++ (build trees are skipped by name too).
IGNORED_TOP = {"build", "assets", "docs", "scripts", "cmake", "jvm"}


def read_rules(path):
    """{folder: (set of folders it may include, platform headers allowed)} from the table."""
    rules = {}
    in_section = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                in_section = line.strip() == "## Include directions"
                continue
            if not in_section or not line.startswith("| `"):
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) != 3:
                continue
            folder = cells[0].strip("`/")
            allowed = set(re.findall(r"`([a-z_]+)/`", cells[1]))
            rules[folder] = (allowed, cells[2] == "yes")
    return rules


def source_files(root, folder):
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
        # Tests' fixture folders ("data") hold sample trees, this check's own among them.
        dirnames[:] = sorted(d for d in dirnames if not d.startswith((".", "build")) and d != "data")
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, name)


def top_folder(root, path):
    return os.path.relpath(path, root).split(os.sep)[0]


def resolve(root, including, target):
    """The file a quoted include names: beside the including file, from the root, or (for tests)
    from tests/, the tests' own include folder. None when it names no file."""
    candidates = [os.path.join(os.path.dirname(including), target), os.path.join(root, target)]
    if top_folder(root, including) == "tests":
        candidates.append(os.path.join(root, "tests", target))
    for c in candidates:
        if os.path.isfile(c):
            return os.path.normpath(c)
    return None


def check(root, rules):
    faults = []
    for entry in sorted(os.listdir(root)):
        full = os.path.join(root, entry)
        if (entry in rules or entry in IGNORED_TOP or entry.startswith(".") or entry.startswith("build")
                or not os.path.isdir(full)):
            continue
        if next(source_files(root, entry), None):
            faults.append(f"{entry}/: holds C++ sources but has no row in the include directions")
    for folder, (allowed, platform_ok) in sorted(rules.items()):
        for path in source_files(root, folder):
            rel = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            for number, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, target = m.groups()
                where = f"{rel}:{number}"
                if kind == "<":
                    if PLATFORM.match(target) and not platform_ok:
                        faults.append(f"{where}: includes the platform header <{target}> ({folder}/ may not)")
                    continue
                found = resolve(root, path, target)
                if found is None:
                    faults.append(f'{where}: "{target}" names no file')
                    continue
                other = top_folder(root, found)
                if other != folder and other not in allowed:
                    may = ", ".join(f"{a}/" for a in sorted(allowed)) or "nothing else"
                    faults.append(f'{where}: includes {other}/ ("{target}"); {folder}/ may include {may}')
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--rules", default=None)
    args = parser.parse_args()
    rules_path = args.rules or os.path.join(args.root, "docs", "CONVENTIONS.md")
    rules = read_rules(rules_path)
    if not rules:
        print(f"{rules_path}: no table under '## Include directions'")
        return 1
    faults = check(args.root, rules)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the directions in {rules_path}")
        return 1
    print(f"includes of {len(rules)} folders follow {rules_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
