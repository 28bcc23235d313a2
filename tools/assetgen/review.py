"""Review output: a labelled contact sheet of every image, and a still preview of a layout file
(sprites composed by the layout's node tree at rest; timelines, particles and text ignored).

Depends on pycairo and Pillow. Reads the assets tree through the four search folders.
"""
import json
import math
import os

import cairo
from PIL import Image, ImageDraw, ImageFont

SEARCH = ("Armatures", "misc", "scenes", "sounds")


def find(root, name):
    for d in SEARCH:
        p = os.path.join(root, d, name)
        if os.path.exists(p):
            return p
    return None


def contact_sheet(root, written, dst, cell=170, cols=10):
    images = sorted(p for p, kind in written if kind == "image")
    rows = (len(images) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * cell, rows * (cell + 28)), (236, 240, 244))
    draw = ImageDraw.Draw(sheet)
    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11)
    except OSError:
        font = ImageFont.load_default()
    for i, rel in enumerate(images):
        x, y = (i % cols) * cell, (i // cols) * (cell + 28)
        for k in range(0, cell - 8, 16):          # checkerboard shows transparency
            for j in range(0, cell - 8, 16):
                if (k // 16 + j // 16) % 2:
                    draw.rectangle([x + 4 + k, y + 4 + j, x + 4 + k + 15, y + 4 + j + 15], fill=(215, 220, 226))
        im = Image.open(os.path.join(root, rel)).convert("RGBA")
        w, h = im.size
        k = min((cell - 12) / w, (cell - 12) / h, 1.0)
        th = im.resize((max(1, int(w * k)), max(1, int(h * k))), Image.LANCZOS)
        sheet.paste(th, (x + (cell - th.width) // 2, y + (cell - th.height) // 2), th)
        label = rel.split("/", 1)[1]
        draw.text((x + 4, y + cell + 2), label[-28:], fill=(40, 40, 60), font=font)
        draw.text((x + 4, y + cell + 14), "%dx%d" % (w, h), fill=(110, 110, 130), font=font)
    sheet.save(dst, "PNG")


EASE = {
    "linear": lambda t: t, "step": lambda t: 0.0,
    "sineIn": lambda t: 1 - math.cos(t * math.pi / 2), "sineOut": lambda t: math.sin(t * math.pi / 2),
    "sineInOut": lambda t: -(math.cos(math.pi * t) - 1) / 2,
    "cubicIn": lambda t: t ** 3, "cubicOut": lambda t: 1 - (1 - t) ** 3,
    "cubicInOut": lambda t: 4 * t ** 3 if t < 0.5 else 1 - (-2 * t + 2) ** 3 / 2,
    "backOut": lambda t: 1 + 2.70158 * (t - 1) ** 3 + 1.70158 * (t - 1) ** 2,
}
MEMBER = {"position": "pos", "scale": "scale", "rotation": "rot", "opacity": "opacity",
          "color": "color", "visible": "visible", "image": "image"}


def track_value(t, frame):
    keys = t["keys"]
    if frame <= keys[0]["frame"]:
        return keys[0]["value"]
    for a, b in zip(keys, keys[1:]):
        if a["frame"] <= frame < b["frame"]:
            if t["property"] in ("visible", "image"):
                return a["value"]
            e = EASE.get(a.get("ease", "linear"), EASE["linear"])((frame - a["frame"]) / (b["frame"] - a["frame"]))
            va, vb = a["value"], b["value"]
            if isinstance(va, list):
                return [x + (y - x) * e for x, y in zip(va, vb)]
            return va + (vb - va) * e
    return keys[-1]["value"]


class Previewer:
    def __init__(self, root):
        self.root = root
        self.cache = {}
        self.poses = {}     # action tag -> {member: value}, from the timelines being previewed
        self.shown = set()  # node names drawn opaque (nodes the screens fade in)

    def pose(self, layout, frame):
        """Applies every track of a layout file's timeline at the frame (tracks keyed in range)."""
        tl = json.load(open(find(self.root, layout))).get("timeline", {})
        rng = [(a["start"], a["end"]) for a in tl.get("animations", []) if a["start"] <= frame <= a["end"]]
        for t in tl.get("tracks", []):
            if rng and not any(s <= k["frame"] <= e for k in t["keys"] for s, e in rng):
                continue
            self.poses.setdefault(t["actionTag"], {})[MEMBER[t["property"]]] = track_value(t, frame)

    def image(self, name):
        if name not in self.cache:
            p = find(self.root, name)
            self.cache[name] = cairo.ImageSurface.create_from_png(p) if p else None
        return self.cache[name]

    def load(self, name):
        with open(find(self.root, name)) as f:
            return json.load(f)["root"]

    def draw(self, c, n, parent_opacity=1.0):
        if n.get("actionTag") in self.poses:
            n = dict(n, **self.poses[n["actionTag"]])
        if n.get("name") in self.shown:
            n = dict(n, opacity=255)
        if not n.get("visible", True):
            return
        kind = n["type"]
        img = self.image(n["image"]) if kind == "sprite" and "image" in n else None
        default_anchor = [0, 0] if kind in ("node", "layout") else [0.5, 0.5]
        ax, ay = n.get("anchor", default_anchor)
        w, h = n.get("size", [img.get_width(), img.get_height()] if img else [0, 0])
        sx, sy = n.get("scale", [1, 1])
        opacity = parent_opacity * n.get("opacity", 255) / 255.0
        c.save()
        c.translate(*n.get("pos", [0, 0]))
        c.rotate(-math.radians(n.get("rot", 0)))
        c.scale(sx, sy)
        c.translate(-ax * w, -ay * h)
        kids = list(n.get("children", []))
        if kind == "layout":
            kids = [self.load(n["file"])]
        order = sorted(range(len(kids)), key=lambda i: (kids[i].get("z", 0), i))
        for i in order:
            if kids[i].get("z", 0) < 0:
                self.draw(c, kids[i], opacity)
        if img is not None and opacity > 0:
            c.save()
            fx, fy = n.get("flip", [False, False])
            c.translate(w if fx else 0, 0 if fy else h)
            c.scale(-1 if fx else 1, 1 if fy else -1)
            c.set_source_surface(img, 0, 0)
            c.paint_with_alpha(opacity)
            c.restore()
        for i in order:
            if kids[i].get("z", 0) >= 0:
                self.draw(c, kids[i], opacity)
        c.restore()


# Preview renders: file name, layout, timelines applied at a frame (the screens' look once settled).
PREVIEWS = [
    ("preview-main.png", "main.csb", [("main.csb", 490), ("girl1.csb", 45), ("girl2.csb", 135)]),
    ("preview-eating.png", "eating.csb", [("girl11.csb", 208)]),
    ("preview-eating-popup.png", "eating.csb", [("show", "popup1")]),
    ("preview-splash.png", "splashLandQuillbrook.csb", [("splashLandQuillbrook.csb", 60)]),
    ("preview-levelUp.png", "levelUp.csb", [("levelUp.csb", 60)]),
    ("preview-exitMenu.png", "exitMenu.csb", [("exitMenu.csb", 24)]),
    ("preview-exitMenuLand.png", "exitMenuLand.csb", [("exitMenuLand.csb", 24)]),
    ("preview-mainAd-policy.png", "mainAd.csb", [("mainAd.csb", 84)]),
    ("preview-mainAd-ad.png", "mainAd.csb", [("mainAd.csb", 20)]),
    ("preview-selection.png", "selection.csb", []),
]


def preview(root, layout, dst, poses=()):
    """poses: (layout file, frame) pairs whose timelines are applied before drawing."""
    p = Previewer(root)
    for f, frame in poses:
        if f == "show":
            p.shown.add(frame)
        else:
            p.pose(f, frame)
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, 960, 640)
    c = cairo.Context(surf)
    c.set_source_rgb(0, 0, 0)
    c.paint()
    c.translate(0, 640)
    c.scale(1, -1)
    tree = p.load(layout)
    p.draw(c, tree)
    # Buttons the screens add in code, so the preview shows the screen as the child sees it.
    overlay = {"main.csb": [("mainMenu/play-button.png", 355, 222, 0.8), ("mainMenu/play.png", 355, 222, 0.7),
                            ("mainMenu/morefun.png", 240, 100, 1), ("btn-sounfOn.png", 70, 570, 1)],
               "eating.csb": [("btn-home.png", 80, 580, 1), ("btn-next.png", 880, 580, 1),
                              ("btn-sounfOn.png", 160, 580, 1), ("coins/basket/basket.png", 480, 560, 0.6)],
               "selection.csb": [("sceneSelection/btns/%d.png" % i, x, y, 1) for i, (x, y) in enumerate(
                   ((189, 499), (651, 499), (1120, 498), (1478, 499), (419, 278), (851, 279), (1320, 278)))]
               + [("tick.png", 189, 499, 1), ("btn-home.png", 80, 60, 1), ("btn-next.png", 880, 60, 1),
                  ("btn-sounfOn.png", 160, 60, 1)]}
    for name, x, y, k in overlay.get(layout, []):
        p.draw(c, {"type": "sprite", "image": name, "pos": [x, y], "scale": [k, k]})
    surf.write_to_png(dst)
