#!/usr/bin/env bash
# Validates the committed assets (images, property lists, layouts, sounds, size); see validate.py.
# Where no python3 with Pillow is installed it is a skip, and with CI set a failure (missing_tool.sh).
set -uo pipefail
cd "$(dirname "$0")/../.."
source tests/assets/missing_tool.sh
py=""
for p in /usr/bin/python3 "$(command -v python3 2>/dev/null)"; do
  [[ -x "$p" ]] && "$p" -c 'import PIL' 2>/dev/null && { py=$p; break; }
done
[[ -n "$py" ]] || missing_tool "validate: skipped, no python3 with Pillow"
"$py" tests/assets/validate.py assets
rc=$?
[[ $rc -eq 77 ]] && missing_tool "validate: not run"
exit $rc
