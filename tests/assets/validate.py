#!/usr/bin/env python3
"""Checks the committed assets: every image loads, every property list parses (emitters carry
their keys and textures, sheet frames lie inside their images), every layout file is a valid
"sls-layout" file whose images, referenced layouts and track targets exist, the node names, tags
and animations the screens look up are there, every sound decodes (the languages' images and
sounds under lang/ too), and the tree stays small.

Usage: validate.py [assets folder]. Exit 0 when all is well, 1 with one line per problem, 77 when
Pillow is missing (nothing checked). Sounds are decoded with SDL2_mixer (dummy audio driver),
or with lame where SDL2_mixer is not installed.
"""
import ctypes
import json
import os
import plistlib
import re
import shutil
import subprocess
import sys
import tempfile

SEARCH = ("Armatures", "misc", "scenes", "sounds")
LANGUAGES = "lang"           # each language's own files, mirroring the search folders
TYPES = {"node", "sprite", "text", "particle", "scrollview", "button", "layout"}
PROPS = {"position", "scale", "rotation", "opacity", "color", "visible", "image"}
EASES = {"linear", "sineIn", "sineOut", "sineInOut", "cubicIn", "cubicOut", "cubicInOut", "backOut", "step"}
EMITTER_KEYS = ("emitterType", "maxParticles", "particleLifespan", "particleLifespanVariance", "duration",
                "angle", "angleVariance", "speed", "speedVariance", "gravityx", "gravityy",
                "sourcePositionVariancex", "sourcePositionVariancey", "startParticleSize",
                "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
                "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
                "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha",
                "blendFuncSource", "blendFuncDestination", "textureFileName", "radialAcceleration",
                "tangentialAcceleration", "maxRadius", "minRadius", "rotatePerSecond")
SIZE_LIMIT = 12 * 1024 * 1024

# What the screens look up: (layout, path from the root, each step a name or a tag number).
LOOKUPS = [("main.csb", p) for p in (["title"], ["girl1"], ["girl2"])] + \
          [("main.csb", ["butterfly%d" % i]) for i in range(12)] + \
          [("main.csb", ["girl1", 78, 83, 84]), ("main.csb", ["girl2", 108, 110, 117]),
           ("main.csb", ["girl1", "body", "head", "headpng", "blink"]),
           ("main.csb", ["girl2", "bodybg", "head", "headpng", "blink"]),
           ("eating.csb", [56, 212, 49]), ("eating.csb", [96, 213, 94]),
           ("eating.csb", [56, "body", "blink"]), ("eating.csb", [96, "body", "blink"]),
           ("eating.csb", ["btn3", "c1"]), ("eating.csb", ["popup1"]), ("eating.csb", ["popup2"]),
           ("eating.csb", ["water"]), ("eating.csb", ["sun"]), ("selection.csb", ["ScrollView_1"]),
           ("mainAd.csb", ["ad", "cross"]), ("mainAd.csb", ["newImg", "newAppImages"]),
           ("mainAd.csb", ["privacyBtn"]), ("mainAd.csb", ["modal", "cross"]),
           ("mainAd.csb", ["modal", "link"]), ("mainAd.csb", ["modal", "btnOk"])] + \
          [("eating.csb", ["btn%d" % i]) for i in range(6)] + \
          [("eating.csb", ["butterfly%d" % i]) for i in range(12)] + \
          [("exitMenu.csb", ["text", n]) for n in ("yes", "no")] + \
          [("exitMenuLand.csb", ["text", n]) for n in ("yes", "no", "rateus", "exitAd_0", "exitAd_1")]
ANIMATIONS = {"main.csb": ["leaf", "butterfly", "start", "title", "ball", "light"],
              "butterfly.csb": ["fly", "idle"], "girl1.csb": ["expression"], "girl2.csb": ["expression"],
              "girl11.csb": ["expression", "eating"], "girl21.csb": ["expression", "eating"],
              "eating.csb": ["w1", "w2"], "water.csb": ["water"], "sun.csb": ["rotate"],
              "levelUp.csb": ["starAnimation"], "splashLandQuillbrook.csb": ["timeLineSN"],
              "exitMenu.csb": ["exitIn", "exitOut"], "exitMenuLand.csb": ["exitIn", "exitOut"],
              "mainAd.csb": ["adIncoming", "adOutGoing", "policyInComing", "policyOutGoing"]}


class Mixer:
    """SDL2_mixer through ctypes with the dummy audio driver: the decoder the game itself uses."""

    class Chunk(ctypes.Structure):
        _fields_ = [("allocated", ctypes.c_int), ("abuf", ctypes.c_void_p), ("alen", ctypes.c_uint32),
                    ("volume", ctypes.c_uint8)]

    @classmethod
    def open(cls):
        os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
        try:
            sdl, mix = ctypes.CDLL("libSDL2-2.0.so.0"), ctypes.CDLL("libSDL2_mixer-2.0.so.0")
        except OSError:
            return None
        if sdl.SDL_Init(0x10) != 0 or not mix.Mix_Init(0x8) & 0x8 or mix.Mix_OpenAudio(22050, 0x8010, 1, 1024) != 0:
            return None
        m = cls()
        m.sdl, m.mix = sdl, mix
        sdl.SDL_RWFromFile.restype = ctypes.c_void_p
        mix.Mix_LoadWAV_RW.restype = ctypes.c_void_p
        mix.Mix_LoadWAV_RW.argtypes = [ctypes.c_void_p, ctypes.c_int]
        mix.Mix_FreeChunk.argtypes = [ctypes.c_void_p]
        mix.Mix_LoadMUS.restype = ctypes.c_void_p
        mix.Mix_FreeMusic.argtypes = [ctypes.c_void_p]
        return m

    def effect_bytes(self, path):
        rw = self.sdl.SDL_RWFromFile(path.encode(), b"rb")
        chunk = self.mix.Mix_LoadWAV_RW(rw, 1) if rw else None
        if not chunk:
            return 0
        n = ctypes.cast(chunk, ctypes.POINTER(self.Chunk)).contents.alen
        self.mix.Mix_FreeChunk(chunk)
        return n

    def music_loads(self, path):
        mus = self.mix.Mix_LoadMUS(path.encode())
        if mus:
            self.mix.Mix_FreeMusic(mus)
        return bool(mus)


class Assets:
    def __init__(self, root):
        self.root = root
        self.problems = []
        self.layouts = {}

    def bad(self, msg):
        self.problems.append(msg)

    def find(self, name):
        for d in SEARCH:
            p = os.path.join(self.root, d, name)
            if os.path.isfile(p):
                return p
        return None

    def files(self, ext):
        for d in SEARCH + (LANGUAGES,):
            for dirpath, _, names in os.walk(os.path.join(self.root, d)):
                for n in sorted(names):
                    if n.endswith(ext):
                        yield os.path.join(dirpath, n)

    def rel(self, path):
        return os.path.relpath(path, self.root)

    # ---- images and property lists ----
    def check_images(self):
        from PIL import Image
        for p in self.files(".png"):
            try:
                with Image.open(p) as im:
                    im.load()
            except Exception as e:  # any decoding failure is a broken asset
                self.bad("%s: image does not load (%s)" % (self.rel(p), e))

    def check_plists(self):
        from PIL import Image
        for p in self.files(".plist"):
            try:
                with open(p, "rb") as f:
                    d = plistlib.load(f)
            except Exception as e:
                self.bad("%s: property list does not parse (%s)" % (self.rel(p), e))
                continue
            here = os.path.dirname(p)
            if "frames" in d:
                tex = os.path.join(here, d.get("metadata", {}).get("textureFileName", ""))
                if not os.path.isfile(tex):
                    self.bad("%s: sheet image missing" % self.rel(p))
                    continue
                with Image.open(tex) as im:
                    tw, th = im.size
                for name, fr in d["frames"].items():
                    m = re.fullmatch(r"\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}", fr.get("frame", ""))
                    if not m:
                        self.bad("%s: frame %s has no rectangle" % (self.rel(p), name))
                        continue
                    x, y, w, h = map(int, m.groups())
                    if x + w > tw or y + h > th:
                        self.bad("%s: frame %s lies outside its image" % (self.rel(p), name))
            else:
                for k in EMITTER_KEYS:
                    if k not in d:
                        self.bad("%s: emitter key %s missing" % (self.rel(p), k))
                if not os.path.isfile(os.path.join(here, d.get("textureFileName", ""))):
                    self.bad("%s: particle texture missing" % self.rel(p))

    # ---- layouts ----
    def layout(self, name):
        if name not in self.layouts:
            p = self.find(name)
            if p is None:
                self.layouts[name] = None
            else:
                try:
                    with open(p, encoding="utf-8") as f:
                        self.layouts[name] = json.load(f)
                except ValueError as e:
                    self.bad("%s: not JSON (%s)" % (name, e))
                    self.layouts[name] = None
        return self.layouts[name]

    def check_layouts(self):
        for p in self.files(".csb"):
            name = os.path.relpath(p, os.path.join(self.root, self.rel(p).split(os.sep)[0]))
            f = self.layout(name)
            if f is None:
                continue
            if f.get("format") != "sls-layout" or f.get("version") != 1:
                self.bad("%s: not an sls-layout version 1 file" % name)
                continue
            tags = []
            self.check_node(name, f.get("root"), tags, [name])
            self.check_timeline(name, f.get("timeline"), tags)

    def check_node(self, file, n, tags, chain, depth=0):
        if not isinstance(n, dict) or n.get("type") not in TYPES:
            self.bad("%s: node of unknown type %r" % (file, n.get("type") if isinstance(n, dict) else n))
            return
        if depth > 32:
            self.bad("%s: nesting deeper than 32" % file)
            return
        where = "%s: node %r" % (file, n.get("name", ""))
        for k in ("pos", "anchor", "size", "scale"):
            v = n.get(k)
            if v is not None and not (isinstance(v, list) and len(v) == 2 and all(isinstance(x, (int, float)) for x in v)):
                self.bad("%s: %s is not a pair of numbers" % (where, k))
        if not 0 <= n.get("opacity", 255) <= 255:
            self.bad("%s: opacity out of range" % where)
        if n.get("actionTag"):
            tags.append(n["actionTag"])
        if n["type"] == "sprite" and "image" in n and self.find(n["image"]) is None:
            self.bad("%s: image %s missing" % (where, n["image"]))
        if n["type"] == "particle" and self.find(n.get("file", "")) is None:
            self.bad("%s: particle file missing" % where)
        if n["type"] == "layout":
            ref = n.get("file", "")
            if ref in chain:
                self.bad("%s: reference cycle through %s" % (where, ref))
                return
            sub = self.layout(ref)
            if sub is None:
                self.bad("%s: layout %s missing" % (where, ref))
                return
            self.check_node(ref, sub.get("root"), tags, chain + [ref], depth + 1)
        for c in n.get("children", []):
            self.check_node(file, c, tags, chain, depth + 1)

    def check_timeline(self, file, tl, tags):
        if tl is None:
            return
        # The game counts an animation's frames at 30 a second (the main menu waits for its title
        # by them): a timeline at another rate would make such a wait wrong.
        if tl.get("fps", 60) != 30:
            self.bad("%s: timeline at %s frames a second, not 30" % (file, tl.get("fps", 60)))
        for a in tl.get("animations", []):
            if not 0 <= a["start"] <= a["end"] <= tl.get("duration", 0):
                self.bad("%s: animation %s outside the timeline" % (file, a["name"]))
        for t in tl.get("tracks", []):
            frames = [k["frame"] for k in t["keys"]]
            if frames != sorted(frames) or not frames:
                self.bad("%s: track %s/%s keys not in frame order" % (file, t["actionTag"], t["property"]))
            if t["property"] not in PROPS:
                self.bad("%s: track property %s unknown" % (file, t["property"]))
            if t["actionTag"] not in tags:
                self.bad("%s: track for action tag %s drives no node" % (file, t["actionTag"]))
            for k in t["keys"]:
                if k.get("ease", "linear") not in EASES:
                    self.bad("%s: ease %s unknown" % (file, k["ease"]))
                if t["property"] == "image" and self.find(k["value"]) is None:
                    self.bad("%s: image %s of an image track missing" % (file, k["value"]))

    def lookup(self, file, path):
        f = self.layout(file)
        if f is None:
            return None
        n = f["root"]
        for step in path:
            kids = self.children(n)
            key = "tag" if isinstance(step, int) else "name"
            n = next((c for c in kids if c.get(key) == step), None)
            if n is None:
                return None
        return n

    def children(self, n):
        if n.get("type") == "layout":
            sub = self.layout(n.get("file", ""))
            return [sub["root"]] if sub else []
        return n.get("children", [])

    def check_contract(self):
        for file, path in LOOKUPS:
            if self.lookup(file, path) is None:
                self.bad("%s: no node at %s" % (file, "/".join(map(str, path))))
        for file, anims in ANIMATIONS.items():
            f = self.layout(file)
            have = {a["name"] for a in (f or {}).get("timeline", {}).get("animations", [])}
            for a in anims:
                if a not in have:
                    self.bad("%s: animation %s missing" % (file, a))
        for file, path in (("eating.csb", ["popup1"]), ("eating.csb", ["popup2"]),
                           ("main.csb", ["girl1", "body", "head", "headpng", "blink"]),
                           ("eating.csb", [56, "body", "blink"])):
            n = self.lookup(file, path)
            if n is not None and n.get("opacity", 255) != 0:
                self.bad("%s: %s must start fully transparent" % (file, "/".join(map(str, path))))

    def check_sounds(self):
        mixer = Mixer.open()
        lame = None if mixer else shutil.which("lame")
        for p in self.files(".mp3"):
            with open(p, "rb") as f:
                head = f.read(4)
            if not (head[:3] == b"ID3" or (len(head) > 1 and head[0] == 0xFF and head[1] & 0xE0 == 0xE0)):
                self.bad("%s: not an MP3 stream" % self.rel(p))
                continue
            if mixer:
                if mixer.effect_bytes(p) < 2000 or not mixer.music_loads(p):
                    self.bad("%s: SDL2_mixer does not decode it" % self.rel(p))
            elif lame:
                with tempfile.NamedTemporaryFile(suffix=".wav") as w:
                    r = subprocess.run([lame, "--quiet", "--decode", p, w.name], capture_output=True)
                    if r.returncode != 0 or os.path.getsize(w.name) < 1000:
                        self.bad("%s: does not decode" % self.rel(p))

    def check_size(self):
        total = sum(os.path.getsize(os.path.join(dp, n)) for d in SEARCH + (LANGUAGES,)
                    for dp, _, ns in os.walk(os.path.join(self.root, d)) for n in ns)
        if total > SIZE_LIMIT:
            self.bad("assets take %.1f MB, more than %.0f MB" % (total / 2 ** 20, SIZE_LIMIT / 2 ** 20))


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    try:
        import PIL  # noqa: F401
    except ImportError:
        print("validate: skipped, Pillow missing")
        return 77
    a = Assets(os.path.normpath(root))
    a.check_images()
    a.check_plists()
    a.check_layouts()
    a.check_contract()
    a.check_sounds()
    a.check_size()
    for p in a.problems:
        print("validate: " + p)
    print("validate: %s" % ("%d problems" % len(a.problems) if a.problems else "all assets valid"))
    return 1 if a.problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
