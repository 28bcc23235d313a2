#!/usr/bin/env python3
"""Measures the sound mix of the committed assets with an EBU R128 meter (ebur128, from Debian's
ebumeter), so that the levels tools/assetgen/sounds.py sets cannot drift, in every language (the
common sounds/, which is English, and each lang/<code>/sounds/):

- every sound carries its kind ("sls:voice WHO", "sls:effect", "sls:music" in its ID3v1 comment;
  WHO is whose voice it is: narrator, girl1 or girl2);
- voices are the loudest, about -16 LUFS; the music is 12 LU or more under the quietest voice;
  every effect lies between the music and the voices;
- the loudest voice, effect and music peaks together stay under full scale, so the three playing
  at once never clip;
- the music loops for at least 30 s; every idle voice clip ("expression/e0" to "e6", one every 3
  or 4 s) is short enough that two never overlap;
- in each language the girls sound apart from the narrator: each girl's median pitch (a pitch
  tracker's, aubiopitch, over all her lines) is 20 % or more above the narrator's, and the two
  girls' medians lie 5 % or more apart. The medians are printed.

Each MP3 is decoded with lame, resampled to 48 kHz and repeated to at least 12 s with sox (the
meter's integrated loudness needs a few seconds of programme; repeating a clip keeps its
loudness), then measured. Sample peaks come from sox's stats of the decoded file.

Usage: levels.py [assets folder]. Exit 0 when all is well, 1 with one line per problem, 77 when
lame, sox, ebur128 or aubiopitch is missing (nothing checked).
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
from collections import namedtuple
from concurrent.futures import ThreadPoolExecutor

SKIP = 77
VOICE_TARGET, VOICE_TOLERANCE = -16.0, 1.0
MUSIC_UNDER_VOICES = 12.0
EFFECT_MARGIN = 2.0          # an effect at least this far from the music and the voices
MIN_MUSIC_SECONDS = 30.0
IDLE_CLIPS = re.compile(r"^expression/e[0-6]\.mp3$")
IDLE_INTERVAL = 3.0          # the idle-expression loop's shortest wait
IDLE_MARGIN = 0.3            # a clip ends this long before the next one may start
FULL_SCALE = 1.0
GIRLS_ABOVE_NARRATOR = 1.20  # each girl's median pitch over the narrator's, at the least
GIRLS_APART = 1.05           # the higher girl's median over the lower girl's, at the least
VOICED_CONFIDENCE = "0.7"    # the tracker's frames it is less sure of are left out
PITCH_RANGE = (60.0, 1000.0)  # and those outside a voice's range (the tracker's slips on hiss)
JOBS = 4                     # files measured at a time

# One measured file: where it is (language, name in its sounds folder), its kind and whose voice,
# integrated loudness (LUFS), sample peak (linear), length (s), and a voice's voiced pitches (Hz).
Sound = namedtuple("Sound", "lang rel kind who lufs peak seconds pitches")


def run(cmd):
    return subprocess.run(cmd, check=True, capture_output=True, text=True)


def tag_of(path):
    """The words after "sls:" in the file's ID3v1 comment, or None."""
    with open(path, "rb") as f:
        f.seek(0, os.SEEK_END)
        if f.tell() < 128:
            return None
        f.seek(-128, os.SEEK_END)
        tag = f.read(128)
    if not tag.startswith(b"TAG"):
        return None
    comment = tag[97:125].split(b"\0")[0].decode("latin-1").strip()
    return comment[4:].split() if comment.startswith("sls:") else None


def pitches(wav):
    out = run(["aubiopitch", "-i", wav, "-p", "yinfft", "-u", "Hz", "-l", VOICED_CONFIDENCE]).stdout
    frames = (line.split() for line in out.splitlines())
    return [float(f[1]) for f in frames if len(f) == 2 and PITCH_RANGE[0] < float(f[1]) < PITCH_RANGE[1]]


def measure(path, tmp, voice):
    """(integrated loudness in LUFS, sample peak as a linear value, duration in seconds, the
    voiced frames' pitches when it is a voice)."""
    os.makedirs(tmp)
    wav, rep = os.path.join(tmp, "d.wav"), os.path.join(tmp, "r.wav")
    run(["lame", "--quiet", "--decode", path, wav])
    stats = run(["sox", wav, "-n", "stats"]).stderr
    peak_db = float(re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", stats).group(1))
    seconds = float(run(["soxi", "-D", wav]).stdout)
    repeats = max(0, int(12.0 / max(seconds, 0.01)))
    run(["sox", "-D", wav, "-r", "48000", rep, "repeat", str(repeats)])
    out = run(["ebur128", "--lufs", rep]).stdout
    lufs = float(re.search(r"Integrated loudness:\s+(-?[\d.]+)", out).group(1))
    return lufs, 10 ** (peak_db / 20), seconds, pitches(wav) if voice else []


def label(s):
    return s.rel if s.lang == "en" else "%s: %s" % (s.lang, s.rel)


def collect(root, problems):
    """Every sound of every language, measured."""
    folders = [("en", os.path.join(root, "sounds"))]
    lang_root = os.path.join(root, "lang")
    if os.path.isdir(lang_root):
        folders += [(code, os.path.join(lang_root, code, "sounds")) for code in sorted(os.listdir(lang_root))
                    if os.path.isdir(os.path.join(lang_root, code))]
    todo = []
    for code, sounds in folders:
        for dirpath, _, names in os.walk(sounds):
            for n in sorted(names):
                if not n.endswith(".mp3"):
                    continue
                path = os.path.join(dirpath, n)
                rel = os.path.relpath(path, sounds)
                tag = tag_of(path) or []
                kind = tag[0] if tag else None
                if kind not in ("voice", "effect", "music") or (kind == "voice") != (len(tag) == 2):
                    problems.append("%s: no sls:voice WHO/effect/music tag (made outside tools/assetgen/sounds.py?)"
                                    % label(Sound(code, rel, *[None] * 6)))
                    continue
                todo.append((path, Sound(code, rel, kind, tag[1] if kind == "voice" else None, 0, 0, 0, [])))
    with tempfile.TemporaryDirectory() as tmp, ThreadPoolExecutor(max_workers=JOBS) as pool:
        measured = list(pool.map(lambda job: measure(job[1][0], os.path.join(tmp, str(job[0])),
                                                     job[1][1].kind == "voice"), enumerate(todo)))
    return [s._replace(lufs=m[0], peak=m[1], seconds=m[2], pitches=m[3]) for (_, s), m in zip(todo, measured)]


def main(argv):
    root = argv[1] if len(argv) > 1 else "assets"
    missing = [t for t in ("lame", "sox", "soxi", "ebur128", "aubiopitch") if shutil.which(t) is None]
    if missing:
        print("levels: skipped, missing " + ", ".join(missing))
        return SKIP
    problems = []
    found = collect(root, problems)
    voices, effects, music = ([s for s in found if s.kind == k] for k in ("voice", "effect", "music"))
    if not voices or not music:
        problems.append("no voices or no music to measure")
        report(problems, found)
        return 1
    for s in voices:
        if abs(s.lufs - VOICE_TARGET) > VOICE_TOLERANCE:
            problems.append("%s: voice at %.1f LUFS, not %.0f +- %.0f" % (label(s), s.lufs, VOICE_TARGET,
                                                                        VOICE_TOLERANCE))
    quietest_voice = min(s.lufs for s in voices)
    loudest_music = max(s.lufs for s in music)
    for s in music:
        if s.lufs > quietest_voice - MUSIC_UNDER_VOICES:
            problems.append("%s: music at %.1f LUFS, less than %.0f LU under the quietest voice (%.1f)"
                            % (label(s), s.lufs, MUSIC_UNDER_VOICES, quietest_voice))
        if s.seconds < MIN_MUSIC_SECONDS:
            problems.append("%s: the music loops after %.1f s, under %.0f s" % (label(s), s.seconds,
                                                                              MIN_MUSIC_SECONDS))
    for s in effects:
        if not loudest_music + EFFECT_MARGIN <= s.lufs <= quietest_voice - EFFECT_MARGIN:
            problems.append("%s: effect at %.1f LUFS, not between the music (%.1f) and the voices (%.1f)"
                            % (label(s), s.lufs, loudest_music, quietest_voice))
    peaks = [max(s.peak for s in group) for group in (voices, effects, music) if group]
    if sum(peaks) >= FULL_SCALE:
        problems.append("the loudest voice, effect and music peaks (%s) add up to %.2f: they clip together"
                        % (", ".join("%.2f" % p for p in peaks), sum(peaks)))
    for s in voices:
        if IDLE_CLIPS.match(s.rel) and s.seconds > IDLE_INTERVAL - IDLE_MARGIN:
            problems.append("%s: idle clip of %.2f s overlaps the next one (every %.0f s at the least)"
                            % (label(s), s.seconds, IDLE_INTERVAL))
    problems += check_pitches(voices)
    report(problems, found)
    return 1 if problems else 0


def check_pitches(voices):
    """Each language's girls against its narrator and against each other."""
    problems = []
    for code in sorted({s.lang for s in voices}):
        frames = {}
        for s in voices:
            if s.lang == code:
                frames.setdefault(s.who, []).extend(s.pitches)
        median = {who: statistics.median(f) for who, f in frames.items() if f}
        if set(median) != {"narrator", "girl1", "girl2"}:
            problems.append("%s: no voiced frames of the narrator and of both girls to compare (only %s)"
                            % (code, ", ".join(sorted(median)) or "none"))
            continue
        n, g1, g2 = median["narrator"], median["girl1"], median["girl2"]
        print("levels: %s: median pitch narrator %.0f Hz, girl1 %.0f Hz (%+.0f %%), girl2 %.0f Hz (%+.0f %%)"
              % (code, n, g1, 100 * (g1 / n - 1), g2, 100 * (g2 / n - 1)))
        for who, g in (("girl1", g1), ("girl2", g2)):
            if g < GIRLS_ABOVE_NARRATOR * n:
                problems.append("%s: %s's median pitch %.0f Hz is less than %.0f %% above the narrator's %.0f Hz"
                                % (code, who, g, 100 * (GIRLS_ABOVE_NARRATOR - 1), n))
        if max(g1, g2) < GIRLS_APART * min(g1, g2):
            problems.append("%s: the girls' median pitches (%.0f and %.0f Hz) lie less than %.0f %% apart"
                            % (code, g1, g2, 100 * (GIRLS_APART - 1)))
    return problems


def report(problems, found):
    for p in problems:
        print("levels: " + p)
    by_kind = {}
    for s in found:
        by_kind.setdefault(s.kind, []).append(s)
    for kind, group in sorted(by_kind.items()):
        print("levels: %d %s file(s), %.1f to %.1f LUFS, peaks up to %.2f" % (
            len(group), kind, min(s.lufs for s in group), max(s.lufs for s in group), max(s.peak for s in group)))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
