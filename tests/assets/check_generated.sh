#!/usr/bin/env bash
# Checks that the committed assets are exactly what tools/assetgen makes, every language's folder
# under assets/lang/ included. On a machine without the generator's tools (python3-cairo,
# python3-pil, python3-numpy, Festival's text2wave, espeak-ng, sox, lame, gettext's msgfmt,
# fonts-comfortaa) it is a skip, and with CI set a failure (missing_tool.sh).
set -uo pipefail
cd "$(dirname "$0")/../.."
source tests/assets/missing_tool.sh
py=$(tools/assetgen/find-python) || missing_tool "check_generated: skipped, no python3 with cairo, PIL and numpy"
"$py" tools/assetgen/check.py
rc=$?
[[ $rc -eq 77 ]] && missing_tool "check_generated: not run"
exit $rc
