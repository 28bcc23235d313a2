"""The assets of the make-up activity and the item grid: its layout, the item images and sounds.
Written by assetgen.generate after the shared art; `art` is the girls' sprite names
(characters.write_art); its spoken lines are in the table of lines (lines.py).

Depends on common, layouts, ui, backdrop (the pool-side painting, sea layers, butterflies),
characters (the girls' rig and sprites), tags and sounds. Writes the make-up girls' own files
(girl14.csb, girl24.csb) besides "makeup.csb".

The make-up girls' tree (girl14.csb, girl24.csb, and the contestants inside makeup.csb) puts its
"body" node at the eye line, so that each pupil node ("eyes", and the lens placeholder "placed2")
sits at the body's origin: the finger-follow measures from the point the pupil node's own
transform gives its position, which is then the real eye centre. Every item image is drawn on a
canvas centred on that same point, so an applied item sits exactly on the face.

Sections: the girls' tree; face items (cheeks, eye make-up, lenses, lips) and their thumbnails;
buttons and the grid panel; contest art (judges' desk, cards, podium); backgrounds; the layout;
sounds; write.
"""
import math

import cairo

import backdrop
import characters as CH
import layouts as L
import sounds
import tags
import ui
from common import (PAL, canvas, ellipse, blob, fill_soft, highlight, darker, lighter, text, polyline, panel,
                    rounded)

TAG = tags.first("makeup.csb")
FOLDER = "sceneMakeup/"
CATEGORIES = ["0-chikShad/", "1-eyes/", "2-lens/", "3-lips/", "4-chikShad/", "5-eyes/", "6-lens/", "7-lips/"]
EYE_LINE = CH.HEAD_C[1] + CH.EYE_Y      # rig height of the eye centres: the body's origin
HEAD_AT = CH.HEAD_C[1] - EYE_LINE       # head centre relative to the body origin
CHEEK_AT = (56, -30 - CH.EYE_Y)
LIPS_AT = (0, CH.MOUTH_Y - CH.EYE_Y)

# ---- the girls' tree ------------------------------------------------------------------------


def _placed(slot, contestant):
    """An empty placeholder: hidden on the girls, fully transparent on the contestants."""
    if contestant:
        return L.sprite(None, "placed%d" % slot, opacity=0)
    return L.sprite(None, "placed%d" % slot, visible=False)


def body_tree(art, contestant, node_tags=None, base=None):
    """"body" at the eye line: torso, head, cheeks, pupils, lens, mouth, lips, lids, eye make-up."""
    def at(p):
        return (p[0], p[1] - EYE_LINE)
    # Its size is the travel the game holds the pupils within (the same rig as every girl's).
    eyes = L.node("eyes", tag=None if contestant else node_tags[1],
                  size=(2 * CH.PUPIL_TRAVEL, 2 * CH.PUPIL_TRAVEL), children=[
        L.sprite(art["pupil"], "pupilL", pos=(-CH.EYE_DX, 0)),
        L.sprite(art["pupil"], "pupilR", pos=(CH.EYE_DX, 0)),
    ])
    return L.node("body", tag=None if contestant else node_tags[0], pos=(0, 0),
                  actionTag=None if contestant else base + 1, children=[
        L.sprite(art["torso"], "torso", pos=at(CH.TORSO_C)),
        L.sprite(art["hairback"], "hairback", pos=(0, HEAD_AT)),
        L.sprite(art["face"], "face", pos=(0, HEAD_AT)),
        _placed(0, contestant),
        eyes,
        _placed(2, contestant),
        L.sprite(art["mouth_smile"], "mouth", pos=(0, HEAD_AT + CH.MOUTH_Y),
                 actionTag=None if contestant else base + 5),
        _placed(3, contestant),
        L.sprite(art["blink"], "blink", pos=(0, HEAD_AT), opacity=0),
        _placed(1, contestant),
        L.sprite(art["fringe"], "fringe", pos=(0, HEAD_AT)),
    ])


def girl_tree(gid, art, node_tags, base):
    """The root of girl14.csb / girl24.csb: a wrapper whose origin is between the feet."""
    body = body_tree(art, False, node_tags, base)
    body["pos"] = [0.0, float(EYE_LINE)]
    return body


# ---- face items ----------------------------------------------------------------------------

def face_canvas(w, h):
    """A canvas centred on the eye centre, y up, in body units."""
    s, c = canvas(w, h)
    c.translate(w / 2, h / 2)
    c.scale(1, -1)
    return s, c


def thumb_canvas(size=88):
    s, c = canvas(size, size)
    panel(c, 4, 3, size - 8, size - 10, 18, PAL["white"], shadow=(5, 7, size - 10, size - 10, 0.16), shade=False,
          width=3)
    c.translate(size / 2, size / 2 - 2)
    return s, c


def _star_path(c, cx, cy, r, inner=0.45, points=5, rot=-math.pi / 2):
    c.new_path()
    pts = []
    for i in range(points * 2):
        a = rot + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    polyline(c, pts, close=True)


def _heart_path(c, cx, cy, r, up=True):
    k = 1 if up else -1
    c.new_path()
    c.move_to(cx, cy - k * r)
    c.curve_to(cx - 1.4 * r, cy - k * 0.1 * r, cx - 0.9 * r, cy + k * 1.05 * r, cx, cy + k * 0.45 * r)
    c.curve_to(cx + 0.9 * r, cy + k * 1.05 * r, cx + 1.4 * r, cy - k * 0.1 * r, cx, cy - k * r)
    c.close_path()


def _glitter(c, cx, cy, rx, ry, n, col, seed):
    for i in range(n):
        a = (seed * 7 + i * 137.5) * math.pi / 180
        d = ((i * 53 + seed * 11) % 100) / 100.0
        x, y = cx + math.cos(a) * rx * d, cy + math.sin(a) * ry * d
        _star_path(c, x, y, 3.2, 0.4, 4)
        c.set_source_rgba(*col, 0.95)
        c.fill()


# Six cheek shades per girl: (colour, motif).
CHEEKS = [
    [((1.0, 0.50, 0.62), "round"), ((1.0, 0.62, 0.42), "round"), ((0.95, 0.36, 0.40), "glitter"),
     ((0.98, 0.40, 0.62), "heart"), ((0.72, 0.52, 0.96), "star"), ((1.0, 0.72, 0.30), "dots")],
    [((1.0, 0.58, 0.70), "heart"), ((1.0, 0.50, 0.38), "round"), ((0.80, 0.45, 0.95), "glitter"),
     ((1.0, 0.42, 0.55), "star"), ((1.0, 0.70, 0.55), "round"), ((0.95, 0.35, 0.45), "dots")],
]


def _cheek_mark(c, cx, cy, col, motif, k=1.0):
    if motif == "heart":
        _heart_path(c, cx, cy, 17 * k, up=False)
        c.set_source_rgba(*col, 0.8)
        c.fill()
        return
    if motif == "star":
        _star_path(c, cx, cy, 20 * k, 0.5, 5, math.pi / 2)
        c.set_source_rgba(*col, 0.8)
        c.fill()
        return
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, 22 * k)
    g.add_color_stop_rgba(0, *col, 0.95)
    g.add_color_stop_rgba(0.7, *col, 0.75)
    g.add_color_stop_rgba(1, *col, 0)
    c.save()
    c.translate(cx, cy)
    c.scale(1.0, 0.7)
    c.translate(-cx, -cy)
    ellipse(c, cx, cy, 22 * k, 22 * k)
    c.set_source(g)
    c.fill()
    c.restore()
    if motif == "glitter":
        _glitter(c, cx, cy, 14 * k, 9 * k, 6, (1, 1, 0.85), int(cx))
    elif motif == "dots":
        for dx, dy in ((-6, 3), (5, 4), (0, -4), (8, -3), (-8, -4)):
            ellipse(c, cx + dx * k, cy + dy * k, 2.2 * k, 2.2 * k)
            c.set_source_rgba(*darker(col, 0.75), 0.9)
            c.fill()


def cheeks_full(col, motif):
    s, c = face_canvas(200, 90)
    for sx in (-1, 1):
        _cheek_mark(c, sx * CHEEK_AT[0], CHEEK_AT[1], col, motif)
    return s


def cheeks_thumb(col, motif):
    s, c = thumb_canvas()
    c.new_path()
    ellipse(c, 0, 0, 34, 34)                 # a round compact
    fill_soft(c, PAL["lilac"], width=3)
    c.new_path()
    ellipse(c, 0, 0, 26, 26)
    fill_soft(c, lighter(col, 0.35), width=2.5)
    c.save()
    c.scale(1, -1)
    _cheek_mark(c, 0, 0, col, motif, 1.25)
    c.restore()
    highlight(c, -10, -12, 8, 4, 0.6)
    return s


# Six eye looks per girl: (lid colour, style).
EYE_LOOKS = [
    [((0.35, 0.62, 0.98), "liner"), ((0.66, 0.40, 0.92), "wing"), ((0.30, 0.78, 0.52), "lashes"),
     ((0.98, 0.76, 0.25), "glitter"), ((1.0, 0.48, 0.70), "wing"), (None, "rainbow")],
    [((0.25, 0.78, 0.80), "lashes"), ((1.0, 0.55, 0.35), "liner"), ((0.55, 0.35, 0.85), "glitter"),
     ((0.40, 0.70, 1.00), "wing"), ((0.95, 0.40, 0.55), "lashes"), (None, "rainbow")],
]
RAINBOW = [(1.0, 0.40, 0.45), (1.0, 0.70, 0.30), (0.98, 0.90, 0.35), (0.40, 0.85, 0.55), (0.40, 0.65, 1.0),
           (0.70, 0.50, 0.95)]


def _lid(c, sx, cx, col, style):
    """Eye shadow over one upper lid (outer corner at sx), liner, lashes."""
    ex, ey, rx, ry = cx, 0, 26, 29
    c.save()
    c.new_path()                              # a crescent over the upper lid, up to the brow
    steps = 24
    outer = [math.pi * i / steps for i in range(steps + 1)]
    polyline(c, [(ex + (rx + 8) * math.cos(a), ey + 2 + (ry + 13) * math.sin(a)) for a in outer]
             + [(ex + (rx + 1) * math.cos(a), ey + (ry + 1) * math.sin(a)) for a in reversed(outer)], close=True)
    c.clip()
    if style == "rainbow":
        for i, colr in enumerate(RAINBOW):
            c.new_path()
            c.rectangle(ex - 36 + i * 72 / 6.0, ey - 10, 72 / 6.0 + 0.5, 70)
            c.set_source_rgba(*colr, 0.95)
            c.fill()
    else:
        c.new_path()
        c.rectangle(ex - 40, ey - 10, 80, 70)
        g = cairo.LinearGradient(0, ey + 10, 0, ey + 44)
        g.add_color_stop_rgba(0, *col, 1.0)
        g.add_color_stop_rgba(1, *lighter(col, 0.45), 0.75)
        c.set_source(g)
        c.fill()
        if style == "glitter":
            _glitter(c, ex, ey + 30, 26, 8, 9, (1, 1, 1), int(cx))
    c.restore()
    c.set_source_rgb(*PAL["outline"])
    c.set_line_width(4.5)
    c.new_path()
    c.arc(ex, ey, rx + 1, math.radians(15), math.radians(165))   # liner along the upper lid
    c.stroke()
    if style == "wing":
        c.new_path()
        c.move_to(ex + sx * (rx - 2), ey + 10)
        c.line_to(ex + sx * (rx + 16), ey + 22)
        c.line_to(ex + sx * (rx + 2), ey + 18)
        c.close_path()
        c.fill()
    n = 5 if style == "lashes" else 3
    length = 13 if style == "lashes" else 8
    c.set_line_width(3)
    for i in range(n):
        a = math.radians(40 + 100 * i / (n - 1)) if sx < 0 else math.radians(140 - 100 * i / (n - 1))
        x0, y0 = ex + (rx + 1) * math.cos(a), ey + (ry + 1) * math.sin(a)
        c.move_to(x0, y0)
        c.line_to(x0 + length * math.cos(a), y0 + length * math.sin(a))
    c.stroke()


def eyes_full(col, style):
    s, c = face_canvas(200, 110)
    for sx in (-1, 1):
        _lid(c, sx, sx * CH.EYE_DX, col, style)
    return s


def _open_eye(c, iris, k=1.0):
    ellipse(c, 0, 0, 26 * k, 29 * k)
    c.set_source_rgb(1, 1, 1)
    c.fill_preserve()
    c.set_source_rgba(*PAL["outline"], 0.85)
    c.set_line_width(3)
    c.stroke()
    ellipse(c, 0, 0, 13.5 * k, 13.5 * k)
    c.set_source_rgb(*iris)
    c.fill()
    ellipse(c, 0, 0, 7 * k, 7 * k)
    c.set_source_rgb(0.1, 0.07, 0.12)
    c.fill()
    ellipse(c, -4 * k, 5 * k, 3.5 * k, 3.5 * k)
    c.set_source_rgb(1, 1, 1)
    c.fill()


def eyes_thumb(col, style):
    s, c = thumb_canvas()
    c.scale(1.05, -1.05)
    c.translate(0, -8)
    _open_eye(c, (0.42, 0.25, 0.14))
    _lid(c, 1, 0, col, style)
    return s


LENSES = [
    [((0.25, 0.55, 1.00), "plain"), ((0.25, 0.80, 0.45), "plain"), ((0.65, 0.40, 0.95), "ring"),
     ((0.95, 0.65, 0.20), "plain"), ((1.00, 0.45, 0.70), "heart"), ((0.20, 0.85, 0.85), "star")],
    [((0.55, 0.35, 0.90), "plain"), ((0.20, 0.70, 0.95), "ring"), ((0.35, 0.85, 0.40), "star"),
     ((1.00, 0.50, 0.60), "plain"), ((0.98, 0.80, 0.25), "heart"), ((0.35, 0.45, 0.95), "plain")],
]


def _iris(c, x, y, col, style, r=18.0):
    g = cairo.RadialGradient(x, y, 2, x, y, r)
    g.add_color_stop_rgb(0, *lighter(col, 0.5))
    g.add_color_stop_rgb(0.7, *col)
    g.add_color_stop_rgb(1, *darker(col, 0.7))
    ellipse(c, x, y, r, r)
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgba(*darker(col, 0.5), 0.9)
    c.set_line_width(2)
    c.stroke()
    if style == "ring":
        ellipse(c, x, y, r * 0.72, r * 0.72)
        c.set_source_rgba(1, 1, 1, 0.7)
        c.set_line_width(2.5)
        c.stroke()
    dark = (0.1, 0.07, 0.12)
    if style == "heart":
        _heart_path(c, x, y - 1, 8, up=False)
        c.set_source_rgb(*dark)
        c.fill()
    elif style == "star":
        _star_path(c, x, y, 9, 0.5, 5, math.pi / 2)
        c.set_source_rgb(*dark)
        c.fill()
    else:
        ellipse(c, x, y, 7.5, 7.5)
        c.set_source_rgb(*dark)
        c.fill()
    ellipse(c, x - 5, y + 6, 4, 4)
    c.set_source_rgb(1, 1, 1)
    c.fill()
    ellipse(c, x + 5, y - 5, 2, 2)
    c.fill()


def lens_full(col, style):
    s, c = face_canvas(120, 48)
    for sx in (-1, 1):
        _iris(c, sx * CH.EYE_DX, 0, col, style)
    return s


def lens_thumb(col, style):
    s, c = thumb_canvas()
    c.scale(1.2, -1.2)
    ellipse(c, 0, 0, 30, 30)
    c.set_source_rgb(1, 1, 1)
    c.fill_preserve()
    c.set_source_rgba(*PAL["outline"], 0.8)
    c.set_line_width(2.5)
    c.stroke()
    _iris(c, 0, 0, col, style, 22)
    return s


LIPS = [
    [((0.90, 0.15, 0.25), "plain"), ((1.00, 0.45, 0.65), "plain"), ((1.00, 0.45, 0.35), "gloss"),
     ((0.60, 0.25, 0.70), "plain"), ((1.00, 0.65, 0.55), "gloss"), ((0.80, 0.15, 0.45), "glitter")],
    [((1.00, 0.35, 0.55), "gloss"), ((0.85, 0.20, 0.20), "plain"), ((0.95, 0.55, 0.30), "plain"),
     ((0.75, 0.40, 0.95), "glitter"), ((1.00, 0.60, 0.75), "plain"), ((0.55, 0.15, 0.35), "gloss")],
]


def _lips_path(c, x, y, k=1.0):
    w, h = 26 * k, 12 * k
    c.new_path()
    c.move_to(x - w, y + 2 * k)
    c.curve_to(x - w * 0.6, y + h, x - w * 0.25, y + h * 1.05, x, y + h * 0.55)
    c.curve_to(x + w * 0.25, y + h * 1.05, x + w * 0.6, y + h, x + w, y + 2 * k)
    c.curve_to(x + w * 0.6, y - h * 1.25, x - w * 0.6, y - h * 1.25, x - w, y + 2 * k)
    c.close_path()


def _lips(c, x, y, col, style, k=1.0):
    _lips_path(c, x, y, k)
    fill_soft(c, col, width=2.5 * k)
    c.set_source_rgba(*darker(col, 0.6), 0.9)
    c.set_line_width(2.5 * k)
    c.move_to(x - 24 * k, y + 2 * k)
    c.curve_to(x - 10 * k, y - 3 * k, x + 10 * k, y - 3 * k, x + 24 * k, y + 2 * k)
    c.stroke()
    if style == "gloss":
        ellipse(c, x - 8 * k, y - 6 * k, 7 * k, 2.6 * k)
        c.set_source_rgba(1, 1, 1, 0.8)
        c.fill()
    elif style == "glitter":
        _glitter(c, x, y - 4 * k, 18 * k, 5 * k, 7, (1, 1, 0.9), int(x + 3))
    else:
        ellipse(c, x + 9 * k, y - 7 * k, 4 * k, 2 * k)
        c.set_source_rgba(1, 1, 1, 0.55)
        c.fill()


def lips_full(col, style):
    s, c = face_canvas(80, 120)
    _lips(c, LIPS_AT[0], LIPS_AT[1], col, style)
    return s


def lips_thumb(col, style):
    s, c = thumb_canvas()
    rounded(c, -13, 2, 26, 30, 5, PAL["sun"], width=2.5)  # lipstick tube: gold case, coloured bullet
    rounded(c, -10, -6, 20, 10, 3, (0.85, 0.86, 0.92), width=2)
    c.new_path()
    polyline(c, [(-9, -6), (-9, -26), (9, -34), (9, -6)], close=True)
    fill_soft(c, col, width=2.5)
    if style == "glitter":
        _glitter(c, 0, -18, 6, 9, 5, (1, 1, 0.9), 5)
    elif style == "gloss":
        highlight(c, -4, -18, 2.5, 7, 0.8)
    c.save()
    c.translate(24, 24)
    c.scale(0.5, -0.5)
    _lips(c, 0, 0, col, style)
    c.restore()
    return s


def item_sets():
    """{category folder: [(full image, thumbnail)] * 6}."""
    out = {}
    for girl in (0, 1):
        kinds = [(CHEEKS[girl], cheeks_full, cheeks_thumb), (EYE_LOOKS[girl], eyes_full, eyes_thumb),
                 (LENSES[girl], lens_full, lens_thumb), (LIPS[girl], lips_full, lips_thumb)]
        for slot, (looks, full, thumb) in enumerate(kinds):
            out[CATEGORIES[girl * 4 + slot]] = [(full(*look), thumb(*look)) for look in looks]
    return out


# ---- buttons and the grid panel -------------------------------------------------------------

def _icon_cheeks(c):
    c.new_path()
    ellipse(c, 0, 0, 30, 30)
    fill_soft(c, (1.0, 0.85, 0.72), width=3)
    for sx in (-1, 1):
        ellipse(c, sx * 15, 8, 8, 5)
        c.set_source_rgba(1.0, 0.40, 0.50, 0.9)
        c.fill()
        ellipse(c, sx * 10, -6, 3.5, 4.5)
        c.set_source_rgb(*PAL["outline"])
        c.fill()
    c.set_line_width(3)
    c.move_to(-9, 12)
    c.curve_to(-4, 18, 4, 18, 9, 12)
    c.stroke()


def _icon_eye(c, iris):
    c.save()
    c.scale(1, -1)
    _open_eye(c, iris, 0.95)
    c.set_source_rgb(*PAL["outline"])
    c.set_line_width(3)
    for i in range(4):
        a = math.radians(50 + 80 * i / 3)
        c.move_to(27 * math.cos(a), 29 * math.sin(a))
        c.line_to(38 * math.cos(a), 40 * math.sin(a))
    c.stroke()
    c.restore()


def _icon_lens(c):
    c.save()
    c.scale(1, -1)
    ellipse(c, 0, 0, 28, 28)
    c.set_source_rgb(1, 1, 1)
    c.fill_preserve()
    c.set_source_rgba(*PAL["outline"], 0.8)
    c.set_line_width(3)
    c.stroke()
    for i, col in enumerate(RAINBOW):      # a rainbow iris: "colour your eyes"
        c.move_to(0, 0)
        c.arc(0, 0, 19, i * math.pi / 3, (i + 1) * math.pi / 3)
        c.close_path()
        c.set_source_rgb(*col)
        c.fill()
    ellipse(c, 0, 0, 8, 8)
    c.set_source_rgb(0.1, 0.07, 0.12)
    c.fill()
    ellipse(c, -5, 6, 4, 4)
    c.set_source_rgb(1, 1, 1)
    c.fill()
    c.restore()


def _icon_lips(c):
    c.save()
    c.scale(1.35, -1.35)
    _lips(c, 0, 0, (0.92, 0.18, 0.30), "gloss")
    c.restore()


def category_button(slot, girl):
    col = PAL["coral"] if girl == 0 else PAL["mint_dark"]
    icon = [_icon_cheeks, lambda c: _icon_eye(c, (0.35, 0.62, 0.98)), _icon_lens, _icon_lips][slot]
    return ui.round_button(col, icon, 92)


def arrow_button(up):
    k = 1 if up else -1   # icons draw y down

    def icon(c):
        c.new_path()
        c.move_to(-22, k * 8)
        c.line_to(0, -k * 16)
        c.line_to(22, k * 8)
        c.close_path()
        fill_soft(c, PAL["white"], shade=False, width=3)
    return ui.round_button(PAL["lilac_dark"], icon, 64)


def grid_panel():
    s, c = canvas(124, 490)
    panel(c, 4, 4, 116, 476, 30, PAL["cream"], shadow=(6, 8, 112, 478, 0.16),
          inset=(12, 66, 100, 354, 20, PAL["pink"], 0.35), width=4)
    return s


def face_icon(gid, art_size=0.3):
    g = CH.GIRLS[gid]
    head = [CH.draw_hairback(g), CH.draw_face(g)]
    pupil = CH.draw_pupil(g)
    fringe = CH.draw_fringe(g)
    mouth = CH.draw_mouth(g, "smile")
    col = PAL["coral"] if gid == "girl1" else PAL["mint_dark"]

    def icon(c):
        c.save()
        c.scale(art_size, art_size)
        c.translate(0, 16)
        for surf in head:
            c.set_source_surface(surf, -CH.HEAD_W / 2, -CH.HEAD_H / 2)
            c.paint()
        for sx in (-1, 1):
            c.set_source_surface(pupil, sx * CH.EYE_DX - 18, -CH.EYE_Y - 18)
            c.paint()
        c.set_source_surface(mouth, -40, -CH.MOUTH_Y - 30)
        c.paint()
        c.set_source_surface(fringe, -CH.HEAD_W / 2, -CH.HEAD_H / 2)
        c.paint()
        c.restore()
    return ui.round_button(col, icon, 104)


def contest_button():
    def icon(c):
        c.new_path()                         # a trophy cup with a star
        c.move_to(-22, -26)
        c.line_to(22, -26)
        c.curve_to(22, 2, 12, 10, 0, 10)
        c.curve_to(-12, 10, -22, 2, -22, -26)
        c.close_path()
        fill_soft(c, PAL["sun"], width=3)
        for sx in (-1, 1):
            c.new_path()
            c.arc(sx * 24, -16, 9, 0, 2 * math.pi)
            c.set_source_rgb(*PAL["sun_dark"])
            c.set_line_width(5)
            c.stroke()
        rounded(c, -5, 8, 10, 12, 2, PAL["sun_dark"], width=2)
        rounded(c, -16, 18, 32, 9, 3, PAL["sun_dark"], width=2)
        _star_path(c, 0, -10, 10, 0.45)
        c.set_source_rgb(1, 1, 1)
        c.fill()
    return ui.round_button(PAL["lilac_dark"], icon, 112)


# ---- contest art ----------------------------------------------------------------------------

def judges_desk():
    """The judges' panel: a crab and a fish behind a star-spangled desk; the cards sit in front."""
    s, c = canvas(420, 200)
    # crab (left judge)
    red = (0.98, 0.42, 0.36)
    for sx in (-1, 1):
        c.new_path()
        c.move_to(110 + sx * 14, 70)
        c.line_to(110 + sx * 20, 38)
        c.set_source_rgb(*darker(red, 0.8))
        c.set_line_width(6)
        c.stroke()
        c.new_path()
        ellipse(c, 110 + sx * 20, 32, 11, 11)
        fill_soft(c, PAL["white"], width=3)
        ellipse(c, 110 + sx * 20, 34, 5, 5)
        c.set_source_rgb(*PAL["outline"])
        c.fill()
        c.new_path()
        ellipse(c, 110 + sx * 62, 78, 20, 16)
        fill_soft(c, red, width=3)
    c.new_path()
    ellipse(c, 110, 96, 56, 42)
    fill_soft(c, red)
    c.set_source_rgb(*PAL["outline"])
    c.set_line_width(3.5)
    c.move_to(96, 100)
    c.curve_to(103, 110, 117, 110, 124, 100)
    c.stroke()
    # fish (right judge)
    blue = (0.35, 0.70, 0.98)
    c.new_path()
    c.move_to(360, 90)
    c.line_to(400, 60)
    c.line_to(400, 120)
    c.close_path()
    fill_soft(c, darker(blue, 0.9), width=3)
    c.new_path()
    ellipse(c, 310, 92, 58, 44)
    fill_soft(c, blue)
    c.new_path()
    ellipse(c, 290, 80, 12, 12)
    fill_soft(c, PAL["white"], width=3)
    ellipse(c, 288, 82, 5.5, 5.5)
    c.set_source_rgb(*PAL["outline"])
    c.fill()
    c.set_line_width(3.5)
    c.move_to(276, 106)
    c.curve_to(282, 114, 294, 114, 300, 106)
    c.stroke()
    # the desk
    rounded(c, 10, 120, 400, 74, 18, PAL["lilac"], width=4)
    for i in range(7):
        _star_path(c, 40 + i * 56, 158, 11)
        c.set_source_rgba(*PAL["sun"], 0.95)
        c.fill()
    return s


def judge_card(label, col, kind):
    """A judge's card: "wait" (a question), "show" (the place, with a burst; a little larger, as it
    pops up), "keep" (with a medal)."""
    if kind == "show":
        s, c = canvas(136, 170)
        c.scale(136 / 120.0, 170 / 150.0)
    else:
        s, c = canvas(120, 150)
    rounded(c, 8, 8, 104, 134, 16, PAL["white"] if kind != "show" else col, width=4)
    if kind == "wait":
        _star_path(c, 60, 74, 34, 0.45)
        c.set_source_rgba(*PAL["lilac"], 0.45)
        c.fill()
        text(c, "?", 60, 76, 56, PAL["lilac_dark"])
        return s
    if kind == "show":
        c.save()
        c.translate(60, 72)
        for i in range(12):
            c.rotate(math.pi / 6)
            c.move_to(0, 0)
            c.line_to(-8, -70)
            c.line_to(8, -70)
            c.close_path()
            c.set_source_rgba(1, 1, 1, 0.35)
            c.fill()
        c.restore()
        text(c, label, 60, 72, 84, PAL["white"], outline=PAL["outline"], ow=10)
        text(c, label, 60, 72, 84, PAL["white"])
        for x, y in ((26, 28), (96, 34), (24, 122), (98, 118)):
            _star_path(c, x, y, 9)
            c.set_source_rgb(1, 1, 1)
            c.fill()
        return s
    c.new_path()                               # ribbon and medal
    polyline(c, [(40, 14), (60, 60), (80, 14), (68, 14), (60, 36), (52, 14)], close=True)
    fill_soft(c, PAL["coral"] if label == "1" else PAL["water"], width=3)
    c.new_path()
    ellipse(c, 60, 92, 40, 40)
    fill_soft(c, col, width=4)
    c.new_path()
    ellipse(c, 60, 92, 30, 30)
    c.set_source_rgba(1, 1, 1, 0.35)
    c.set_line_width(4)
    c.stroke()
    text(c, label, 60, 94, 50, PAL["white"], outline=darker(col, 0.6), ow=7)
    text(c, label, 60, 94, 50, PAL["white"])
    return s


GOLD = (0.98, 0.76, 0.18)
SILVER = (0.70, 0.74, 0.84)


def card_glow():
    s, c = canvas(180, 200)
    g = cairo.RadialGradient(90, 100, 10, 90, 100, 95)
    g.add_color_stop_rgba(0, 1, 0.95, 0.6, 0.8)
    g.add_color_stop_rgba(0.6, 1, 0.85, 0.3, 0.35)
    g.add_color_stop_rgba(1, 1, 0.85, 0.3, 0)
    c.set_source(g)
    c.paint()
    return s


def podium():
    """Two steps: "2" on the left (top 82 px up), "1" on the right (top 137 px up)."""
    s, c = canvas(320, 140)
    rounded(c, 4, 55, 160, 83, 10, SILVER, width=4)
    rounded(c, 156, 3, 160, 135, 10, GOLD, width=4)
    text(c, "2", 84, 100, 52, PAL["white"], outline=darker(SILVER, 0.6), ow=7)
    text(c, "2", 84, 100, 52, PAL["white"])
    text(c, "1", 236, 74, 64, PAL["white"], outline=darker(GOLD, 0.6), ow=8)
    text(c, "1", 236, 74, 64, PAL["white"])
    return s


# ---- backgrounds ----------------------------------------------------------------------------

def _poolside(c):
    backdrop.poolside(c, 260, ((110, 120, 0.7), (800, 90, 0.8)), 250, (-20, 260, 980, 380))


def bg_vanity():
    s, c = canvas(960, 640)
    _poolside(c)
    cx, cy, rx, ry = 430, 300, 172, 200           # the mirror behind the girl
    c.new_path()
    ellipse(c, cx, cy, rx + 26, ry + 26)
    fill_soft(c, PAL["pink"], width=5)
    c.new_path()
    ellipse(c, cx, cy, rx, ry)
    g = cairo.LinearGradient(cx - rx, cy - ry, cx + rx, cy + ry)
    g.add_color_stop_rgb(0, lighter(PAL["sky"], 0.5)[0], lighter(PAL["sky"], 0.5)[1], lighter(PAL["sky"], 0.5)[2])
    g.add_color_stop_rgb(1, *PAL["water_light"])
    c.set_source(g)
    c.fill()
    c.set_source_rgba(1, 1, 1, 0.5)
    for k in (0, 1):
        c.new_path()
        c.move_to(cx - 120 + k * 40, cy - 60 - k * 40)
        c.line_to(cx - 60 + k * 40, cy - 150 - k * 40)
        c.set_line_width(18 - k * 8)
        c.stroke()
    for i in range(14):                            # bulbs round the frame
        a = i * 2 * math.pi / 14
        c.new_path()
        ellipse(c, cx + (rx + 14) * math.cos(a), cy + (ry + 14) * math.sin(a), 9, 9)
        fill_soft(c, PAL["sun"], width=2.5)
    rounded(c, 160, 540, 540, 120, 20, PAL["lilac"], width=5)  # the vanity table
    for x, col in ((220, PAL["coral"]), (262, PAL["mint"]), (612, PAL["sun"]), (650, PAL["pink"])):
        rounded(c, x - 14, 500, 28, 44, 8, col, width=3)
        rounded(c, x - 7, 488, 14, 14, 3, PAL["white"], width=2)
    return s


def bg_stage():
    """The contest's back: the pool side alone, under the sea's moving layers."""
    s, c = canvas(960, 640)
    _poolside(c)
    return s


def stage_front():
    """The contest's stage over the sea's layers: the curtains, the spotlights and the bunting,
    on a clear canvas."""
    s, c = canvas(960, 640)
    for sx, x0 in ((1, 0), (-1, 960)):            # curtains at both sides
        c.new_path()
        blob(c, [(x0, 0), (x0 + sx * 150, 0), (x0 + sx * 120, 200), (x0 + sx * 80, 420), (x0 + sx * 110, 640),
                 (x0, 640)])
        fill_soft(c, PAL["coral_dark"], width=4)
        c.set_source_rgba(1, 1, 1, 0.18)
        c.set_line_width(6)
        for k in range(3):
            c.move_to(x0 + sx * (30 + 30 * k), 0)
            c.curve_to(x0 + sx * (20 + 28 * k), 200, x0 + sx * (10 + 24 * k), 420, x0 + sx * (20 + 30 * k), 640)
        c.stroke()
    c.new_path()                                   # spotlights on the stage floor
    for x in (230, 660):
        polyline(c, [(x - 30, 0), (x + 30, 0), (x + 170, 600), (x - 170, 600)], close=True)
    c.set_source_rgba(1, 1, 0.8, 0.22)
    c.fill()
    c.new_path()                                   # a bunting of stars over the stage
    c.move_to(120, 40)
    c.curve_to(380, 120, 580, 120, 840, 40)
    c.set_source_rgb(*PAL["outline"])
    c.set_line_width(3)
    c.stroke()
    for i in range(9):
        t = (i + 0.5) / 9
        x = 120 + 720 * t
        y = 40 + 4 * 70 * t * (1 - t) + 18
        _star_path(c, x, y, 16)
        fill_soft(c, [PAL["sun"], PAL["mint"], PAL["pink"]][i % 3], width=2.5)
    return s


# ---- the layout -----------------------------------------------------------------------------

GIRL_HOMES = [(430, -60), (430, -60)]
GIRL_SCALE = 1.3
CONTESTANT_SIZE = (190, 215)
CONTESTANT_SCALE = 0.5
CONTESTANT_HOME = (590, 130)
JUDGES_HOME = (420, 432)
# The podium's picture (320 x 140) lies inside the design area from x 0; its "2" step is centred
# at x 84, where the second-place contestant stands (the game's place for her, 95 px left of her
# centre, is x -11).
PODIUM_HOME = (160, 70)
GRID_AT = (760, 80)
CHANGE_AT = [(655, 210), (655, 330)]
CONTEST_AT = (655, 455)
BUTTON_YS = [470, 360, 250, 140]


def contestant(name, gid, art):
    body = body_tree(art[gid], True)
    body["pos"] = [CONTESTANT_SIZE[0] / 2.0, EYE_LINE * CONTESTANT_SCALE]
    body["scale"] = [CONTESTANT_SCALE, CONTESTANT_SCALE]
    return L.node(name, pos=CONTESTANT_HOME, size=CONTESTANT_SIZE, children=[body])


def makeup_file(art):
    b = TAG
    spots = [(40, 610, 0.4), (230, 520, 0.35), (560, 600, 0.4), (940, 470, 0.35), (730, 520, 0.35),
             (200, 330, 0.3), (20, 300, 0.3), (600, 30, 0.3), (940, 300, 0.3), (240, 610, 0.3),
             (720, 60, 0.3), (150, 20, 0.3)]
    lights = [L.sprite("ambient/sparkle.png", "light%d" % i, pos=p, scale=(0, 0), actionTag=b + 10 + i)
              for i, p in enumerate(((260, 500), (600, 500), (430, 540), (262, 130), (598, 130)))]
    sea, tracks, anims = backdrop.sea(b, 346, 358, 330, wave3={"y": 300, "opacity": 170})
    # The sea moves between the contest's back and its curtains; the vanity ("bg", faded out when
    # the contest begins) covers all three until then.
    kids = [L.sprite(FOLDER + "stage.png", "stage", pos=(480, 320))] + sea + [
        L.sprite(FOLDER + "curtains.png", "curtains", pos=(480, 320)),
        L.sprite(FOLDER + "bg.png", "bg", pos=(480, 320), children=[L.node("lights", children=lights)]),
        L.ref("sun.csb", "sun", pos=(170, 585), scale=(0.5, 0.5)),
        L.sprite(FOLDER + "podium.png", "judge1", pos=PODIUM_HOME),
        L.sprite(FOLDER + "judges.png", "judge0", pos=JUDGES_HOME, children=[
            L.sprite(FOLDER + "cardGlow.png", "c2", pos=(110, 70), opacity=0),
            L.sprite(FOLDER + "cardGlow.png", "c3", pos=(310, 70), opacity=0),
            L.sprite(FOLDER + "judgeWait.png", "c1", pos=(110, 64), scale=(0.95, 0.95)),
            L.sprite(FOLDER + "judgeWait.png", "c4", pos=(310, 64), scale=(0.95, 0.95)),
        ]),
        contestant("judge2", "girl1", art),
        contestant("judge3", "girl2", art),
        L.ref("girl24.csb", "girl2", pos=GIRL_HOMES[1], size=(300, 520), scale=(GIRL_SCALE, GIRL_SCALE)),
        L.ref("girl14.csb", "girl1", pos=GIRL_HOMES[0], size=(300, 520), scale=(GIRL_SCALE, GIRL_SCALE)),
        L.sprite(FOLDER + "btnChange0.png", "btnChange0", pos=CHANGE_AT[0]),
        L.sprite(FOLDER + "btnChange1.png", "btnChange1", pos=CHANGE_AT[1]),
        L.sprite(FOLDER + "btnChange2.png", "btnChange2", pos=CONTEST_AT, actionTag=b + 4),
    ]
    buttons = []
    for i in range(8):
        buttons.append(L.sprite(FOLDER + "btn%d.png" % i, "btn%d" % i, pos=(85, BUTTON_YS[i % 4]),
                                visible=i < 4))
    kids.append(L.node("grid_left", size=(170, 560), children=buttons))
    kids.append(L.node("grid", pos=GRID_AT, size=(124, 490), children=[
        L.sprite(FOLDER + "panel.png", "panel", pos=(59, 200)),
        L.sprite(FOLDER + "up.png", "up", pos=(59, 414)),
        L.sprite(FOLDER + "down.png", "down", pos=(59, -12)),
    ]))
    kids += backdrop.butterflies(b + 40, spots)
    # The contest button waits below the screen until both girls wear something: the "enter"
    # animation holds it there (the scene reveals it at its layout position).
    hold = [CONTEST_AT[0], -50 - 118]
    tracks.append(L.track(b + 4, "position", [(400, hold), (460, hold)]))
    for i in range(5):
        f = 401 + i * 6
        tracks.append(L.track(b + 10 + i, "scale", [(400, [0, 0]), (f, [0, 0]), (f + 16, [1.2, 1.2], "backOut"),
                                                    (f + 28, [0.8, 0.8], "sineInOut")]))
    anims.append(("enter", 400, 460))
    return L.layout_file(L.screen_root(kids, "makeup"), L.timeline(anims, tracks))


# ---- sounds ---------------------------------------------------------------------------------

# ---- write ----------------------------------------------------------------------------------

def write(out, art, with_sounds=True):
    del with_sounds                              # no effects of its own
    S = "scenes/" + FOLDER
    for folder, items in item_sets().items():
        for n, (full, thumb) in enumerate(items):
            out.write_png(S + folder + "%d.png" % n, full, quantize=True)
            out.write_png(S + folder + "small/%d.png" % n, thumb, quantize=True)
    for i in range(8):
        out.write_png(S + "btn%d.png" % i, category_button(i % 4, i // 4), quantize=True)
    out.write_png(S + "up.png", arrow_button(True), quantize=True)
    out.write_png(S + "down.png", arrow_button(False), quantize=True)
    out.write_png(S + "panel.png", grid_panel(), quantize=True)
    out.write_png(S + "btnChange0.png", face_icon("girl2"), quantize=True)
    out.write_png(S + "btnChange1.png", face_icon("girl1"), quantize=True)
    out.write_png(S + "btnChange2.png", contest_button(), quantize=True)
    out.write_png(S + "judges.png", judges_desk(), quantize=True)
    out.write_png(S + "judgeWait.png", judge_card("?", PAL["lilac"], "wait"), quantize=True)
    out.write_png(S + "judge0.png", judge_card("1", GOLD, "show"), quantize=True)
    out.write_png(S + "judge1.png", judge_card("2", SILVER, "show"), quantize=True)
    out.write_png(S + "judge2.png", judge_card("1", GOLD, "keep"), quantize=True)
    out.write_png(S + "judge3.png", judge_card("2", SILVER, "keep"), quantize=True)
    out.write_png(S + "cardGlow.png", card_glow(), quantize=True)
    out.write_png(S + "podium.png", podium(), quantize=True)
    out.write_png(S + "bg.png", bg_vanity(), quantize=True)
    out.write_png(S + "stage.png", bg_stage(), quantize=True)
    out.write_png(S + "curtains.png", stage_front(), quantize=True)
    for fname, gid, node_tags in (("girl14.csb", "girl1", (212, 49)), ("girl24.csb", "girl2", (213, 94))):
        base = tags.first(fname)
        root = girl_tree(gid, art[gid], node_tags, base)
        out.write_json("Armatures/" + fname, CH.girl_file("makeup", root, base, art[gid]))
    out.write_json("Armatures/makeup.csb", makeup_file(art))
