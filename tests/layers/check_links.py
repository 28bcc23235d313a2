#!/usr/bin/env python3
"""The link-direction check: each game folder is one library (sls_add_library in its CMakeLists.txt)
named after the folder, and it links (DEPS) only folders its row of the table "Include directions"
of docs/CONVENTIONS.md lets it include; a folder of the table without its library is a fault too.
Fails with exit 1 and one line per fault.

Usage: check_links.py [--root DIR]  (default: this repository)
Depends on: nothing beyond Python 3 (and check_includes.py beside it, for the table).
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_includes import read_rules  # noqa: E402

# The game's folders that are libraries; engine/ has its own CMake (no sls_add_library), host/ and
# the others of the table are programs or trees of programs.
LIBRARIES = ("settings", "bridge", "framework", "promotion", "scenes", "activities", "app")
ADD_LIBRARY = re.compile(r"sls_add_library\(\s*(\w+)\s+\S+\s+DEPS\s+([^)]*)\)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    rules = read_rules(os.path.join(root, "docs", "CONVENTIONS.md"))
    faults = []
    for folder in LIBRARIES:
        path = os.path.join(root, folder, "CMakeLists.txt")
        text = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
        found = ADD_LIBRARY.search(text)
        if not found or found.group(1) != folder:
            faults.append(f"{folder}/: no library '{folder}' made by sls_add_library in {folder}/CMakeLists.txt")
            continue
        allowed = rules.get(folder, (set(), False))[0]
        for dep in found.group(2).split():
            if dep not in allowed:
                faults.append(f"{folder}/: links {dep}, which its row of the include table does not name")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} link fault(s)" if faults else f"links of {len(LIBRARIES)} libraries follow the table")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
