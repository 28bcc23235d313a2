#!/usr/bin/env bash
# Validates the committed assets (images, property lists, layouts, sounds, size); see validate.py.
# Prints "skipped" and exits 0 where no python3 with Pillow is installed.
set -uo pipefail
cd "$(dirname "$0")/../.."
py=""
for p in /usr/bin/python3 "$(command -v python3 2>/dev/null)"; do
  [[ -x "$p" ]] && "$p" -c 'import PIL' 2>/dev/null && { py=$p; break; }
done
[[ -n "$py" ]] || { echo "validate: skipped, no python3 with Pillow"; exit 0; }
"$py" tests/assets/validate.py assets
rc=$?
[[ $rc -eq 77 ]] && exit 0
exit $rc
