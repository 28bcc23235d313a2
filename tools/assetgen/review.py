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


class Previewer:
    def __init__(self, root):
        self.root = root
        self.cache = {}

    def image(self, name):
        if name not in self.cache:
            p = find(self.root, name)
            self.cache[name] = cairo.ImageSurface.create_from_png(p) if p else None
        return self.cache[name]

    def load(self, name):
        with open(find(self.root, name)) as f:
            return json.load(f)["root"]

    def draw(self, c, n, parent_opacity=1.0):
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


def preview(root, layout, dst, show_hidden=("popup1",)):
    p = Previewer(root)
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, 960, 640)
    c = cairo.Context(surf)
    c.set_source_rgb(0, 0, 0)
    c.paint()
    c.translate(0, 640)
    c.scale(1, -1)
    tree = p.load(layout)
    for n in tree.get("children", []):
        if n.get("name") == "title":     # the menu shows its title once it has come in
            n = dict(n, opacity=255, scale=[1, 1])
    tree["children"] = [dict(n, opacity=255, scale=[1, 1]) if n.get("name") == "title" else n
                        for n in tree.get("children", [])]
    p.draw(c, tree)
    # Buttons the screens add in code, so the preview shows the screen as the child sees it.
    overlay = {"main.csb": [("mainMenu/play-button.png", 355, 222, 0.8), ("mainMenu/play.png", 355, 222, 0.7),
                            ("mainMenu/morefun.png", 240, 100, 1), ("btn-sounfOn.png", 70, 570, 1)],
               "eating.csb": [("btn-home.png", 80, 580, 1), ("btn-next.png", 880, 580, 1),
                              ("btn-sounfOn.png", 160, 580, 1), ("coins/basket/basket.png", 480, 560, 0.6)]}
    for name, x, y, k in overlay.get(layout, []):
        p.draw(c, {"type": "sprite", "image": name, "pos": [x, y], "scale": [k, k]})
    surf.write_to_png(dst)
