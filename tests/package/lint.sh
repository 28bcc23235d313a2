#!/usr/bin/env bash
# The Debian package as the distribution's tools see it: lintian reports no error, the desktop
# entry passes desktop-file-validate and the AppStream metainfo appstreamcli's validation (without
# the network: its screenshots are published elsewhere). Checks the .deb given, or packs one with
# CPack from a build tree into a temporary folder first. Exits 77 (skipped) when a tool is missing
# (scripts/packages package installs them).
# Usage: lint.sh PACKAGE.deb | lint.sh --build BUILD_DIR
set -uo pipefail
for tool in lintian desktop-file-validate appstreamcli dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "lint: skipped, no $tool (scripts/packages package)"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/sls-lint-XXXXXX")
trap 'rm -rf "$work"' EXIT
if [[ "${1:-}" == --build ]]; then
  # CPack's install writes its list of files into the build tree: taken away again unless it was there.
  manifest=$2/install_manifest.txt
  [[ -e "$manifest" ]] || trap 'rm -rf "$work"; rm -f "$manifest"' EXIT
  (cd "$work" && cpack -G DEB --config "$2/CPackConfig.cmake" -B "$work/pack" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; echo "lint: FAILED: cpack"; exit 1; }
  deb=$(ls "$work"/pack/sunny-lagoon_*.deb)
else
  deb=$1
fi
failed=0
echo "lint: $(basename "$deb")"
lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || { echo "lint: FAILED: lintian reports an error"; failed=1; }
grep -v 'running with root privileges' "$work/lintian.txt"  # root is warned about; that is no finding
dpkg-deb -x "$deb" "$work/root"
for entry in "$work"/root/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || { echo "lint: FAILED: desktop-file-validate $(basename "$entry")"; failed=1; }
done
for info in "$work"/root/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$info" || { echo "lint: FAILED: appstreamcli validate $(basename "$info")"; failed=1; }
done
((failed == 0)) && echo "lint: no errors"
exit $failed
