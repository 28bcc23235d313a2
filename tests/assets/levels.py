#!/usr/bin/env python3
"""Measures the sound mix of the committed assets with an EBU R128 meter (ebur128, from Debian's
ebumeter), so that the levels tools/assetgen/sounds.py sets cannot drift:

- every sound carries its kind ("sls:voice", "sls:effect", "sls:music" in its ID3v1 comment);
- voices are the loudest, about -16 LUFS; the music is 12 LU or more under the quietest voice;
  every effect lies between the music and the voices;
- the loudest voice, effect and music peaks together stay under full scale, so the three playing
  at once never clip;
- the music loops for at least 30 s; every idle voice clip ("expression/e0" to "e6", one every 3
  or 4 s) is short enough that two never overlap.

Each MP3 is decoded with lame, resampled to 48 kHz and repeated to at least 12 s with sox (the
meter's integrated loudness needs a few seconds of programme; repeating a clip keeps its
loudness), then measured. Sample peaks come from sox's stats of the decoded file.

Usage: levels.py [assets folder]. Exit 0 when all is well, 1 with one line per problem, 77 when
lame, sox or ebur128 is missing (nothing checked).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
VOICE_TARGET, VOICE_TOLERANCE = -16.0, 1.0
MUSIC_UNDER_VOICES = 12.0
EFFECT_MARGIN = 2.0          # an effect at least this far from the music and the voices
MIN_MUSIC_SECONDS = 30.0
IDLE_CLIPS = re.compile(r"^expression/e[0-6]\.mp3$")
IDLE_INTERVAL = 3.0          # the idle-expression loop's shortest wait
IDLE_MARGIN = 0.3            # a clip ends this long before the next one may start
FULL_SCALE = 1.0


def run(cmd):
    return subprocess.run(cmd, check=True, capture_output=True, text=True)


def kind_of(path):
    with open(path, "rb") as f:
        f.seek(0, os.SEEK_END)
        if f.tell() < 128:
            return None
        f.seek(-128, os.SEEK_END)
        tag = f.read(128)
    if not tag.startswith(b"TAG"):
        return None
    comment = tag[97:125].split(b"\0")[0].decode("latin-1").strip()
    return comment[4:] if comment.startswith("sls:") else None


def measure(path, tmp):
    """(integrated loudness in LUFS, sample peak as a linear value, duration in seconds)."""
    wav, rep = os.path.join(tmp, "d.wav"), os.path.join(tmp, "r.wav")
    run(["lame", "--quiet", "--decode", path, wav])
    stats = run(["sox", wav, "-n", "stats"]).stderr
    peak_db = float(re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", stats).group(1))
    seconds = float(run(["soxi", "-D", wav]).stdout)
    repeats = max(0, int(12.0 / max(seconds, 0.01)))
    run(["sox", "-D", wav, "-r", "48000", rep, "repeat", str(repeats)])
    out = run(["ebur128", "--lufs", rep]).stdout
    lufs = float(re.search(r"Integrated loudness:\s+(-?[\d.]+)", out).group(1))
    return lufs, 10 ** (peak_db / 20), seconds


def main(argv):
    root = argv[1] if len(argv) > 1 else "assets"
    missing = [t for t in ("lame", "sox", "soxi", "ebur128") if shutil.which(t) is None]
    if missing:
        print("levels: skipped, missing " + ", ".join(missing))
        return SKIP
    sounds = os.path.join(root, "sounds")
    found = {}
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        for dirpath, _, names in os.walk(sounds):
            for n in sorted(names):
                if not n.endswith(".mp3"):
                    continue
                path = os.path.join(dirpath, n)
                rel = os.path.relpath(path, sounds)
                kind = kind_of(path)
                if kind not in ("voice", "effect", "music"):
                    problems.append("%s: no sls:voice/effect/music tag (made outside tools/assetgen/sounds.py?)" % rel)
                    continue
                found[rel] = (kind,) + measure(path, tmp)

    def of(kind):
        return {rel: v[1:] for rel, v in found.items() if v[0] == kind}

    voices, effects, music = of("voice"), of("effect"), of("music")
    if not voices or not music:
        problems.append("no voices or no music to measure")
        report(problems, found)
        return 1
    for rel, (lufs, _, _) in sorted(voices.items()):
        if abs(lufs - VOICE_TARGET) > VOICE_TOLERANCE:
            problems.append("%s: voice at %.1f LUFS, not %.0f +- %.0f" % (rel, lufs, VOICE_TARGET, VOICE_TOLERANCE))
    quietest_voice = min(v[0] for v in voices.values())
    loudest_music = max(v[0] for v in music.values())
    for rel, (lufs, _, seconds) in sorted(music.items()):
        if lufs > quietest_voice - MUSIC_UNDER_VOICES:
            problems.append("%s: music at %.1f LUFS, less than %.0f LU under the quietest voice (%.1f)"
                            % (rel, lufs, MUSIC_UNDER_VOICES, quietest_voice))
        if seconds < MIN_MUSIC_SECONDS:
            problems.append("%s: the music loops after %.1f s, under %.0f s" % (rel, seconds, MIN_MUSIC_SECONDS))
    for rel, (lufs, _, _) in sorted(effects.items()):
        if not loudest_music + EFFECT_MARGIN <= lufs <= quietest_voice - EFFECT_MARGIN:
            problems.append("%s: effect at %.1f LUFS, not between the music (%.1f) and the voices (%.1f)"
                            % (rel, lufs, loudest_music, quietest_voice))
    peaks = [max(v[1] for v in group.values()) for group in (voices, effects, music) if group]
    if sum(peaks) >= FULL_SCALE:
        problems.append("the loudest voice, effect and music peaks (%s) add up to %.2f: they clip together"
                        % (", ".join("%.2f" % p for p in peaks), sum(peaks)))
    for rel, (_, _, seconds) in sorted(voices.items()):
        if IDLE_CLIPS.match(rel) and seconds > IDLE_INTERVAL - IDLE_MARGIN:
            problems.append("%s: idle clip of %.2f s overlaps the next one (every %.0f s at the least)"
                            % (rel, seconds, IDLE_INTERVAL))
    report(problems, found)
    return 1 if problems else 0


def report(problems, found):
    for p in problems:
        print("levels: " + p)
    by_kind = {}
    for kind, lufs, peak, _ in found.values():
        by_kind.setdefault(kind, []).append((lufs, peak))
    for kind, values in sorted(by_kind.items()):
        lo, hi = min(v[0] for v in values), max(v[0] for v in values)
        print("levels: %d %s file(s), %.1f to %.1f LUFS, peaks up to %.2f" % (len(values), kind, lo, hi,
                                                                              max(v[1] for v in values)))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
