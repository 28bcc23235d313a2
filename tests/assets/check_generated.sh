#!/usr/bin/env bash
# Checks that the committed assets are exactly what tools/assetgen makes. Prints "skipped" and
# exits 0 on a machine without the generator's tools (python3-cairo, python3-pil, Festival's
# text2wave, espeak-ng, sox, lame, gettext's msgfmt, fonts-comfortaa). Every language's folder
# under assets/lang/ is compared too.
set -uo pipefail
cd "$(dirname "$0")/../.."
py=$(tools/assetgen/find-python) || { echo "check_generated: skipped, no python3 with cairo and PIL"; exit 0; }
"$py" tools/assetgen/check.py
rc=$?
[[ $rc -eq 77 ]] && exit 0
exit $rc
