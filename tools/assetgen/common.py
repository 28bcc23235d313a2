"""Shared plumbing of the asset generator: the output tree, deterministic writers for PNG, JSON
layouts and XML property lists, the palette and the soft-outline drawing primitives.

Depends on pycairo (drawing) and Pillow (PNG encoding without timestamps or other varying chunks).
Every writer records the file it wrote, so the review sheet and the checks can list the output.
"""
import io
import json
import math
import os

import cairo
from PIL import Image

# One bright pool-party palette; every piece of art takes its colours from here.
PAL = {
    "water": (0.20, 0.78, 0.80),
    "water_dark": (0.10, 0.58, 0.68),
    "water_light": (0.62, 0.93, 0.92),
    "sky": (0.62, 0.87, 0.98),
    "sky_top": (0.40, 0.72, 0.95),
    "sun": (1.00, 0.84, 0.25),
    "sun_dark": (0.98, 0.66, 0.16),
    "coral": (1.00, 0.47, 0.44),
    "coral_dark": (0.86, 0.32, 0.33),
    "mint": (0.52, 0.89, 0.70),
    "mint_dark": (0.27, 0.70, 0.52),
    "lilac": (0.74, 0.62, 0.95),
    "lilac_dark": (0.55, 0.42, 0.82),
    "pink": (1.00, 0.70, 0.80),
    "sand": (0.99, 0.90, 0.70),
    "sand_dark": (0.90, 0.76, 0.52),
    "white": (1.0, 1.0, 1.0),
    "cream": (1.0, 0.98, 0.92),
    "outline": (0.25, 0.18, 0.30),
    "leaf": (0.30, 0.76, 0.45),
    "leaf_dark": (0.18, 0.56, 0.34),
    "trunk": (0.72, 0.50, 0.32),
    "brown": (0.55, 0.34, 0.20),
}

OUTLINE_W = 4.0


def mix(a, b, t):
    """Blends two colours; t = 0 gives a, 1 gives b."""
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def darker(c, f=0.78):
    return tuple(x * f for x in c)


def lighter(c, t=0.35):
    return mix(c, (1.0, 1.0, 1.0), t)


class Output:
    """The output tree. Paths are relative to the root, with forward slashes."""

    def __init__(self, root):
        self.root = root
        self.written = []   # (relative path, kind)

    def path(self, rel):
        full = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    def write_bytes(self, rel, data, kind="data"):
        with open(self.path(rel), "wb") as f:
            f.write(data)
        self.written.append((rel, kind))

    def write_png(self, rel, surface, quantize=False):
        self.write_bytes(rel, png_bytes(surface, quantize), "image")

    def write_image(self, rel, image):
        buf = io.BytesIO()
        image.save(buf, "PNG", optimize=True)
        self.write_bytes(rel, buf.getvalue(), "image")

    def write_json(self, rel, obj):
        text = json.dumps(round_floats(obj), sort_keys=True, indent=1, ensure_ascii=True) + "\n"
        self.write_bytes(rel, text.encode("utf-8"), "layout")

    def write_plist(self, rel, obj):
        self.write_bytes(rel, plist_bytes(obj), "plist")

    def write_text(self, rel, text):
        self.write_bytes(rel, text.encode("utf-8"), "text")


def round_floats(obj):
    """Fixed float formatting: at most two decimals, whole numbers written as integers."""
    if isinstance(obj, float):
        r = round(obj, 2)
        return int(r) if r == int(r) else r
    if isinstance(obj, dict):
        return {k: round_floats(v) for k, v in obj.items()}
    if isinstance(obj, (list, tuple)):
        return [round_floats(v) for v in obj]
    return obj


def surface_to_image(surface):
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    return Image.frombuffer("RGBA", (w, h), bytes(surface.get_data()), "raw", "BGRa",
                            surface.get_stride(), 1).copy()


def png_bytes(surface, quantize=False):
    """PNG without ancillary chunks, so the bytes depend only on the pixels."""
    im = surface_to_image(surface)
    if im.getextrema()[3] == (255, 255):
        im = im.convert("RGB")
    if quantize:
        # Octree keeps the alpha channel; 256 colours hold flat art with smooth edges.
        im = im.quantize(colors=256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
    buf = io.BytesIO()
    im.save(buf, "PNG", optimize=True)
    return buf.getvalue()


# ---- property lists -------------------------------------------------------------------------

def _plist_value(v, indent):
    pad = "\t" * indent
    if isinstance(v, bool):
        return pad + ("<true/>" if v else "<false/>")
    if isinstance(v, int):
        return pad + "<integer>%d</integer>" % v
    if isinstance(v, float):
        return pad + "<real>%s</real>" % fmt_real(v)
    if isinstance(v, str):
        return pad + "<string>%s</string>" % xml_escape(v)
    if isinstance(v, dict):
        if not v:
            return pad + "<dict/>"
        lines = [pad + "<dict>"]
        for k in sorted(v):
            lines.append(pad + "\t<key>%s</key>" % xml_escape(k))
            lines.append(_plist_value(v[k], indent + 1))
        lines.append(pad + "</dict>")
        return "\n".join(lines)
    if isinstance(v, (list, tuple)):
        lines = [pad + "<array>"] + [_plist_value(x, indent + 1) for x in v] + [pad + "</array>"]
        return "\n".join(lines)
    raise TypeError("plist value %r" % (v,))


def fmt_real(v):
    s = "%.4f" % v
    s = s.rstrip("0").rstrip(".")
    return s if s not in ("", "-0") else "0"


def xml_escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def plist_bytes(obj):
    head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n')
    return (head + _plist_value(obj, 0) + "\n</plist>\n").encode("utf-8")


# ---- drawing --------------------------------------------------------------------------------

def canvas(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    c = cairo.Context(s)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, c


def rrect(c, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    c.close_path()


def polyline(c, pts, close=False):
    """Straight segments through the points, closed back to the first on request."""
    c.move_to(*pts[0])
    for p in pts[1:]:
        c.line_to(*p)
    if close:
        c.close_path()


def paste(c, surf, cx, cy, scale=1.0, rot=0.0):
    """Paints an image with its centre at (cx, cy), scaled and turned (radians) about that centre."""
    c.save()
    c.translate(cx, cy)
    if rot:
        c.rotate(rot)
    c.scale(scale, scale)
    c.set_source_surface(surf, -surf.get_width() / 2, -surf.get_height() / 2)
    c.paint()
    c.restore()


def ellipse(c, cx, cy, rx, ry):
    c.save()
    c.translate(cx, cy)
    c.scale(max(rx, 0.01), max(ry, 0.01))
    c.new_sub_path()
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()


def blob(c, pts, closed=True):
    """A smooth closed curve through the points (Catmull-Rom turned into Bezier segments)."""
    n = len(pts)
    c.move_to(*pts[0])
    rng = n if closed else n - 1
    for i in range(rng):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else p2
        c.curve_to(p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6,
                   p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6, p2[0], p2[1])
    if closed:
        c.close_path()


def fill_soft(c, color, outline=True, shade=True, bbox=None, width=OUTLINE_W, alpha=1.0):
    """Fills the current path with a gentle top-light gradient, then strokes a soft outline."""
    path = c.copy_path()
    x0, y0, x1, y1 = bbox or c.fill_extents()
    if shade:
        g = cairo.LinearGradient(0, y0, 0, y1)
        g.add_color_stop_rgba(0, *lighter(color, 0.22), alpha)
        g.add_color_stop_rgba(0.55, *color, alpha)
        g.add_color_stop_rgba(1, *darker(color, 0.88), alpha)
        c.set_source(g)
    else:
        c.set_source_rgba(*color, alpha)
    c.fill()
    if outline:
        c.new_path()
        c.append_path(path)
        c.set_source_rgba(*mix(darker(color, 0.55), PAL["outline"], 0.45), 0.9 * alpha)
        c.set_line_width(width)
        c.stroke()
    c.new_path()


def rounded(c, x, y, w, h, r, color, **fill):
    """A rounded rectangle on a path of its own, filled soft (`fill` goes to fill_soft)."""
    c.new_path()
    rrect(c, x, y, w, h, r)
    fill_soft(c, color, **fill)


def panel(c, x, y, w, h, r, color, shadow=None, inset=None, **fill):
    """A rounded board of the interface: first a soft drop shadow if `shadow` gives its
    (x, y, w, h, alpha), then the board filled soft (`fill` goes to fill_soft), then a tinted
    window inside it if `inset` gives its (x, y, w, h, radius, colour, alpha)."""
    if shadow:
        sx, sy, sw, sh, a = shadow
        c.new_path()
        rrect(c, sx, sy, sw, sh, r)
        c.set_source_rgba(0.1, 0.1, 0.2, a)
        c.fill()
    rounded(c, x, y, w, h, r, color, **fill)
    if inset:
        ix, iy, iw, ih, ir, tint, a = inset
        c.new_path()
        rrect(c, ix, iy, iw, ih, ir)
        c.set_source_rgba(*tint, a)
        c.fill()


def shape(c, builder, color, **kw):
    c.new_path()
    builder()
    fill_soft(c, color, **kw)


def highlight(c, cx, cy, rx, ry, a=0.45):
    ellipse(c, cx, cy, rx, ry)
    c.set_source_rgba(1, 1, 1, a)
    c.fill()


def text(c, s, cx, cy, size, color, outline=None, bold=True, ow=6.0):
    """Centred text in the rounded font, with an optional thick outline behind it. A text wider
    than its image has room for around cx (a longer translation) is drawn smaller to fit."""
    c.select_font_face("Comfortaa", cairo.FONT_SLANT_NORMAL,
                       cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    c.set_font_size(size)
    ext = c.text_extents(s)
    w = c.device_to_user_distance(c.get_target().get_width(), 0)[0]
    room = 2 * min(cx, w - cx) - 0.08 * w
    if ext.width + ow > room > 0:
        shrink = room / (ext.width + ow)
        size, ow = size * shrink, ow * shrink
        c.set_font_size(size)
        ext = c.text_extents(s)
    x = cx - ext.width / 2 - ext.x_bearing
    y = cy - ext.height / 2 - ext.y_bearing
    c.new_path()
    c.move_to(x, y)
    c.text_path(s)
    path = c.copy_path()
    if outline:
        c.set_source_rgb(*outline)
        c.set_line_width(ow)
        c.stroke()
        c.append_path(path)
    c.set_source_rgb(*color)
    c.fill()
    c.new_path()


def shadow(c, cx, cy, rx, ry, a=0.18):
    ellipse(c, cx, cy, rx, ry)
    c.set_source_rgba(0.1, 0.15, 0.25, a)
    c.fill()
