#!/usr/bin/env bash
# The game as installed: `cmake --install` of the build into a temporary root, then the installed
# program runs the whole game headless (tests/e2e/scenarios/whole_game.txt) from a folder outside
# the source tree, with the source tree out of reach (a private mount hides it where the system
# allows one, as it does for root), and its trace must be the build tree program's, byte for byte.
# Also: nothing of the source or build tree's paths is compiled into the installed program, and
# with its asset folder gone it stops with one message naming the folder, exit 1.
# Usage: installed.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$(realpath "$1") build=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/sls-installed-XXXXXX")
# An install writes its list of files into the build tree: taken away again unless it was there.
manifest=$build/install_manifest.txt
[[ -e "$manifest" ]] && keep_manifest=yes || keep_manifest=no
trap 'rm -rf "$work"; [[ $keep_manifest == yes ]] || rm -f "$manifest"' EXIT
fail() { echo "installed: FAILED: $*"; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset SLS_ASSETS

cmake --install "$build" --prefix "$work/root/usr" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
program=$work/root/usr/games/sunny-lagoon
[[ -x "$program" ]] || fail "no program at usr/games/sunny-lagoon"
[[ -f "$work/root/usr/share/games/sunny-lagoon/misc/fonts/ARLRDBD_0.TTF" ]] || fail "no assets in usr/share/games/sunny-lagoon"
for tree in "$src" "$build"; do
  if grep -qF "$tree" "$program"; then fail "the installed program names $tree"; fi
done

play() {  # folder, program: the whole game headless in that folder
  mkdir -p "$1" && cp "$src/tests/e2e/scenarios/whole_game.txt" "$1/"
  (cd "$1" && "$2" --headless --script whole_game.txt --trace trace.jsonl --data data --seconds 900 >out.txt 2>&1)
}
play "$work/in-tree" "$build/host/sunny-lagoon" || fail "the build tree's program: $(cat "$work/in-tree/out.txt")"
hidden=no
if unshare --mount --propagation private true 2>/dev/null; then
  # The source tree (and the build tree within or beside it) are empty folders for this run.
  export -f play
  export src build work program
  unshare --mount --propagation private bash -c '
    set -e
    mkdir -p "$work/scenario" && cp "$src/tests/e2e/scenarios/whole_game.txt" "$work/scenario/"
    mount -t tmpfs none "$src"
    [[ "$build" == "$src"/* ]] || mount -t tmpfs none "$build"
    [[ -z "$(ls -A "$src")" ]]
    mkdir -p "$work/installed"
    cd "$work/installed" && cp "$work/scenario/whole_game.txt" . &&
      "$program" --headless --script whole_game.txt --trace trace.jsonl --data data --seconds 900 >out.txt 2>&1
  ' || fail "the installed program, with the source tree hidden: $(cat "$work/installed/out.txt" 2>/dev/null)"
  hidden=yes
else
  play "$work/installed" "$program" || fail "the installed program: $(cat "$work/installed/out.txt")"
fi
cmp -s "$work/in-tree/trace.jsonl" "$work/installed/trace.jsonl" ||
  fail "the installed program's trace differs from the build tree's: $(diff "$work/in-tree/trace.jsonl" "$work/installed/trace.jsonl" | head -5)"
tail -n 1 "$work/installed/trace.jsonl" | grep -q '"ev":"exit","status":0' || fail "the installed run did not end cleanly"
lines=$(wc -l <"$work/installed/trace.jsonl")

# Without its assets: one clear error naming the folder looked at, exit 1, nothing else.
mv "$work/root/usr/share/games/sunny-lagoon" "$work/moved-assets"
"$program" --headless --seconds 1 >"$work/missing.txt" 2>&1
status=$?
[[ $status -eq 1 ]] || fail "without assets the program exited $status"
[[ $(wc -l <"$work/missing.txt") -eq 1 ]] && grep -qF "'$work/root/usr/share/games/sunny-lagoon'" "$work/missing.txt" ||
  fail "without assets: $(cat "$work/missing.txt")"

echo "installed: the installed program played the whole game to the build tree's trace ($lines lines; source tree hidden: $hidden)"
