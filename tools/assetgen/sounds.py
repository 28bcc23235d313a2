"""Voice prompts (espeak-ng), effects (sox) and the background loop (synthesised here), all
encoded to small mono MP3 files with lame.

Depends on the programs espeak-ng, sox and lame. sox always runs with -R (fixed random seed) and
-D (no dither), so reruns give the same samples; lame adds no time stamps.
"""
import math
import os
import struct
import subprocess
import tempfile
import wave

RATE = 22050
VOICE = ["-v", "en-us+f3", "-p", "72", "-s", "150", "-a", "160"]

PROMPTS = {
    "welcome.mp3": "Welcome to the pool party!",
    "congrats.mp3": "Well done!",
    "s-end.mp3": "All clean! Say cheese!",
    "expression/e0.mp3": "Hee hee!",
    "expression/e1.mp3": "I love the sunshine!",
    "expression/e2.mp3": "This is so much fun!",
    "expression/e3.mp3": "Yay!",
    "expression/e4.mp3": "Let's play together!",
    "expression/e5.mp3": "Wow, look at that!",
    "expression/e6.mp3": "I'm so happy!",
    "eating/s-start.mp3": "Let's eat! Tap the food that jumps!",
    "eating/s-e1.mp3": "Yummy!",
    "eating/s-e2.mp3": "Delicious!",
    "eating/s-e3.mp3": "More please!",
    "eating/s-e4.mp3": "Mmm, so tasty!",
    "eating/s-popup-1.mp3": "Yummy! We ate it all up!",
    "eating/s-popup-2.mp3": "Thank you! Now let's go to the spa!",
    "spa/s-start.mp3": "Spa time! Let's get fresh and sparkly!",
    "makeup/s-start.mp3": "Let's pick some pretty make-up!",
    "dress-up/s-start.mp3": "Let's choose a party outfit!",
    "packing/s-start.mp3": "Let's play in the pool!",
    "repairing/s-start.mp3": "Oh no, something is broken! Let's fix it!",
    "repairing/s-musicSyatem.mp3": "Let's fix the music player!",
    "cleaning/s-start.mp3": "Let's tidy up the pool!",
}


# espeak-ng sets up sound output even when it writes a file. Where no sound server has been set up
# yet (a fresh machine), that first set-up starts one and the samples written differ from run to
# run; with the server pointed at nothing it never tries, and every run writes the same samples.
QUIET_AUDIO = dict(os.environ, PULSE_SERVER="unix:/nonexistent")


def run(cmd, env=None):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)


def sox(*args):
    run(["sox", "-R", "-D", "-V1"] + [str(a) for a in args])


def encode(wav, mp3, kbps=40):
    run(["lame", "--quiet", "-m", "m", "-b", str(kbps), "--noreplaygain", wav, mp3])


def voice(tmp, line, dst):
    raw, clean = os.path.join(tmp, "v.wav"), os.path.join(tmp, "v2.wav")
    run(["espeak-ng"] + VOICE + ["-w", raw, line], env=QUIET_AUDIO)
    # Trim the silence around the words, brighten a little, level, short fades against clicks.
    sox(raw, "-r", RATE, "-c", 1, "-b", 16, clean, "silence", 1, 0.02, "0.5%", "reverse", "silence", 1,
        0.02, "0.5%", "reverse", "pitch", 120, "treble", 3, "norm", -1, "fade", "t", 0.01, "reverse", "fade",
        "t", 0.04, "reverse", "pad", 0.03, 0.06)
    encode(clean, dst)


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
    encode(out, dst, 40)


# ---- background loop ------------------------------------------------------------------------

def note_freq(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


def bg_loop(path):
    """Four bars at 120 beats per minute in C major: pluck melody, soft bass, shaker ticks.
    Every note dies away inside the loop, so the end meets the start without a click."""
    beat = RATE // 2
    total = beat * 16
    buf = [0.0] * total
    melody = [(0, 72, 1), (1, 76, 1), (2, 79, 1), (3, 76, 1), (4, 77, 1), (5, 81, 1), (6, 79, 2),
              (8, 76, 1), (9, 79, 1), (10, 84, 1), (11, 81, 1), (12, 79, 1), (13, 77, 1), (14, 76, 1),
              (15, 74, 0.75)]
    bass = [(0, 48), (2, 55), (4, 53), (6, 55), (8, 57), (10, 52), (12, 53), (14, 55)]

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
            else:
                v = math.sin(ph) + 0.2 * math.sin(2 * ph)
            buf[n0 + i] += amp * env * v

    for b, n, d in melody:
        add(b, d * 0.95, note_freq(n), 0.22, 3.5, "pluck")
    for b, n in bass:
        add(b, 1.9, note_freq(n), 0.28, 1.6, "bass")
        add(b + 0.0, 1.9, note_freq(n + 7), 0.08, 2.0, "bass")
    seed = 12345
    for k in range(32):            # shaker on every half beat: short seeded noise bursts
        n0 = k * beat // 2
        for i in range(900):
            seed = (seed * 1103515245 + 12345) & 0x7fffffff
            env = math.exp(-i / 160.0) * (0.05 if k % 2 else 0.08)
            buf[n0 + i] += env * ((seed / 0x7fffffff) * 2 - 1)
    peak = max(abs(v) for v in buf) or 1.0
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(v / peak * 0.8 * 32767)) for v in buf))


def write_set(out, prompts, effects):
    """Voice prompts {name: line} and effects {name: sox recipe, as effect_recipes gives them},
    under sounds/; the activities' asset modules write their own sounds through this."""
    with tempfile.TemporaryDirectory() as tmp:
        for rel, line in sorted(prompts.items()):
            voice(tmp, line, out.path("sounds/" + rel))
            out.written.append(("sounds/" + rel, "sound"))
        for rel, parts in sorted(effects.items()):
            effect(tmp, parts, out.path("sounds/" + rel))
            out.written.append(("sounds/" + rel, "sound"))


def write(out):
    with tempfile.TemporaryDirectory() as tmp:
        for rel, line in sorted(PROMPTS.items()):
            dst = out.path("sounds/" + rel)
            voice(tmp, line, dst)
            out.written.append(("sounds/" + rel, "sound"))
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
        encode(wav, out.path("sounds/bg.mp3"), 48)
        out.written.append(("sounds/bg.mp3", "sound"))
