#!/usr/bin/env bash
# Measures the committed sound mix with an EBU R128 meter; see levels.py. Where lame, sox, ebur128
# (Debian's ebumeter) or aubiopitch (aubio-tools) is not installed it is a skip, and with CI set a
# failure (missing_tool.sh).
set -uo pipefail
cd "$(dirname "$0")/../.."
source tests/assets/missing_tool.sh
command -v python3 >/dev/null || missing_tool "levels: skipped, no python3"
python3 tests/assets/levels.py assets
rc=$?
[[ $rc -eq 77 ]] && missing_tool "levels: not run"
exit $rc
