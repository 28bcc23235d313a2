#!/usr/bin/env bash
# Measures the committed sound mix with an EBU R128 meter; see levels.py. Prints "skipped" and
# exits 0 where lame, sox, ebur128 (Debian's ebumeter) or aubiopitch (aubio-tools) is not installed.
set -uo pipefail
cd "$(dirname "$0")/../.."
command -v python3 >/dev/null || { echo "levels: skipped, no python3"; exit 0; }
python3 tests/assets/levels.py assets
rc=$?
[[ $rc -eq 77 ]] && exit 0
exit $rc
