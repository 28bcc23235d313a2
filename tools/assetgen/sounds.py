"""The spoken lines of the table of lines (lines.py) in every language, each in its language's
voice (languages.py: Festival or espeak-ng) and in the voice of whoever says it (ROLES: the
narrator, or a girl, higher and quicker), effects (sox) and the background loop (synthesised
here), all encoded to small mono MP3 files with lame, and the mix they make together.

The mix: every sound of every screen goes through voice(), effect() or the loop, which set its
loudness (measured as EBU R128 / ITU-R BS.1770 integrated loudness, here in Python) and hold its
peaks under a ceiling with a look-ahead limiter:

    kind     loudness        peak ceiling
    voice    -16 LUFS        -5.5 dBFS     the loudest thing a child hears
    effect   -23 LUFS        -11 dBFS      under the voices, over the music
    music    -30 LUFS        -20 dBFS      14 dB under the voices

(A mono file is measured as heard on both channels, as the meter reads it.) The ceilings add up
to under full scale, so music, a voice and an effect playing together never
clip. Each file carries its kind in an ID3v1 comment ("sls:voice girl1" (kind and whose voice),
"sls:effect", "sls:music"), which the asset check (tests/assets/levels.py) reads to measure every
file against its row with an EBU R128 meter, so the levels cannot drift, and to measure each
voice's pitch.

Depends on numpy and the programs text2wave (Festival), espeak-ng, sox and lame. sox always runs
with -R (fixed random seed) and -D (no dither), so reruns give the same samples; lame adds no time
stamps.
"""
import math
import os
import struct
import subprocess
import tempfile
import wave
from concurrent.futures import ProcessPoolExecutor

import numpy as np

import languages
import lines

RATE = 22050
# espeak-ng's narrator: its language's voice with the female variant, a little high and slow.
ESPEAK = ["-p", "60", "-s", "150", "-a", "160"]

# Whose voice: the narrator as the synthesiser speaks; each girl higher and quicker than her,
# and apart from each other (sox "pitch" in cents keeps the length; "tempo" then shortens it).
ROLES = {
    "narrator": [],
    "girl1": ["pitch", 600, "tempo", "-s", 1.10],
    "girl2": ["pitch", 800, "tempo", "-s", 1.15],
}


# espeak-ng sets up sound output even when it writes a file. Where no sound server has been set up
# yet (a fresh machine), that first set-up starts one and the samples written differ from run to
# run; with the server pointed at nothing it never tries, and every run writes the same samples.
QUIET_AUDIO = dict(os.environ, PULSE_SERVER="unix:/nonexistent")


def run(cmd, env=None):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)


def sox(*args):
    run(["sox", "-R", "-D", "-V1"] + [str(a) for a in args])


# ---- the mix --------------------------------------------------------------------------------

MIX = {  # kind: (integrated loudness in LUFS, peak ceiling in dBFS)
    "voice": (-16.0, -5.5),
    "effect": (-23.0, -11.0),
    "music": (-30.0, -20.0),
}


def encode(wav, mp3, tag, kbps=40):
    run(["lame", "--quiet", "-m", "m", "-b", str(kbps), "--noreplaygain", "--id3v1-only", "--tc", "sls:" + tag,
         wav, mp3])


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2, path
        rate, n = w.getframerate(), w.getnframes()
        data = w.readframes(n)
    return rate, [v / 32768.0 for v in struct.unpack("<%dh" % n, data)]


def write_wav(path, rate, samples):
    # Rounded half to even, as Python's round() does, then held to 16 bits.
    pcm = np.clip(np.rint(np.asarray(samples, dtype=np.float64) * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def _biquad(x, b, a):
    b0, b1, b2 = (v / a[0] for v in b)
    a1, a2 = a[1] / a[0], a[2] / a[0]
    y, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for v in x:
        o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, o
        y.append(o)
    return y


def k_weighted(x, rate):
    """BS.1770's K filter (high shelf, then high pass) designed at this sample rate from the
    standard's analog prototype."""
    g, q, fc = 3.999843853973347, 0.7071752369554196, 1681.974450955533
    A, w0 = 10 ** (g / 40), 2 * math.pi * fc / rate
    al, cw = math.sin(w0) / (2 * q), math.cos(w0)
    shelf = _biquad(x, [A * ((A + 1) + (A - 1) * cw + 2 * math.sqrt(A) * al), -2 * A * ((A - 1) + (A + 1) * cw),
                        A * ((A + 1) + (A - 1) * cw - 2 * math.sqrt(A) * al)],
                    [(A + 1) - (A - 1) * cw + 2 * math.sqrt(A) * al, 2 * ((A - 1) - (A + 1) * cw),
                     (A + 1) - (A - 1) * cw - 2 * math.sqrt(A) * al])
    q, fc = 0.5003270373238773, 38.13547087602444
    w0 = 2 * math.pi * fc / rate
    al, cw = math.sin(w0) / (2 * q), math.cos(w0)
    return _biquad(shelf, [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2], [1 + al, -2 * cw, 1 - al])


# A mono file is measured as it is heard, on both channels of the phone: 3.01 dB over one channel,
# as the EBU R128 meter of the asset check reads a mono file.
DUAL_MONO_DB = 3.01


LOOP_SECONDS = 12.0


def loudness(x, rate):
    """Integrated loudness in LUFS of a mono file played on two channels, over and over for at
    least LOOP_SECONDS (as the asset check measures it: a short clip's own few blocks say little):
    400 ms blocks every 100 ms, gated at -70 LUFS and 10 LU under the ungated mean."""
    k = np.asarray(k_weighted(x, rate), dtype=np.float64)
    sq = np.tile(k * k, 1 + max(0, int(LOOP_SECONDS * rate / max(1, len(k)))))
    size, hop = int(0.4 * rate), int(0.1 * rate)
    acc = np.concatenate(([0.0], np.cumsum(sq)))  # running sums, one sample after the other
    at = np.arange(0, len(sq) - size + 1, hop)
    blocks = ((acc[at + size] - acc[at]) / size).tolist()

    def lufs(ms):
        return -0.691 + DUAL_MONO_DB + 10 * math.log10(ms) if ms > 0 else -200.0

    kept = [b for b in blocks if lufs(b) > -70.0]
    if not kept:
        return -200.0
    gate = lufs(sum(kept) / len(kept)) - 10.0
    kept = [b for b in kept if lufs(b) > gate]
    return lufs(sum(kept) / len(kept))


def limit(x, rate, ceiling):
    """Look-ahead peak limiter: the gain falls before a peak (2 ms ahead) and recovers over about
    40 ms, so no sample exceeds the ceiling."""
    w = max(1, int(0.002 * rate))
    release = 1.0 - math.exp(-1.0 / (0.04 * rate))
    # The largest |x| over the 2 ms either side of each sample (zeros beyond the ends change no
    # maximum of magnitudes).
    magnitude = np.abs(np.asarray(x, dtype=np.float64))
    padded = np.concatenate((np.zeros(w), magnitude, np.zeros(w)))
    peaks = np.lib.stride_tricks.sliding_window_view(padded, 2 * w + 1).max(axis=1).tolist() if len(x) else []
    out, g = [], 1.0
    for v, peak in zip(x, peaks):
        need = ceiling / peak if peak > ceiling else 1.0
        g = need if need < g else g + (1.0 - g) * release
        out.append(v * min(g, need))
    return out


def level_and_encode(wav, mp3, kind, kbps=40, tag=None):
    """Encodes the file with its kind's loudness (MIX) and its peaks under the ceiling, both as the
    decoded MP3 has them (the encoder trims the highs and moves peaks a little): gain and limit,
    encode, decode, measure, and again with what is missing. The file's comment is "sls:" and
    the tag (the kind when none is given)."""
    target, ceiling_db = MIX[kind]
    tag = tag or kind
    rate, x = read_wav(wav)
    now = loudness(x, rate)
    if now <= -200.0:
        encode(wav, mp3, tag, kbps)
        return
    decoded = wav + ".decoded.wav"
    gain_db, ceiling = target - now, 10 ** (ceiling_db / 20)
    for _ in range(8):
        gain = 10 ** (gain_db / 20)
        write_wav(wav, rate, limit([v * gain for v in x], rate, ceiling))
        encode(wav, mp3, tag, kbps)
        run(["lame", "--quiet", "--decode", mp3, decoded])
        _, y = read_wav(decoded)
        missing = target - loudness(y, rate)
        over = max(map(abs, y)) / (10 ** (ceiling_db / 20))
        if abs(missing) < 0.1 and over <= 1.0:
            break
        gain_db += missing
        if over > 1.0:
            ceiling /= over * 1.01
    os.remove(decoded)


def synthesise(voice, line, raw):
    """The line spoken by the language's voice (languages.Voice) into the WAV file raw."""
    if voice.engine == "festival":
        text = raw + ".txt"
        with open(text, "w", encoding=voice.encoding) as f:
            f.write(line + "\n")
        run(["text2wave", "-eval", "(%s)" % voice.name, "-o", raw, text])
    else:
        run(["espeak-ng", "-v", voice.name] + ESPEAK + ["-w", raw, line], env=QUIET_AUDIO)


def voice(tmp, lang_voice, who, line, dst):
    raw, clean = os.path.join(tmp, "v.wav"), os.path.join(tmp, "v2.wav")
    synthesise(lang_voice, line, raw)
    # Trim the silence around the words, lift espeak-ng's formant voice a little, brighten, whose
    # voice it is, short fades against clicks; then the voices' place in the mix.
    lift = ["pitch", 120] if lang_voice.engine == "espeak" else []
    sox(raw, "-r", RATE, "-c", 1, "-b", 16, clean, "silence", 1, 0.02, "0.5%", "reverse", "silence", 1,
        0.02, "0.5%", "reverse", *lift, "treble", 3, *ROLES[who], "norm", -1, "fade", "t", 0.01, "reverse",
        "fade", "t", 0.04, "reverse", "pad", 0.03, 0.06)
    level_and_encode(clean, dst, "voice", tag="voice " + who)


def _voice_job(job):
    lang_voice, who, line, dst = job
    with tempfile.TemporaryDirectory() as tmp:
        voice(tmp, lang_voice, who, line, dst)


def effect_recipes():
    """Each effect as a list of sox argument lists whose outputs are mixed ("-m") or joined."""
    n = ["-n", "-r", RATE, "-c", 1, "-b", 16]
    return {
        "selection.mp3": [n + ["{}", "synth", 0.09, "sine", "700:1400", "fade", "q", 0.005, 0.09, 0.06,
                               "vol", 0.8]],
        "completion.mp3": [n + ["{}", "synth", 0.18, "pluck", f, "fade", "q", 0, 0.18, 0.12, "pad", d]
                           for f, d in ((523.25, 0), (659.25, 0.12), (783.99, 0.24), (1046.5, 0.36))],
        "sounds/camera.mp3": [n + ["{}", "synth", 0.05, "whitenoise", "lowpass", 4000, "fade", "q", 0, 0.05,
                                   0.04],
                              n + ["{}", "synth", 0.07, "whitenoise", "lowpass", 2500, "fade", "q", 0, 0.07,
                                   0.06, "pad", 0.09]],
        "coins/sounds/coins.mp3": [n + ["{}", "synth", 0.12, "sine", f, "fade", "q", 0, 0.12, 0.1, "pad", d,
                                        "vol", 0.7]
                                   for f, d in ((1318.5, 0), (1568, 0.07), (1975.5, 0.14), (2637, 0.21),
                                                (1975.5, 0.3), (2637, 0.36))],
        "eating/eat-1.mp3": [n + ["{}", "synth", 0.08, "brownnoise", "bandpass", 600, "300h", "fade", "q",
                                  0.01, 0.08, 0.05, "pad", d, "vol", 1.8]
                             for d in (0, 0.18, 0.36, 0.54)],
        "eating/eat-2.mp3": [n + ["{}", "synth", 0.1, "pinknoise", "bandpass", 900, "400h", "fade", "q",
                                  0.01, 0.1, 0.06, "pad", d, "vol", 1.4]
                             for d in (0, 0.15, 0.3, 0.5, 0.65)],
        "allPubSounds/quill-tunes.mp3": [n + ["{}", "synth", 0.3, "pluck", f, "fade", "q", 0, 0.3, 0.25,
                                              "pad", d]
                                         for f, d in ((783.99, 0), (987.77, 0.15), (1174.7, 0.3),
                                                      (1567.98, 0.45), (1174.7, 0.6), (1567.98, 0.75))],
    }


def effect(tmp, parts, dst):
    wavs = []
    for i, args in enumerate(parts):
        w = os.path.join(tmp, "p%d.wav" % i)
        sox(*[w if a == "{}" else a for a in args])
        wavs.append(w)
    mixed = os.path.join(tmp, "mix.wav")
    if len(wavs) == 1:
        sox(wavs[0], mixed, "norm", -2)
    else:
        sox("-m", *wavs, mixed, "norm", -2)
    out = os.path.join(tmp, "fx.wav")
    sox(mixed, out, "fade", "t", 0.003, "reverse", "fade", "t", 0.02, "reverse", "pad", 0, 0.03)
    level_and_encode(out, dst, "effect", 40)


# ---- background loop ------------------------------------------------------------------------

def note_freq(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


def bg_loop(path):
    """Sixteen bars at 120 beats per minute in C major, 32 s, in four sections so that the loop
    does not wear thin over a session: A (the tune), A' (the tune with a bell answer), B (a new
    tune over F - G - Am - G, lighter shaker), A'' (the tune with a closing cadence). Pluck melody,
    soft bass, shaker ticks. Every note dies away inside the loop, so the end meets the start
    without a click."""
    beat = RATE // 2
    total = beat * 64
    buf = [0.0] * total
    tune = [(0, 72, 1), (1, 76, 1), (2, 79, 1), (3, 76, 1), (4, 77, 1), (5, 81, 1), (6, 79, 2),
            (8, 76, 1), (9, 79, 1), (10, 84, 1), (11, 81, 1), (12, 79, 1), (13, 77, 1), (14, 76, 1),
            (15, 74, 0.75)]
    tune_end = tune[:12] + [(12, 77, 1), (13, 74, 1), (14, 72, 1.5)]
    answer = [(2.5, 91, 0.5), (6.5, 93, 0.5), (10.5, 96, 0.5), (14.5, 91, 0.5)]
    bridge = [(0, 77, 1.5), (1.5, 81, 0.5), (2, 84, 1), (3, 81, 1), (4, 79, 1.5), (5.5, 83, 0.5), (6, 86, 2),
              (8, 84, 1), (9, 81, 1), (10, 76, 1), (11, 81, 1), (12, 79, 1), (12.5, 77, 0.5), (13, 76, 1),
              (14, 74, 1), (15, 71, 0.75)]
    bass_a = [(0, 48), (2, 55), (4, 53), (6, 55), (8, 57), (10, 52), (12, 53), (14, 55)]
    bass_b = [(0, 53), (2, 53), (4, 55), (6, 55), (8, 57), (10, 57), (12, 55), (14, 55)]
    bass_end = bass_a[:6] + [(12, 55), (14, 48)]

    def add(start, dur, freq, amp, decay, kind):
        n0, n = int(start * beat), int(dur * beat)
        for i in range(n):
            if n0 + i >= total:
                break
            t = i / RATE
            env = math.exp(-t * decay) * min(1.0, i / 80.0) * min(1.0, (n - i) / 400.0)
            ph = 2 * math.pi * freq * t
            if kind == "pluck":
                v = math.sin(ph) + 0.35 * math.sin(2 * ph) + 0.12 * math.sin(3 * ph)
            elif kind == "bell":
                v = math.sin(ph) + 0.25 * math.sin(2.76 * ph)
            else:
                v = math.sin(ph) + 0.2 * math.sin(2 * ph)
            buf[n0 + i] += amp * env * v

    sections = [(tune, bass_a, None, 1.0), (tune, bass_a, answer, 1.0), (bridge, bass_b, None, 0.6),
                (tune_end, bass_end, None, 1.0)]
    seed = 12345
    for s_i, (melody, bass, bells, shaker) in enumerate(sections):
        base = 16 * s_i
        for b, n, d in melody:
            add(base + b, d * 0.95, note_freq(n), 0.22, 3.5, "pluck")
        for b, n in bass:
            add(base + b, 1.9, note_freq(n), 0.28, 1.6, "bass")
            add(base + b, 1.9, note_freq(n + 7), 0.08, 2.0, "bass")
        for b, n, d in bells or []:
            add(base + b, d * 1.8, note_freq(n), 0.07, 5.0, "bell")
        for k in range(32):        # shaker on every half beat: short seeded noise bursts
            n0 = (base * 2 + k) * beat // 2
            for i in range(900):
                seed = (seed * 1103515245 + 12345) & 0x7fffffff
                env = math.exp(-i / 160.0) * (0.05 if k % 2 else 0.08) * shaker
                buf[n0 + i] += env * ((seed / 0x7fffffff) * 2 - 1)
    peak = max(abs(v) for v in buf) or 1.0
    write_wav(path, RATE, [v / peak * 0.8 for v in buf])


def write_set(out, effects):
    """Effects {name: sox recipe, as effect_recipes gives them}, under sounds/; the activities'
    asset modules write their own effects through this (their lines are in the table of lines)."""
    with tempfile.TemporaryDirectory() as tmp:
        for rel, parts in sorted(effects.items()):
            effect(tmp, parts, out.path("sounds/" + rel))
            out.written.append(("sounds/" + rel, "sound"))


def write_lines(out, catalogues, jobs=4):
    """Every spoken line of the table of lines in every language [(Language, {English: line})],
    each language's into its folder; `jobs` lines at a time (each file depends only on its line)."""
    todo = []
    for lang, strings in catalogues:
        for asset, who, english in lines.spoken():
            rel = languages.folder(lang.code) + asset
            todo.append((lang.voice, who, strings.get(english, english), out.path(rel)))
            out.written.append((rel, "sound"))
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(_voice_job, todo))


def write(out):
    with tempfile.TemporaryDirectory() as tmp:
        for rel, parts in sorted(effect_recipes().items()):
            dst = out.path("sounds/" + rel)
            effect(tmp, parts, dst)
            out.written.append(("sounds/" + rel, "sound"))
        dup = out.path("sounds/sounds/completion.mp3")
        with open(out.path("sounds/completion.mp3"), "rb") as f, open(dup, "wb") as g:
            g.write(f.read())
        out.written.append(("sounds/sounds/completion.mp3", "sound"))
        wav = os.path.join(tmp, "bg.wav")
        bg_loop(wav)
        level_and_encode(wav, out.path("sounds/bg.mp3"), "music", 48)
        out.written.append(("sounds/bg.mp3", "sound"))
