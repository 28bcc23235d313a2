"""The assets of the playing activity: the pool set "playing.csb" (girl1 on the left deck, girl2 on
the right, a pool between them with the six items, the two thought bubbles and the hidden
swimmer), the swimmer "swim.csb", the six toys and snacks, the wish bubbles "scenePlaying/p0" to
"p5", and the activity's voice lines and effects.

Written by assetgen.generate after the shared art; `art` is the girls' sprite names
(characters.write_art), `with_sounds` False skips the sounds. Depends on common, props, layouts,
backdrop (the pool-side painting, butterflies), characters (the swimmer's skin), tags and sounds.

Layout positions are design pixels, y up; the background is drawn with cairo, y down, so a design
height y is 640 - y on its canvas.

Sections, in order: geometry; the items; the bubbles; the background and pool pieces; the
swimmer; the layout files; the sounds; write.
"""
import math

import cairo

import backdrop
import characters
import layouts as L
import props
import sounds
import tags
from common import PAL, canvas, rrect, ellipse, blob, fill_soft, highlight, lighter, darker, paste, rounded

TAG_SET, TAG_SWIM = tags.first("playing.csb"), tags.first("swim.csb")

# ---- geometry (design pixels, y up) ----------------------------------------------------------

POOL = (390, 110, 800, 330)           # x0, y0, x1, y1 of the pool with its white rim
RIM = 14
WATER_TOP = 300                       # the surface line of the water in front of a girl standing in it
GIRL1 = ((300, 226), 0.8)             # on the left deck: her mouth is where her food flies
GIRL2 = ((876, 96), 0.9)              # on the right front deck
SWIM_START = (720, 190)               # the swimmer crosses to x 541 at this height
BUBBLES = [(560, 505), (640, 455)]    # f0 beside girl1's head, f1 beside girl2's

# Item index -> (image, home). Toys float in the pool; the snacks wait on the front deck.
ITEMS = [("ball", (480, 205)), ("duck", (625, 255)), ("icecream", (720, 100)),
         ("ring", (480, 200)), ("boat", (625, 250)), ("watermelon", (705, 70))]


# ---- the items -------------------------------------------------------------------------------

def duck():
    s, c = canvas(130, 116)
    yellow = PAL["sun"]
    c.new_path()                                   # body, tail up at the left
    blob(c, [(10, 52), (24, 72), (40, 66), (70, 70), (104, 66), (120, 82), (106, 104), (66, 110),
             (28, 104), (12, 84)])
    fill_soft(c, yellow)
    c.new_path()                                   # wing
    blob(c, [(44, 80), (70, 76), (88, 86), (72, 96), (50, 94)])
    fill_soft(c, darker(yellow, 0.93), width=3)
    c.new_path()                                   # head
    ellipse(c, 92, 42, 28, 28)
    fill_soft(c, yellow)
    c.new_path()                                   # beak
    blob(c, [(112, 42), (128, 46), (126, 56), (110, 56)])
    fill_soft(c, PAL["sun_dark"], width=3)
    ellipse(c, 98, 36, 5, 6)
    c.set_source_rgb(*PAL["outline"])
    c.fill()
    highlight(c, 99, 34, 1.8, 1.8, 0.9)
    highlight(c, 82, 28, 9, 5, 0.5)
    ellipse(c, 104, 50, 6, 3)                      # cheek
    c.set_source_rgba(*PAL["coral"], 0.5)
    c.fill()
    return s


def boat():
    s, c = canvas(140, 140)
    c.new_path()                                   # mast
    c.rectangle(66, 10, 7, 100)
    fill_soft(c, PAL["trunk"], width=3)
    c.new_path()                                   # flag
    blob(c, [(73, 10), (96, 16), (73, 24)])
    fill_soft(c, PAL["mint"], width=2.5)
    c.new_path()                                   # big sail, right of the mast
    c.move_to(76, 26)
    c.curve_to(110, 50, 122, 80, 124, 98)
    c.line_to(76, 98)
    c.close_path()
    fill_soft(c, PAL["white"])
    c.save()
    c.move_to(76, 26)
    c.curve_to(110, 50, 122, 80, 124, 98)
    c.line_to(76, 98)
    c.close_path()
    c.clip()
    c.set_source_rgba(*PAL["sun"], 0.95)
    c.rectangle(60, 56, 80, 14)
    c.fill()
    c.restore()
    c.new_path()                                   # small sail, left
    c.move_to(63, 40)
    c.curve_to(44, 60, 30, 80, 26, 98)
    c.line_to(63, 98)
    c.close_path()
    fill_soft(c, PAL["lilac"])
    c.new_path()                                   # hull
    blob(c, [(8, 100), (70, 104), (132, 100), (112, 128), (70, 132), (28, 128)])
    fill_soft(c, PAL["coral"])
    c.set_source_rgb(*PAL["white"])
    for x in (48, 70, 92):
        ellipse(c, x, 114, 5, 5)
        c.fill()
    return s


def ring():
    """A striped swim ring, seen a little from above."""
    s, c = canvas(150, 116)
    c.translate(75, 58)
    c.save()
    c.scale(1, 0.72)
    r0, r1 = 68, 34
    cols = (PAL["pink"], PAL["mint"], PAL["pink"], PAL["sun"], PAL["pink"], PAL["mint"], PAL["pink"],
            PAL["sun"])
    for i, col in enumerate(cols):
        c.new_path()
        c.arc(0, 0, r0, i * math.pi / 4, (i + 1) * math.pi / 4)
        c.arc_negative(0, 0, r1, (i + 1) * math.pi / 4, i * math.pi / 4)
        c.close_path()
        c.set_source_rgb(*col)
        c.fill()
    g = cairo.RadialGradient(0, -30, 10, 0, 0, r0)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.0)
    g.add_color_stop_rgba(0.7, 1, 1, 1, 0.0)
    g.add_color_stop_rgba(1, 0.2, 0.1, 0.3, 0.2)
    c.new_path()
    c.arc(0, 0, r0, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc_negative(0, 0, r1, 2 * math.pi, 0)
    c.set_source(g)
    c.fill()
    c.restore()
    c.set_source_rgba(*PAL["outline"], 0.8)
    c.set_line_width(4)
    ellipse(c, 0, 0, r0, r0 * 0.72)
    c.stroke()
    ellipse(c, 0, 0, r1, r1 * 0.72)
    c.stroke()
    highlight(c, -30, -30, 16, 6, 0.6)
    return s


ITEM_ART = {"ball": props.beach_ball, "duck": duck, "icecream": props.icecream, "ring": ring,
            "boat": boat, "watermelon": props.watermelon}


# ---- the bubbles -----------------------------------------------------------------------------

BUBBLE_W, BUBBLE_H = 284, 218


def bubble(item_surf, tail_left):
    """A thought cloud with the wished item in it; the small puffs trail down towards the girl."""
    s, c = canvas(BUBBLE_W, BUBBLE_H)
    cx, cy, rx, ry = BUBBLE_W / 2 + (14 if tail_left else -14), 104, 88, 64
    puffs = []
    for k in range(10):
        a = k * 2 * math.pi / 10
        puffs.append((cx + rx * math.cos(a), cy + ry * math.sin(a), 30 if k % 2 else 34))
    c.new_path()
    ellipse(c, cx, cy, rx, ry)
    for x, y, r in puffs:
        c.new_sub_path()
        ellipse(c, x, y, r, r)
    c.set_source_rgba(*PAL["outline"], 0.55)
    c.set_line_width(9)
    c.stroke_preserve()
    c.set_source_rgb(*PAL["white"])
    c.fill()
    sx = -1 if tail_left else 1
    for (dx, dy, r) in ((76, 80, 13), (98, 100, 8)):
        ellipse(c, cx + sx * dx, cy + dy, r, r)
        c.set_source_rgba(*PAL["outline"], 0.55)
        c.set_line_width(5)
        c.stroke_preserve()
        c.set_source_rgb(*PAL["white"])
        c.fill()
    w, h = item_surf.get_width(), item_surf.get_height()
    k = min(140.0 / w, 120.0 / h, 1.0)
    c.save()
    c.translate(cx, cy)
    c.scale(k, k)
    c.set_source_surface(item_surf, -w / 2, -h / 2)
    c.paint()
    c.restore()
    return s


# ---- the background and pool pieces ----------------------------------------------------------

def _y(y):
    return 640 - y


def bg_playing():
    s, c = canvas(960, 640)
    # The pool is this set's own, drawn below: a smaller one, between the two decks.
    backdrop.poolside(c, _y(470), ((120, 60, 0.7), (430, 40, 0.6), (900, 150, 0.6)), _y(440),
                      sea_line=(_y(470) - 4, 34))
    x0, y0, x1, y1 = POOL
    paste(c, props.towel(220, 76), 150, _y(70), 1.0)
    paste(c, props.palm_trunk(), 60, _y(330), 0.9)
    for r in (200, -20, 240, 20):
        c.save()
        c.translate(60, _y(470))
        c.rotate(math.radians(r))
        c.scale(0.8, 0.8)
        leaf = props.palm_leaf()
        c.set_source_surface(leaf, -leaf.get_width() * 0.02, -leaf.get_height() / 2)
        c.paint()
        c.restore()
    # The pool: a white rim, water with a darker back wall, caustic lines.
    rounded(c, x0, _y(y1), x1 - x0, y1 - y0, 26, PAL["white"], width=5)
    c.new_path()
    rrect(c, x0 + RIM, _y(y1 - RIM), x1 - x0 - 2 * RIM, y1 - y0 - 2 * RIM, 16)
    g = cairo.LinearGradient(0, _y(y1), 0, _y(y0))
    g.add_color_stop_rgb(0, *PAL["water_dark"])
    g.add_color_stop_rgb(0.18, *PAL["water"])
    g.add_color_stop_rgb(1, *lighter(PAL["water"], 0.15))
    c.set_source(g)
    c.fill()
    c.set_source_rgba(1, 1, 1, 0.3)
    c.set_line_width(3)
    for k in range(5):
        y = _y(y1 - RIM - 30 - k * 36)
        x = x0 + 30
        c.move_to(x, y)
        while x < x1 - 70:
            c.curve_to(x + 15, y - 6, x + 25, y + 6, x + 40, y)
            x += 40
        c.stroke()
    return s


def pool_front():
    """The water in front of a girl standing in the pool: see-through, with a light surface line."""
    x0, y0, x1, _ = POOL
    w, h = x1 - x0 - 2 * RIM, WATER_TOP - y0 - RIM + 10
    s, c = canvas(w, h)
    c.new_path()
    c.move_to(0, 10)
    x = 0
    while x < w:
        c.curve_to(x + 12, 4, x + 20, 4, x + 32, 10)
        c.curve_to(x + 44, 16, x + 52, 16, x + 64, 10)
        x += 64
    c.line_to(w, h)
    c.line_to(0, h)
    c.close_path()
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgba(0, *lighter(PAL["water"], 0.1), 0.72)
    g.add_color_stop_rgba(1, *lighter(PAL["water"], 0.15), 0.9)
    c.set_source(g)
    c.fill()
    c.new_path()
    c.move_to(0, 10)
    x = 0
    while x < w:
        c.curve_to(x + 12, 4, x + 20, 4, x + 32, 10)
        c.curve_to(x + 44, 16, x + 52, 16, x + 64, 10)
        x += 64
    c.set_source_rgba(1, 1, 1, 0.85)
    c.set_line_width(3)
    c.stroke()
    return s


def ripple_line(width=300):
    """A loose light ripple on the water surface (the set's wave animations move these)."""
    s, c = canvas(width, 24)
    c.set_source_rgba(1, 1, 1, 0.7)
    c.set_line_width(3)
    x = 6
    while x < width - 60:
        c.move_to(x, 12)
        c.curve_to(x + 10, 5, x + 20, 5, x + 30, 12)
        c.curve_to(x + 40, 19, x + 50, 19, x + 60, 12)
        c.stroke()
        x += 90
    return s


# ---- the swimmer -----------------------------------------------------------------------------

def swim_arm(skin):
    """An arm hanging from its shoulder (the top of the image), hand at the bottom."""
    s, c = canvas(36, 84)
    rounded(c, 7, 4, 22, 64, 11, skin, width=3)
    c.new_path()
    ellipse(c, 18, 68, 13, 13)
    fill_soft(c, skin, width=3)
    return s


def swim_water(width=320, height=100):
    """The water around the swimmer: flat on top at her neck, fading out at its edges, with small
    waves along the surface."""
    s, c = canvas(width, height)
    top = 14
    c.save()
    c.translate(width / 2, top)
    c.scale(width / 2 - 4, height - top - 4)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, *lighter(PAL["water"], 0.18), 0.97)
    g.add_color_stop_rgba(0.7, *lighter(PAL["water"], 0.12), 0.93)
    g.add_color_stop_rgba(1, *lighter(PAL["water"], 0.1), 0.0)
    c.rectangle(-1, 0, 2, 1)
    c.set_source(g)
    c.fill()
    c.restore()
    c.set_source_rgba(1, 1, 1, 0.9)
    c.set_line_width(3.5)
    for k in range(6):
        x = 40 + k * (width - 80) / 5
        c.move_to(x - 16, top + 2)
        c.curve_to(x - 8, top - 8, x + 8, top - 8, x + 16, top + 2)
        c.stroke()
    return s


def splash_drop():
    s, c = canvas(24, 30)
    c.new_path()
    blob(c, [(12, 2), (20, 18), (12, 28), (4, 18)])
    c.set_source_rgba(*PAL["water_light"], 0.95)
    c.fill_preserve()
    c.set_source_rgba(1, 1, 1, 0.9)
    c.set_line_width(2)
    c.stroke()
    return s


def swim_file(art):
    """girl1 swimming: her head over the water, arms taking turns over it, splashes at the hands.
    The node's origin is on the water line under her chin."""
    t = TAG_SWIM
    g = art["girl1"]
    head_y = 70
    # Arms reach forward into the water from the shoulders (rotation 0, shortened to 0.35 so the
    # water hides them); turned by 150 and at full length they are up and out.
    kids = [
        L.node("head", pos=(0, head_y), scale=(0.72, 0.72), actionTag=t + 3, children=[
            L.sprite(g["hairback"], "hairback"),
            L.sprite(g["face"], "face"),
            L.sprite(g["pupil"], "pupilL", pos=(-36, 2)),
            L.sprite(g["pupil"], "pupilR", pos=(36, 2)),
            L.sprite(g["mouth_smile"], "mouth", pos=(0, -46)),
            L.sprite(g["fringe"], "fringe"),
        ]),
        L.sprite("playing/swim_arm.png", "armL", pos=(-52, 6), anchor=(0.5, 0.92),
                 scale=(1, 0.35), actionTag=t + 1),
        L.sprite("playing/swim_arm.png", "armR", pos=(52, 6), anchor=(0.5, 0.92),
                 scale=(1, 0.35), actionTag=t + 2),
        L.sprite("playing/swim_water.png", "water", pos=(0, 0), anchor=(0.5, 0.86), actionTag=t + 4),
    ]
    for i, (x, y) in enumerate(((-120, 40), (-96, 62), (120, 40), (96, 62))):
        kids.append(L.sprite("playing/drop.png", "drop%d" % i, pos=(x, y), opacity=0, actionTag=t + 5 + i))
    # One stroke a second: the left arm swings up and back, then the right one.
    tracks = [
        L.track(t + 1, "rotation", [(0, 0), (15, 150, "sineInOut"), (30, 0, "sineInOut"), (60, 0)]),
        L.track(t + 2, "rotation", [(0, 0), (30, 0), (45, -150, "sineInOut"), (60, 0, "sineInOut")]),
        L.track(t + 1, "scale", [(0, [1, 0.35]), (12, [1, 1], "sineOut"), (30, [1, 0.35], "sineIn"), (60, [1, 0.35])]),
        L.track(t + 2, "scale", [(0, [1, 0.35]), (30, [1, 0.35]), (42, [1, 1], "sineOut"), (60, [1, 0.35], "sineIn")]),
        L.track(t + 3, "rotation", [(0, 0), (15, -6, "sineInOut"), (45, 6, "sineInOut"), (60, 0, "sineInOut")]),
        L.track(t + 3, "position", [(0, [0, head_y]), (15, [0, head_y + 5], "sineInOut"),
                                    (30, [0, head_y], "sineInOut"), (45, [0, head_y + 5], "sineInOut"),
                                    (60, [0, head_y], "sineInOut")]),
        L.track(t + 4, "scale", [(0, [1, 1]), (30, [1.05, 1], "sineInOut"), (60, [1, 1], "sineInOut")]),
    ]
    for i in range(4):
        f = (20 if i < 2 else 50) + 3 * (i % 2)
        tracks.append(L.track(t + 5 + i, "opacity", [(0, 0), (f - 6, 0), (f, 255), (min(f + 9, 60), 0)]))
    return L.layout_file(L.node("swim", children=kids), L.timeline([("swim", 0, 60)], tracks))


# ---- the layout files ------------------------------------------------------------------------

def playing_file():
    t = TAG_SET
    x0, y0, x1, _ = POOL
    # Butterflies keep to the sky and the edges, off the girls' faces and the bubbles.
    spots = [(40, 600, 0.45), (130, 330, 0.4), (30, 440, 0.4), (250, 620, 0.4), (410, 620, 0.45),
             (930, 470, 0.4), (170, 190, 0.4), (20, 130, 0.4), (350, 150, 0.4), (560, 60, 0.4),
             (840, 40, 0.4), (690, 380, 0.35)]
    (g1, s1), (g2, s2) = GIRL1, GIRL2
    # Girl 1 goes into the pool at the end, so she is under the water in front of her; girl 2
    # stands on the front deck, over the pool's water (her pigtail crosses its right end) and
    # under the items, which fly to her hands and mouth.
    kids = [L.sprite("playing/bg.png", "bg", pos=(480, 320)),
            L.ref("sun.csb", "sun", pos=(620, 590), scale=(0.45, 0.45)),
            L.ref("girl15.csb", "girl1", pos=g1, scale=(s1, s1)),
            L.sprite("playing/pool_front.png", "poolFront", anchor=(0.5, 0),
                     pos=((x0 + x1) / 2, y0 + RIM))]
    ripples = [("ripple1", 290, t + 1), ("ripple2", 230, t + 2), ("ripple3", 160, t + 3)]
    for name, y, tag in ripples:
        kids.append(L.sprite("playing/ripple.png", name, pos=((x0 + x1) / 2, y), actionTag=tag))
    kids.append(L.ref("water.csb", "water", pos=((x0 + x1) / 2, 215), scale=(0.4, 1.0)))
    kids.append(L.ref("girl22.csb", "girl2", pos=g2, scale=(s2, s2)))
    for i, (img, pos) in enumerate(ITEMS):
        kids.append(L.sprite("playing/%s.png" % img, "b%d" % i, pos=pos))
    kids.append(L.ref("swim.csb", "girlSwim", pos=SWIM_START, scale=(0.9, 0.9), visible=False))
    kids += backdrop.butterflies(t + 20, spots)
    for i, pos in enumerate(BUBBLES):
        kids.append(L.sprite("scenePlaying/p%d.png" % i, "f%d" % i, pos=pos, opacity=0))
    cx = (x0 + x1) / 2
    tracks = []
    for n, (name, y, tag) in enumerate(ripples):
        a = n * 130
        d = (18, -16, 14)[n]
        tracks.append(L.track(tag, "position", [(a, [cx, y]), (a + 60, [cx + d, y], "sineInOut"),
                                                (a + 120, [cx, y], "sineInOut")]))
    anims = [("w1", 0, 120), ("w2", 130, 250), ("w3", 260, 380)]
    return L.layout_file(L.screen_root(kids, "playing"), L.timeline(anims, tracks))


# ---- the sounds ------------------------------------------------------------------------------

def effects():
    n = ["-n", "-r", sounds.RATE, "-c", 1, "-b", 16]
    # A toy's play: three bouncy boings, each a little higher, and a small splash.
    toy = [n + ["{}", "synth", 0.16, "sine", "%d:%d" % (f, f * 2), "fade", "q", 0.005, 0.16, 0.1, "pad", d,
                "vol", 0.8]
           for f, d in ((260, 0), (330, 0.22), (420, 0.44))]
    toy.append(n + ["{}", "synth", 0.3, "pinknoise", "highpass", 1500, "fade", "q", 0.01, 0.3, 0.25, "pad", 0.62,
                    "vol", 0.5])
    return {"eat-1.mp3": toy, "eat-2.mp3": sounds.effect_recipes()["eating/eat-2.mp3"]}


# ---- write -----------------------------------------------------------------------------------

def write(out, art, with_sounds=True):
    S = "scenes/"
    out.write_png(S + "playing/bg.png", bg_playing(), quantize=True)
    out.write_png(S + "playing/pool_front.png", pool_front())
    out.write_png(S + "playing/ripple.png", ripple_line())
    for name, fn in ITEM_ART.items():
        out.write_png(S + "playing/%s.png" % name, fn())
    for i, (img, _) in enumerate(ITEMS):
        out.write_png(S + "scenePlaying/p%d.png" % i, bubble(ITEM_ART[img](), tail_left=(i % 2 == 0)),
                      quantize=True)
    out.write_png("Armatures/playing/swim_arm.png", swim_arm(characters.GIRLS["girl1"]["skin"]))
    out.write_png("Armatures/playing/swim_water.png", swim_water())
    out.write_png("Armatures/playing/drop.png", splash_drop())
    out.write_json("Armatures/swim.csb", swim_file(art))
    out.write_json("Armatures/playing.csb", playing_file())
    if with_sounds:
        sounds.write_set(out, effects())

