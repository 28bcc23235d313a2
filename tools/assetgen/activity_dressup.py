"""The assets of the dress-up activity: its layout, the item images and sounds.
Written by assetgen.generate after the shared art; `art` is the girls' sprite names
(characters.write_art); its spoken lines are in the table of lines (lines.py).

Depends on common (drawing, writers), layouts, ui, backdrop (the pool-side painting, sea layers,
butterflies), tags, sounds and characters (the girls' rig). Every item is drawn in the first
girl's rig space (y up, origin between her feet) on one canvas per category whose centre is a
fixed rig point (SLOTS); the layout places each category's placeholder "placed" + c at the girl's
position plus her scale times that point, with her scale, so any item of the category sits
exactly on her.

Sections, in order: the rig canvas; the five item families (dresses, necklaces, bracelets,
glasses, caps); thumbnails, category buttons and the grid panel; the background; the layout
"dressup.csb"; write.
"""
import math

import backdrop
import characters as CH
import layouts as L
import sounds
import tags
import ui
from common import (PAL, canvas, rrect, ellipse, blob, fill_soft, highlight, darker, lighter,
                    surface_to_image, panel, rounded, polyline)

TAG = tags.first("dressup.csb")
FOLDER = "sceneDressup/"        # under scenes/, a search path
CATEGORIES = ["0-dress/", "1-neclace/", "2-breslate/", "3-glasses/", "4-cap/"]
# Per category: canvas (w, h) and the rig point at its centre.
SLOTS = [((300, 232), (0, 106)), ((150, 110), (0, 152)), ((220, 80), (0, 104)),
         ((230, 110), (0, 294)), ((380, 220), (0, 412))]
GIRL1_POS, GIRL1_SCALE = (470, 36), 1.05
GIRL2_POS, GIRL2_SCALE = (790, 56), 0.86
GRID_POS = (122, 92)            # bottom-left of the grid panel, in the set
GRID_SIZE = (118, 440)
CELLS = [(59, 313), (59, 201), (59, 89)]
BUTTONS_X, BUTTONS_Y = 58, [505, 400, 295, 190, 85]


def rig_canvas(cat):
    (w, h), (cx, cy) = SLOTS[cat]
    s, c = canvas(w, h)
    c.translate(w / 2, h / 2)
    c.scale(1, -1)
    c.translate(-cx, -cy)
    return s, c


def _star_path(c, cx, cy, r, k=0.45, n=5, rot=0.0):
    c.new_path()
    pts = []
    for i in range(2 * n):
        a = math.pi / 2 + rot + i * math.pi / n
        rr = r if i % 2 == 0 else r * k
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    polyline(c, pts, close=True)


def _heart_path(c, cx, cy, r):
    """A heart with its point down (rig space, y up)."""
    c.new_path()
    c.move_to(cx, cy - r)
    c.curve_to(cx - r * 1.4, cy - r * 0.1, cx - r * 0.9, cy + r * 1.0, cx, cy + r * 0.45)
    c.curve_to(cx + r * 0.9, cy + r * 1.0, cx + r * 1.4, cy - r * 0.1, cx, cy - r)
    c.close_path()


def _flower(c, cx, cy, r, col, centre=None):
    for i in range(5):
        a = i * 2 * math.pi / 5 + 0.3
        c.new_path()
        ellipse(c, cx + r * 0.6 * math.cos(a), cy + r * 0.6 * math.sin(a), r * 0.5, r * 0.5)
        fill_soft(c, col, width=2, shade=False)
    c.new_path()
    ellipse(c, cx, cy, r * 0.35, r * 0.35)
    fill_soft(c, centre or PAL["sun"], width=1.5, shade=False)


# ---- dresses: each covers the swimsuit from the shoulders down to the knees ------------------

def _dress_shape(kind):
    if kind == "tutu":
        top = [(-32, 172), (0, 160), (32, 172), (42, 150), (40, 112)]
        hem = []
        for i in range(13):                  # zig-zag tulle
            x = 92 - i * 184 / 12
            hem.append((x, 58 if i % 2 else 72))
        return top + [(92, 86)] + hem + [(-92, 86), (-40, 112), (-42, 150)]
    if kind == "tiers":
        return [(-30, 172), (0, 164), (30, 172), (46, 148), (48, 120), (64, 118), (66, 88), (84, 84),
                (86, 52), (0, 46), (-86, 52), (-84, 84), (-66, 88), (-64, 118), (-48, 120), (-46, 148)]
    if kind == "straight":
        return [(-36, 174), (0, 168), (36, 174), (50, 150), (52, 112), (62, 60), (0, 54), (-62, 60),
                (-52, 112), (-50, 150)]
    if kind == "bell":
        return [(-34, 170), (0, 162), (34, 170), (48, 146), (46, 118), (70, 84), (84, 56), (0, 48),
                (-84, 56), (-70, 84), (-46, 118), (-48, 146)]
    if kind == "scallop":
        pts = [(-34, 172), (0, 164), (34, 172), (50, 150), (54, 118), (80, 64)]
        for i in range(1, 8):
            x = 80 - i * 160 / 8
            pts.append((x + 10, 56 if i % 2 else 48))
        return pts + [(-80, 64), (-54, 118), (-50, 150)]
    # "mermaid": fitted, flaring out at the hem like a fin
    return [(-34, 172), (0, 166), (34, 172), (48, 148), (46, 110), (38, 84), (70, 50), (20, 58), (0, 48),
            (-20, 58), (-70, 50), (-38, 84), (-46, 110), (-48, 148)]


DRESSES = [  # (shape, colour, pattern colour, pattern)
    ("tutu", PAL["pink"], PAL["white"], "sparkles"),
    ("bell", (0.35, 0.62, 0.95), PAL["white"], "flowers"),
    ("straight", PAL["mint"], PAL["white"], "stripes"),
    ("tiers", PAL["sun"], PAL["coral"], "stars"),
    ("scallop", PAL["lilac"], PAL["pink"], "hearts"),
    ("mermaid", PAL["coral"], PAL["water_light"], "waves"),
]


def dress(i):
    kind, col, col2, pattern = DRESSES[i]
    s, c = rig_canvas(0)
    pts = _dress_shape(kind)
    c.new_path()
    blob(c, pts)
    fill_soft(c, col, bbox=(-90, 46, 90, 175))
    c.save()
    blob(c, pts)
    c.clip()
    c.set_source_rgba(*col2, 0.9)
    if pattern == "sparkles":
        for x, y in ((-50, 74), (-20, 96), (14, 70), (44, 92), (70, 72), (-72, 80), (0, 130), (-24, 150),
                     (26, 146)):
            _star_path(c, x, y, 7, 0.35, 4)
            c.fill()
        c.set_source_rgba(*darker(col, 0.85), 0.9)   # waistband
        c.rectangle(-60, 104, 120, 10)
        c.fill()
    elif pattern == "flowers":
        for x, y in ((-54, 66), (-14, 84), (30, 64), (58, 92), (-40, 112), (10, 124), (32, 150), (-18, 150)):
            _flower(c, x, y, 11, col2)
    elif pattern == "stripes":
        c.set_line_width(9)
        for x in range(-80, 90, 26):
            c.move_to(x, 40)
            c.line_to(x, 180)
        c.stroke()
        c.set_source_rgb(*PAL["coral"])          # belt with a buckle
        c.rectangle(-60, 108, 120, 14)
        c.fill()
    elif pattern == "stars":
        for x, y in ((-60, 62), (-20, 66), (22, 62), (62, 66), (-40, 100), (0, 98), (40, 100), (-20, 140),
                     (20, 140)):
            _star_path(c, x, y, 9)
            c.fill()
    elif pattern == "hearts":
        for x, y in ((-50, 70), (-12, 86), (26, 68), (54, 96), (-38, 118), (12, 128), (30, 154), (-20, 154)):
            _heart_path(c, x, y, 9)
            c.fill()
    else:  # waves
        c.set_line_width(7)
        for y in (64, 84, 104, 124, 144):
            c.move_to(-90, y)
            for k in range(9):
                c.rel_curve_to(5, 7, 15, 7, 20, 0)
            c.stroke()
    c.restore()
    if kind == "bell":                           # puff sleeves
        for sx in (-1, 1):
            c.new_path()
            ellipse(c, sx * 50, 156, 20, 16)
            fill_soft(c, lighter(col, 0.15), width=3)
    elif kind in ("tutu", "scallop"):            # a bow at the chest
        c.new_path()
        c.move_to(0, 156)
        c.line_to(-18, 168)
        c.line_to(-18, 144)
        c.close_path()
        c.move_to(0, 156)
        c.line_to(18, 168)
        c.line_to(18, 144)
        c.close_path()
        fill_soft(c, col2 if kind == "scallop" else PAL["coral"], width=3)
    highlight(c, -30, 140, 12, 20, 0.25)
    return s


# ---- necklaces: around the base of the neck --------------------------------------------------

def _necklace_points(n, spread=30, drop=30, top=176):
    """n points on a U from one side of the neck, under the chin, to the other."""
    pts = []
    for i in range(n):
        t = i / (n - 1)
        a = math.pi * t
        pts.append((-spread * math.cos(a), top - drop * math.sin(a)))
    return pts


NECKLACES = ["pearls", "heart", "rainbow", "shells", "lei", "star"]


def necklace(i):
    kind = NECKLACES[i]
    s, c = rig_canvas(1)
    if kind in ("heart", "star"):               # a thin gold chain and a big pendant
        c.set_source_rgb(*PAL["sun_dark"])
        c.set_line_width(3.5)
        pts = _necklace_points(20, 28, 28)
        polyline(c, pts)
        c.stroke()
        if kind == "heart":
            _heart_path(c, 0, 134, 14)
            fill_soft(c, PAL["coral"], width=3)
        else:
            _star_path(c, 0, 134, 17)
            fill_soft(c, PAL["sun"], width=3)
        highlight(c, -4, 138, 4, 3, 0.7)
        return s
    if kind == "lei":                            # a flower garland, the pool-party one
        cols = [PAL["coral"], PAL["sun"], PAL["pink"], PAL["lilac"]]
        for j, (x, y) in enumerate(_necklace_points(9, 38, 40, 178)):
            _flower(c, x, y, 13, cols[j % 4], PAL["white"])
        return s
    if kind == "shells":
        c.set_source_rgb(*PAL["brown"])
        c.set_line_width(3)
        pts = _necklace_points(20, 30, 30)
        polyline(c, pts)
        c.stroke()
        fan = [math.pi * (0.15 + 0.7 * k / 6) for k in range(7)]     # a shell's ribs
        for j, (x, y) in enumerate(_necklace_points(5, 28, 28)):
            c.new_path()
            polyline(c, [(x, y - 10)] + [(x + 10 * math.cos(a), y - 10 + 18 * math.sin(a)) for a in fan],
                     close=True)
            fill_soft(c, PAL["pink"] if j % 2 else PAL["cream"], width=2.5)
        return s
    n, r = (13, 6.5) if kind == "pearls" else (11, 7.5)
    rainbow = [PAL["coral"], PAL["sun_dark"], PAL["sun"], PAL["mint_dark"], (0.35, 0.62, 0.95), PAL["lilac_dark"]]
    for j, (x, y) in enumerate(_necklace_points(n, 30, 30)):
        c.new_path()
        ellipse(c, x, y, r, r)
        fill_soft(c, PAL["white"] if kind == "pearls" else rainbow[j % 6], width=2)
        highlight(c, x - r * 0.3, y + r * 0.3, r * 0.3, r * 0.25, 0.8)
    return s


# ---- bracelets: one on each wrist -------------------------------------------------------------

WRISTS = [(-73, 108), (73, 108)]
BRACELETS = [(PAL["coral"], "beads"), (PAL["sun_dark"], "bangle"), (PAL["mint_dark"], "beads"),
             (PAL["pink"], "flowers"), ((0.35, 0.62, 0.95), "charm"), (PAL["lilac_dark"], "stars")]


def bracelet(i):
    col, kind = BRACELETS[i]
    s, c = rig_canvas(2)
    for sx, (x, y) in zip((-1, 1), WRISTS):
        c.save()
        c.translate(x, y)
        c.rotate(sx * -0.45)                     # across the forearm
        if kind == "bangle":
            c.new_path()
            ellipse(c, 0, 0, 17, 8)
            ellipse(c, 0, 1, 11, 4)
            c.set_fill_rule(1)                   # even-odd: a ring
            fill_soft(c, col, width=2.5)
            c.set_fill_rule(0)
            highlight(c, -6, 4, 5, 2, 0.8)
        else:
            for k in range(8):
                a = k * 2 * math.pi / 8
                bx, by = 15 * math.cos(a), 7 * math.sin(a)
                c.new_path()
                if kind == "flowers":
                    _flower(c, bx, by, 9, col if k % 2 else PAL["white"])
                elif kind == "stars":
                    _star_path(c, bx, by, 7.5)
                    fill_soft(c, col if k % 2 else PAL["sun"], width=1.8)
                else:
                    ellipse(c, bx, by, 5.5, 5.5)
                    fill_soft(c, col if k % 2 else lighter(col, 0.45), width=1.8)
            if kind == "charm":
                _heart_path(c, 0, -14, 8)
                fill_soft(c, PAL["coral"], width=2)
        c.restore()
    return s


# ---- glasses: frames round both eyes, see-through lenses --------------------------------------

GLASSES = [("round", PAL["coral"], (1.0, 0.7, 0.8)), ("heart", (0.92, 0.22, 0.40), (1.0, 0.45, 0.55)),
           ("star", PAL["sun_dark"], (1.0, 0.9, 0.4)), ("cat", PAL["lilac_dark"], (0.7, 0.6, 0.95)),
           ("square", (0.2, 0.45, 0.85), (0.5, 0.75, 1.0)), ("flower", PAL["mint_dark"], (0.6, 0.95, 0.8))]


def _lens_path(c, kind, cx, cy, sx):
    if kind == "round":
        c.new_path()
        ellipse(c, cx, cy, 29, 29)
    elif kind == "heart":
        _heart_path(c, cx, cy + 4, 27)
    elif kind == "star":
        _star_path(c, cx, cy, 38, 0.55)
    elif kind == "cat":
        c.new_path()
        blob(c, [(cx - sx * 30, cy + 4), (cx, cy + 22), (cx + sx * 40, cy + 28), (cx + sx * 30, cy - 10),
                 (cx, cy - 26), (cx - sx * 24, cy - 18)])
    elif kind == "square":
        c.new_path()
        rrect(c, cx - 31, cy - 26, 62, 52, 10)
    else:                                        # six round petals in one outline
        c.new_path()
        pts = []
        for k in range(73):
            a = k * 2 * math.pi / 72
            r = 29 + 7 * math.cos(6 * a)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        polyline(c, pts, close=True)


def glasses(i):
    kind, frame, tint = GLASSES[i]
    s, c = rig_canvas(3)
    ey = CH.EYE_Y + CH.HEAD_UP + CH.NECK
    c.set_source_rgb(*frame)                     # temples to the ears, then the bridge
    c.set_line_width(6)
    for sx in (-1, 1):
        c.move_to(sx * 62, ey + 8)
        c.line_to(sx * 90, ey + 12)
    c.stroke()
    c.move_to(-12, ey + 6)
    c.curve_to(-6, ey + 14, 6, ey + 14, 12, ey + 6)
    c.stroke()
    for sx in (-1, 1):
        cx = sx * CH.EYE_DX
        _lens_path(c, kind, cx, ey, sx)
        path = c.copy_path()
        c.set_source_rgba(*tint, 0.32)           # the eyes stay visible behind the lens
        c.fill()
        c.append_path(path)
        c.set_source_rgb(*frame)
        c.set_line_width(7)
        c.stroke_preserve()
        c.set_source_rgba(*lighter(frame, 0.5), 0.9)
        c.set_line_width(2)
        c.stroke()
        highlight(c, cx - 12, ey + 12, 6, 3, 0.6)
    return s


# ---- caps and hats: on top of the head, between the hair puffs --------------------------------

CAPS = ["baseball", "sunhat", "bucket", "beret", "sailor", "crown"]


def cap(i):
    kind = CAPS[i]
    s, c = rig_canvas(4)
    if kind == "baseball":
        c.new_path()                             # the visor first, the crown over it
        blob(c, [(-20, 378), (60, 392), (134, 376), (120, 364), (40, 370), (-20, 366)])
        fill_soft(c, PAL["coral_dark"], width=3.5)
        c.new_path()
        blob(c, [(-96, 374), (-86, 430), (-40, 466), (0, 474), (40, 466), (86, 430), (96, 374), (0, 382)])
        fill_soft(c, PAL["coral"], bbox=(-96, 370, 96, 476))
        c.new_path()
        ellipse(c, 0, 474, 10, 6)
        fill_soft(c, PAL["coral_dark"], width=2.5)
        _star_path(c, 0, 424, 22)
        fill_soft(c, PAL["white"], width=2.5, shade=False)
    elif kind == "sunhat":
        c.new_path()
        ellipse(c, 0, 384, 176, 36)
        fill_soft(c, PAL["sand"], bbox=(-176, 348, 176, 420))
        c.new_path()
        blob(c, [(-82, 392), (-74, 450), (-30, 480), (30, 480), (74, 450), (82, 392), (0, 400)])
        fill_soft(c, PAL["sand"], bbox=(-84, 390, 84, 482))
        c.set_source_rgb(*PAL["pink"])           # ribbon and a flower
        c.rectangle(-80, 396, 160, 16)
        c.fill()
        _flower(c, 62, 410, 22, PAL["coral"])
        c.set_source_rgba(*PAL["sand_dark"], 0.7)   # straw weave
        c.set_line_width(2)
        for r in (120, 150):
            c.new_path()
            ellipse(c, 0, 382, r, r * 0.2)
            c.stroke()
    elif kind == "bucket":
        c.new_path()
        blob(c, [(-128, 372), (-96, 392), (-80, 452), (-30, 472), (30, 472), (80, 452), (96, 392), (128, 372),
                 (0, 360)])
        fill_soft(c, PAL["mint"], bbox=(-128, 358, 128, 474))
        c.save()
        blob(c, [(-128, 372), (-96, 392), (-80, 452), (-30, 472), (30, 472), (80, 452), (96, 392), (128, 372),
                 (0, 360)])
        c.clip()
        for x, y in ((-54, 430), (-10, 452), (36, 424), (70, 400), (-80, 396), (-20, 404), (20, 380)):
            ellipse(c, x, y, 8, 8)
            c.set_source_rgba(*PAL["white"], 0.95)
            c.fill()
        c.restore()
    elif kind == "beret":
        c.new_path()
        blob(c, [(-110, 400), (-88, 446), (-20, 476), (60, 472), (118, 438), (110, 400), (40, 384),
                 (-40, 384)])
        fill_soft(c, PAL["lilac"], bbox=(-112, 382, 120, 478))
        rounded(c, -3, 472, 6, 16, 3, PAL["lilac_dark"], width=2.5)
        c.new_path()
        _heart_path(c, -50, 430, 14)
        fill_soft(c, PAL["pink"], width=2.5)
    elif kind == "sailor":
        c.new_path()
        blob(c, [(-88, 380), (-92, 430), (-50, 458), (0, 462), (50, 458), (92, 430), (88, 380), (0, 388)])
        fill_soft(c, PAL["white"], bbox=(-94, 376, 94, 464))
        c.new_path()
        blob(c, [(-98, 372), (0, 362), (98, 372), (94, 398), (0, 392), (-94, 398)])
        fill_soft(c, (0.2, 0.42, 0.82), width=3.5)
        c.new_path()                             # an anchor badge
        ellipse(c, 0, 426, 16, 16)
        fill_soft(c, (0.2, 0.42, 0.82), width=2.5)
        c.set_source_rgb(*PAL["white"])
        c.set_line_width(3.5)
        c.move_to(0, 434)
        c.line_to(0, 416)
        c.move_to(-8, 420)
        c.curve_to(-6, 414, 6, 414, 8, 420)
        c.stroke()
    else:  # crown
        c.new_path()
        pts = [(-80, 380), (80, 380), (88, 452), (50, 420), (28, 470), (0, 426), (-28, 470), (-50, 420),
               (-88, 452)]
        polyline(c, pts, close=True)
        fill_soft(c, PAL["sun"], bbox=(-90, 378, 90, 472))
        for x, col in ((-44, PAL["coral"]), (0, (0.35, 0.62, 0.95)), (44, PAL["mint_dark"])):
            c.new_path()
            ellipse(c, x, 398, 9, 9)
            fill_soft(c, col, width=2)
        for x, y in ((-88, 452), (-28, 470), (28, 470), (88, 452)):
            c.new_path()
            ellipse(c, x, y, 6, 6)
            fill_soft(c, PAL["white"], width=2)
    return s


ITEMS = [dress, necklace, bracelet, glasses, cap]


def _crop(cat, item):
    """The drawn part of an item's canvas (x0, y0, w, h); of a bracelet pair, the left one."""
    im = surface_to_image(item)
    if cat == 2:
        im = im.crop((0, 0, im.width // 2, im.height))
    x0, y0, x1, y1 = im.getchannel("A").getbbox()
    return x0, y0, x1 - x0, y1 - y0


# ---- grid pieces ------------------------------------------------------------------------------

def thumbnail(cat, i, size=96):
    s, c = canvas(size, size)
    rounded(c, 4, 4, size - 8, size - 8, 18, PAL["cream"], width=3.5)
    item = ITEMS[cat](i)
    x0, y0, w, h = _crop(cat, item)
    k = min((size - 22) / w, (size - 22) / h)
    c.save()
    c.translate(size / 2, size / 2)
    c.scale(k, k)
    c.set_source_surface(item, -x0 - w / 2, -y0 - h / 2)
    c.paint()
    c.restore()
    return s


def _icon(cat):
    def draw(c):
        item = ITEMS[cat](ICON_ITEMS[cat])
        x0, y0, w, h = _crop(cat, item)
        k = min(62 / w, 58 / h)
        c.save()
        c.scale(k, k)
        c.set_source_surface(item, -x0 - w / 2, -y0 - h / 2)
        c.paint()
        c.restore()
    return draw


ICON_ITEMS = [1, 1, 0, 1, 0]   # the item each category button shows, chosen to stand out on its colour
BUTTON_COLOURS = [PAL["pink"], PAL["sun"], PAL["mint"], PAL["water_light"], PAL["lilac"]]


def category_button(cat):
    return ui.round_button(BUTTON_COLOURS[cat], _icon(cat), 92)


def grid_panel():
    w, h = GRID_SIZE
    s, c = canvas(w, h)
    panel(c, 3, 3, w - 6, h - 6, 26, PAL["white"], width=4, alpha=0.92)
    for _, y in CELLS:                           # a soft hollow under each cell
        c.new_path()
        rrect(c, 9, h - y - 50, w - 18, 100, 18)
        c.set_source_rgba(*PAL["water_light"], 0.55)
        c.fill()
    return s


def arrow(up, w=84, h=38):
    s, c = canvas(w, h)
    rounded(c, 3, 3, w - 6, h - 6, 16, PAL["coral"], width=3)
    c.new_path()
    if up:
        c.move_to(w / 2 - 16, h / 2 + 7)
        c.line_to(w / 2, h / 2 - 9)
        c.line_to(w / 2 + 16, h / 2 + 7)
    else:
        c.move_to(w / 2 - 16, h / 2 - 7)
        c.line_to(w / 2, h / 2 + 9)
        c.line_to(w / 2 + 16, h / 2 - 7)
    c.close_path()
    fill_soft(c, PAL["white"], width=2.5, shade=False)
    return s


# ---- background: the dressing corner of the pool deck -----------------------------------------

def bg_dressup():
    s, c = canvas(960, 640)
    backdrop.poolside(c, 300, ((300, 120, 0.8), (700, 90, 0.9), (900, 200, 0.6)), 290, (-20, 300, 980, 400))
    for (cx, rx), col in (((GIRL1_POS[0], 150), PAL["pink"]), ((GIRL2_POS[0], 120), PAL["lilac"])):
        c.new_path()                             # a round rug under each girl
        ellipse(c, cx, 640 - 50, rx, 30)
        fill_soft(c, col, width=4)
        c.new_path()
        ellipse(c, cx, 640 - 52, rx - 22, 18)
        c.set_source_rgba(1, 1, 1, 0.35)
        c.fill()
    # a clothes rail with hangers behind the second girl
    c.set_source_rgb(*PAL["trunk"])
    c.set_line_width(8)
    polyline(c, [(650, 640 - 120), (650, 640 - 420), (930, 640 - 420), (930, 640 - 120)])
    c.stroke()
    for k, col in enumerate((PAL["coral"], PAL["sun"], PAL["mint"], (0.35, 0.62, 0.95), PAL["pink"])):
        x = 690 + k * 55
        c.set_source_rgb(*PAL["outline"])
        c.set_line_width(3)
        c.move_to(x, 640 - 420)
        c.line_to(x, 640 - 404)
        c.stroke()
        c.new_path()
        blob(c, [(x - 16, 640 - 400), (x + 16, 640 - 400), (x + 24, 640 - 320), (x - 24, 640 - 320)])
        fill_soft(c, col, width=3)
    return s


# ---- the layout -------------------------------------------------------------------------------

def placed(cat):
    """Placeholder c: category c's canvas centre carried through the first girl's placement."""
    (_, (cx, cy)) = SLOTS[cat]
    x = GIRL1_POS[0] + GIRL1_SCALE * cx
    y = GIRL1_POS[1] + GIRL1_SCALE * cy
    return L.sprite(FOLDER + CATEGORIES[cat] + "0.png", "placed%d" % cat, pos=(x, y),
                    scale=(GIRL1_SCALE, GIRL1_SCALE), visible=False)


def dressup_file():
    b = TAG
    spots = [(40, 600, 0.45), (260, 600, 0.4), (560, 470, 0.4), (620, 300, 0.35), (900, 470, 0.45),
             (300, 440, 0.4), (940, 330, 0.35), (400, 600, 0.35), (700, 560, 0.4), (260, 330, 0.35),
             (560, 600, 0.35), (940, 560, 0.4)]
    buttons = []
    for i, y in enumerate(BUTTONS_Y):
        buttons.append(L.sprite("sceneDressup/btn%d.png" % i, "btn%d" % i, pos=(BUTTONS_X, y),
                                actionTag=b + 10 + i))
    grid_kids = [L.sprite("sceneDressup/up.png", "up", pos=(59, 402)),
                 L.sprite("sceneDressup/down.png", "down", pos=(59, 21))]
    # Wave 3 sways out and back in place of the other sets' run.
    sea, tracks, anims = backdrop.sea(b, 310, 322, 290, wave3={"y": 298, "opacity": 150}, wave3_keys=[
        (260, [480, 298]), (320, [450, 298], "sineInOut"), (380, [480, 298], "sineInOut")])
    kids = [L.sprite("dressup/bg.png", "bg", pos=(480, 320))] + sea + [
            L.ref("sun.csb", "sun", pos=(548, 596), scale=(0.4, 0.4)),
            L.ref("girl23.csb", "girl2", pos=GIRL2_POS, scale=(GIRL2_SCALE, GIRL2_SCALE)),
            L.ref("girl13.csb", "girl1", pos=GIRL1_POS, scale=(GIRL1_SCALE, GIRL1_SCALE))]
    kids += [placed(c) for c in (0, 2, 1, 3, 4)]   # a necklace lies over the dress, bracelets under it
    kids += backdrop.butterflies(b + 20, spots)
    kids += [L.node("grid_left", actionTag=b + 5, children=buttons),
             L.sprite("sceneDressup/grid.png", "grid", pos=GRID_POS, anchor=(0, 0), visible=False,
                      children=grid_kids)]
    # enter: the category column slides in from the left, then each button pops up in turn
    tracks.append(L.track(b + 5, "position", [(400, [-120, 0]), (424, [0, 0], "backOut")]))
    for i in range(len(BUTTONS_Y)):
        f = 420 + i * 6
        tracks.append(L.track(b + 10 + i, "scale", [(400, [1, 1]), (f, [1, 1]), (f + 6, [1.2, 1.2], "sineOut"),
                                                    (f + 12, [1, 1], "sineIn")]))
    anims.append(("enter", 400, 460))
    return L.layout_file(L.screen_root(kids, "dressup"), L.timeline(anims, tracks))


def write(out, art, with_sounds=True):
    del with_sounds                              # no effects of its own
    del art                                      # the girls come in through their layout files
    S = "scenes/" + FOLDER
    out.write_png("scenes/dressup/bg.png", bg_dressup(), quantize=True)
    for cat, folder in enumerate(CATEGORIES):
        for i in range(6):
            out.write_png(S + folder + "%d.png" % i, ITEMS[cat](i), quantize=True)
            out.write_png(S + folder + "small/%d.png" % i, thumbnail(cat, i), quantize=True)
        out.write_png(S + "btn%d.png" % cat, category_button(cat), quantize=True)
    out.write_png(S + "grid.png", grid_panel(), quantize=True)
    out.write_png(S + "up.png", arrow(True))
    out.write_png(S + "down.png", arrow(False))
    out.write_json("Armatures/dressup.csb", dressup_file())
