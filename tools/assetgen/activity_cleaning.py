"""The assets of the cleaning activity: its set "cleaning.csb" (the deck after the party with a
tool cart, the floor brush, the bin button, the sponge, the spray bottle, five pieces of rubbish,
three muddy spots, the dustbin with two stains and a sticky table), its art and its sounds.
Written by assetgen.generate after the shared art; `art` is the girls' sprite names
(characters.write_art), `with_sounds` False skips the sounds.

Depends on common (palette, drawing), layouts, backdrop (the pool-side painting, sea layers,
butterflies), tags and sounds (write_set).

Sections: the set's background; tools; rubbish; dirt and the dustbin; the layout; sounds; write.
The tools that the scene scales keep their layout scale as the rest scale the scene returns them
to: the brush 0.25, the sponge 0.3, so their pictures are drawn large.
"""
import math

import backdrop
import layouts as L
import sounds
import tags
from common import (PAL, canvas, rrect, ellipse, blob, fill_soft, highlight, shadow, darker, lighter, mix,
                    polyline, rounded)

TAG = tags.first("cleaning.csb")
IMG = "cleaning/"

# ---- the set's background -------------------------------------------------------------------


def side_table(c, cx, top):
    """A round white side table standing on the deck, its top centred at (cx, top)."""
    shadow(c, cx, top + 150, 70, 14, 0.2)
    rounded(c, cx - 10, top + 14, 20, 130, 8, (0.86, 0.88, 0.92))
    c.new_path()
    ellipse(c, cx, top + 146, 46, 10)
    fill_soft(c, (0.86, 0.88, 0.92))
    c.new_path()
    ellipse(c, cx, top + 10, 90, 18)
    fill_soft(c, (0.80, 0.83, 0.88))
    c.new_path()
    ellipse(c, cx, top, 90, 22)
    fill_soft(c, PAL["white"], shade=False)
    highlight(c, cx - 36, top - 6, 26, 5, 0.7)


def bg_cleaning():
    s, c = canvas(960, 640)
    backdrop.poolside(c, 300, ((140, 120, 0.8), (760, 90, 0.9), (470, 180, 0.6)), 290, (-20, 230, 980, 330))
    side_table(c, 690, 408)
    return s


# ---- tools ----------------------------------------------------------------------------------

WOOD = (0.86, 0.62, 0.38)
CART_SHELVES = (42, 162, 282, 402)


def floor_brush():
    """A scrubbing brush on a long handle, drawn four times as large as it stands on the cart."""
    s, c = canvas(320, 400)
    c.save()                                  # handle, leaning right
    c.translate(160, 300)
    c.rotate(math.radians(18))
    rounded(c, -14, -290, 28, 300, 14, WOOD, width=6)
    rounded(c, -20, -300, 40, 44, 16, PAL["coral"], width=6)  # grip
    c.restore()
    rounded(c, 30, 272, 260, 64, 26, PAL["lilac"], width=7)  # brush head
    highlight(c, 110, 290, 60, 9, 0.5)
    c.set_source_rgb(*PAL["sun"])             # bristles
    for x in range(46, 280, 14):
        rounded(c, x - 5, 332, 10, 50, 5, PAL["sun"], width=3)
    return s


def bin_button():
    """The button that calls the dustbin: a round mint badge with a little bin and an arrow in."""
    size = 96
    s, c = canvas(size, size + 6)
    h = size / 2
    ellipse(c, h, h + 6, h - 4, h - 4)
    c.set_source_rgb(*darker(PAL["sun_dark"], 0.6))
    c.fill()
    c.new_path()
    ellipse(c, h, h, h - 4, h - 4)
    fill_soft(c, PAL["sun"], width=4)
    highlight(c, h - 12, h - 22, 20, 8, 0.45)
    mini_bin(c, h, h + 2, 0.3)
    return s


def mini_bin(c, cx, cy, k):
    """The dustbin's shape, centred at (cx, cy) and scaled by k (the bin picture is 200 x 250)."""
    c.save()
    c.translate(cx - 100 * k, cy - 125 * k)
    c.scale(k, k)
    _bin_shape(c, 3.0 / k)
    c.restore()


def _bin_shape(c, width):
    green = (0.30, 0.70, 0.50)
    c.new_path()
    polyline(c, [(30, 60), (170, 60), (156, 226), (44, 226)], close=True)
    fill_soft(c, green, width=width)
    for x in (72, 100, 128):                  # ribs
        c.new_path()
        rrect(c, x - 6, 86, 12, 118, 6)
        c.set_source_rgba(*darker(green, 0.8), 0.8)
        c.fill()
    rounded(c, 16, 34, 168, 34, 14, darker(green, 0.9), width=width)  # lid
    rounded(c, 80, 16, 40, 24, 10, darker(green, 0.9), width=width)  # lid handle
    for x in (58, 142):                       # wheels
        c.new_path()
        ellipse(c, x, 228, 16, 16)
        fill_soft(c, (0.28, 0.28, 0.34), width=width)


def sponge():
    """A yellow sponge with a green scrubbing layer, drawn large (it rests at scale 0.3)."""
    s, c = canvas(320, 220)
    rounded(c, 16, 14, 288, 58, 22, PAL["leaf"], width=7)  # scrubbing layer
    rounded(c, 16, 62, 288, 144, 30, PAL["sun"], width=7)
    c.set_source_rgba(*PAL["sun_dark"], 0.75)
    for x, y, r in ((60, 110, 12), (120, 150, 9), (190, 104, 14), (250, 160, 10), (96, 182, 7),
                    (226, 132, 6), (160, 176, 8), (270, 104, 7)):
        ellipse(c, x, y, r, r * 0.8)
        c.fill()
    highlight(c, 90, 84, 50, 10, 0.5)
    for x, y, r in ((292, 30, 16), (270, 12, 10), (306, 56, 8)):   # a few soap bubbles
        ellipse(c, x, y, r, r)
        c.set_source_rgba(1, 1, 1, 0.55)
        c.fill_preserve()
        c.set_source_rgba(*PAL["water_dark"], 0.8)
        c.set_line_width(2.5)
        c.stroke()
    return s


def spray_bottle():
    s, c = canvas(120, 172)
    rounded(c, 24, 64, 72, 104, 20, PAL["water_light"], width=4)  # bottle
    rounded(c, 30, 100, 60, 40, 10, PAL["white"], shade=False, width=3)  # label with a bubble
    ellipse(c, 60, 120, 10, 10)
    c.set_source_rgb(*PAL["water"])
    c.fill()
    rounded(c, 42, 44, 36, 26, 6, PAL["coral"], width=4)  # neck
    c.new_path()
    polyline(c, [(30, 18), (92, 18), (100, 34), (78, 48), (30, 48)], close=True)
    fill_soft(c, PAL["coral"], width=4)       # trigger head
    c.new_path()
    c.move_to(84, 40)
    c.curve_to(92, 56, 88, 68, 80, 76)
    c.set_source_rgba(*darker(PAL["coral"], 0.6), 1)
    c.set_line_width(7)
    c.stroke()                                # trigger
    rounded(c, 8, 24, 24, 12, 5, darker(PAL["coral"], 0.9), width=3)  # nozzle
    highlight(c, 42, 84, 8, 18, 0.5)
    return s


def cart():
    """The blue cleaning cart the four tools stand on: four shelves on wheels. Its shelf tops lie
    at 42, 162, 282 and 402 pixels above the picture's bottom edge (SHELVES)."""
    w, h = 150, 500
    s, c = canvas(w, h)
    blue = (0.40, 0.62, 0.92)
    for x in (14, w - 14):                    # posts
        rounded(c, x - 8, 40, 16, h - 70, 8, darker(blue, 0.85), width=3)
    for top in CART_SHELVES:
        rounded(c, 2, h - top, w - 4, 18, 8, blue, width=3)
    for x in (30, w - 30):
        c.new_path()
        ellipse(c, x, h - 14, 13, 13)
        fill_soft(c, (0.28, 0.28, 0.34), width=3)
    return s


# ---- rubbish --------------------------------------------------------------------------------


def banana_peel():
    s, c = canvas(120, 96)
    yellow = (1.0, 0.86, 0.30)
    for pts in ([(60, 50), (20, 60), (8, 82), (26, 86), (52, 64)],
                [(60, 50), (100, 60), (112, 82), (94, 86), (68, 64)],
                [(58, 50), (46, 80), (58, 92), (70, 80), (62, 50)]):
        c.new_path()
        blob(c, pts)
        fill_soft(c, yellow, width=3.5)
    c.new_path()
    blob(c, [(46, 54), (50, 18), (60, 8), (70, 18), (74, 54)])
    fill_soft(c, lighter(yellow, 0.5), width=3.5)
    rounded(c, 54, 2, 12, 14, 4, PAL["brown"], width=3)
    return s


def soda_can():
    """A dented soda can lying on its side."""
    s, c = canvas(120, 76)
    red = PAL["coral"]
    c.new_path()
    polyline(c, [(18, 12), (56, 16), (66, 26), (102, 14), (102, 62), (64, 54), (54, 62), (18, 64)], close=True)
    fill_soft(c, red, width=3.5)
    c.new_path()
    ellipse(c, 104, 38, 10, 24)
    fill_soft(c, (0.82, 0.84, 0.88), width=3.5)
    c.new_path()
    ellipse(c, 16, 38, 8, 26)
    fill_soft(c, darker(red, 0.85), width=3.5)
    c.new_path()                              # a white wave on the side
    c.move_to(24, 40)
    c.curve_to(40, 28, 56, 52, 96, 36)
    c.set_source_rgb(1, 1, 1)
    c.set_line_width(6)
    c.stroke()
    return s


def paper_ball():
    """A crumpled ball of paper: a lumpy outline with folds, grey-blue in the creases."""
    s, c = canvas(92, 84)
    outline = [(44, 4), (58, 10), (72, 8), (86, 28), (82, 44), (88, 58), (72, 74), (54, 80), (36, 74),
               (18, 78), (6, 56), (12, 40), (6, 24), (24, 12)]
    c.new_path()
    polyline(c, outline, close=True)
    fill_soft(c, PAL["white"], width=3.5)
    c.set_source_rgba(0.55, 0.62, 0.78, 0.5)
    for tri in (((24, 12), (40, 34), (12, 40)), ((58, 10), (52, 36), (72, 8)), ((82, 44), (56, 50), (72, 74)),
                ((36, 74), (40, 52), (18, 78))):
        c.new_path()
        polyline(c, tri, close=True)
        c.fill()
    c.set_source_rgba(*PAL["outline"], 0.5)
    c.set_line_width(2.5)
    for pts in (((40, 34), (52, 36), (56, 50), (40, 52), (40, 34)), ((12, 40), (40, 34)), ((52, 36), (44, 4)),
                ((56, 50), (82, 44)), ((40, 52), (36, 74))):
        c.new_path()
        polyline(c, pts)
        c.stroke()
    return s


def apple_core():
    s, c = canvas(80, 108)
    red = (0.93, 0.30, 0.30)
    c.new_path()
    blob(c, [(40, 30), (60, 22), (66, 30), (56, 44), (50, 62), (58, 80), (66, 92), (40, 98), (14, 92),
             (22, 80), (30, 62), (24, 44), (14, 30), (20, 22)])
    fill_soft(c, PAL["cream"], width=3.5)
    c.new_path()
    blob(c, [(14, 30), (20, 16), (40, 12), (60, 16), (66, 30), (40, 26)])
    fill_soft(c, red, width=3.5)
    c.new_path()
    blob(c, [(14, 92), (40, 88), (66, 92), (58, 104), (22, 104)])
    fill_soft(c, red, width=3.5)
    rounded(c, 37, 0, 7, 16, 3, PAL["brown"], width=2.5)
    c.new_path()
    blob(c, [(44, 8), (58, 2), (64, 8), (52, 14)])
    fill_soft(c, PAL["leaf"], width=2.5)
    for x, y in ((36, 52), (44, 60)):
        ellipse(c, x, y, 3, 5)
        c.set_source_rgb(*PAL["brown"])
        c.fill()
    return s


def juice_box():
    s, c = canvas(84, 112)
    rounded(c, 12, 30, 60, 78, 8, PAL["mint"], width=3.5)
    rounded(c, 18, 52, 48, 34, 8, PAL["white"], shade=False, width=2.5)
    ellipse(c, 42, 69, 11, 11)                # an orange on the label
    c.set_source_rgb(*PAL["sun_dark"])
    c.fill()
    c.new_path()                              # bent straw
    c.move_to(52, 32)
    c.line_to(52, 12)
    c.line_to(68, 4)
    c.set_source_rgb(*PAL["pink"])
    c.set_line_width(8)
    c.stroke()
    c.new_path()
    c.move_to(52, 32)
    c.line_to(52, 12)
    c.line_to(68, 4)
    c.set_source_rgba(*PAL["outline"], 0.35)
    c.set_line_width(2)
    c.stroke()
    return s


RUBBISH = [("banana", banana_peel), ("can", soda_can), ("paper", paper_ball), ("apple", apple_core),
           ("juice", juice_box)]


# ---- dirt and the dustbin -------------------------------------------------------------------

MUD = (0.55, 0.38, 0.24)


def mud_spot(seed):
    """A flat muddy puddle with splashes around it; three shapes, chosen by seed."""
    s, c = canvas(150, 96)
    k = [(0, 0, 0), (6, -4, 8), (-6, 4, -6)][seed % 3]
    c.new_path()
    blob(c, [(18, 50 + k[0]), (30, 30), (52, 30), (70, 16 + k[1]), (96, 26), (124, 24), (134, 46 + k[2]),
             (120, 66), (100, 78), (72, 70), (46, 80), (26, 70)])
    c.set_source_rgba(*MUD, 0.9)
    c.fill()
    c.new_path()
    blob(c, [(44, 50), (64, 38), (94, 40), (108, 54), (86, 64), (58, 62)])
    c.set_source_rgba(*darker(MUD, 0.75), 0.8)
    c.fill()
    for x, y, r in ((10, 24, 7), (140, 82, 6), (132, 12, 5), (22, 88, 5), (80, 6, 4), (146, 60, 4)):
        ellipse(c, x, y, r, r * 0.8)
        c.set_source_rgba(*MUD, 0.9)
        c.fill()
    return s


def gunk(w, h, col):
    """A smear of dirt with drips, for the bin and the table."""
    s, c = canvas(w, h)
    c.new_path()
    blob(c, [(w * 0.1, h * 0.45), (w * 0.3, h * 0.12), (w * 0.6, h * 0.16), (w * 0.9, h * 0.35),
             (w * 0.82, h * 0.7), (w * 0.5, h * 0.82), (w * 0.2, h * 0.74)])
    fill_soft(c, col, outline=False)
    for x, y, r in ((0.08, 0.15, 0.06), (0.92, 0.85, 0.05), (0.7, 0.05, 0.04)):
        ellipse(c, w * x, h * y + 2, w * r, w * r)
        c.set_source_rgb(*col)
        c.fill()
    c.new_path()
    blob(c, [(w * 0.3, h * 0.45), (w * 0.5, h * 0.3), (w * 0.7, h * 0.42), (w * 0.5, h * 0.6)])
    c.set_source_rgba(*darker(col, 0.75), 0.7)
    c.fill()
    return s


def dustbin():
    s, c = canvas(200, 250)
    _bin_shape(c, 5.0)
    highlight(c, 60, 48, 30, 5, 0.45)
    return s


# ---- the layout -----------------------------------------------------------------------------

# The cart stands at (80, 270), its bottom edge at y 20; each tool rests on a shelf. The brush's
# anchor is the middle of its head, the point it scrubs with.
CART_POS = (80, 270)
TOOLS = [  # name, image, position, scale, anchor
    ("btn0", "brush.png", (80, 20 + 402 + 20), 0.25, (0.5, 0.24)),
    ("btn1", "bin_button.png", (82, 20 + 282 + 50), 1.0, None),
    ("btn2", "sponge.png", (80, 20 + 162 + 33), 0.3, None),
    ("btn3", "spray.png", (80, 20 + 42 + 60), 0.7, None),
]
RUBBISH_AT = [(300, 84), (440, 104), (660, 76), (350, 170), (560, 58)]
SPOTS = {1: (559, 155), 2: (197, 191), 3: (454, 223)}
BIN_HOME = (870, 176)
# The girls stand at the pool's edge behind the mess. The finger-follow measures from a point as
# high above a girl's feet again as her eyes are (580 rig units): at this size and height that point
# stays well under the top edge, so the pupils move a little toward the finger and never leave
# the eyes.
GIRL_SCALE = 0.52
GIRL2_AT = (330, 250)
GIRL1_AT = (570, 250)
TABLE_STAIN = (690, 236)
BUTTERFLIES = [(40, 560, 0.45), (250, 470, 0.4), (420, 600, 0.45), (560, 470, 0.4), (720, 610, 0.45),
               (780, 500, 0.4), (220, 420, 0.35), (320, 560, 0.4), (880, 420, 0.35), (540, 540, 0.4),
               (940, 620, 0.35), (640, 400, 0.35)]


def cleaning_file():
    b = TAG
    sea, tracks, anims = backdrop.sea(b, 312, 322, 280)
    kids = [L.sprite(IMG + "bg.png", "bg", pos=(480, 320))] + sea + [
            L.ref("sun.csb", "sun", pos=(620, 560), scale=(0.5, 0.5)),
            L.ref("girl25.csb", "girl2", pos=GIRL2_AT, scale=(GIRL_SCALE, GIRL_SCALE)),
            L.ref("girl15.csb", "girl1", pos=GIRL1_AT, scale=(GIRL_SCALE, GIRL_SCALE))]
    for i, pos in SPOTS.items():
        kids.append(L.sprite(IMG + "mud%d.png" % i, "fixed%d" % i, pos=pos))
    kids.append(L.sprite(IMG + "juice_stain.png", "fixed6", pos=TABLE_STAIN))
    kids.append(L.sprite(IMG + "cart.png", "stand", pos=CART_POS))
    for name, image, pos, sc, anchor in TOOLS:
        kids.append(L.sprite(IMG + image, name, pos=pos, scale=(sc, sc), anchor=anchor))
    for i, ((img, _), pos) in enumerate(zip(RUBBISH, RUBBISH_AT)):
        kids.append(L.sprite(IMG + "rubbish_%s.png" % img, "btn%d" % (4 + i), pos=pos,
                             rot=(-12, 8, 0, 14, -6)[i]))
    # The bin's stains are its children, in its own space (the picture is 200 x 250, origin bottom-left).
    kids.append(L.sprite(IMG + "dustbin.png", "fixed0", pos=BIN_HOME, children=[
        L.sprite(IMG + "bin_stain1.png", "fixed4", pos=(76, 70)),
        L.sprite(IMG + "bin_stain2.png", "fixed5", pos=(130, 140)),
    ]))
    kids += backdrop.butterflies(b + 20, BUTTERFLIES)
    return L.layout_file(L.screen_root(kids, "cleaning"), L.timeline(anims, tracks))


# ---- sounds ---------------------------------------------------------------------------------

def effects():
    n = ["-n", "-r", sounds.RATE, "-c", 1, "-b", 16]
    return {
        # Bristles on the floor: short bursts of filtered noise, four strokes, looping cleanly.
        "cleaning/floor-brush.mp3": [n + ["{}", "synth", 0.16, "pinknoise", "bandpass", 2200, "1200h", "fade", "q",
                                          0.03, 0.16, 0.08, "pad", d, "vol", 0.6]
                                     for d in (0, 0.2, 0.4, 0.6)],
        # A sponge squeaking back and forth.
        "cleaning/rubbing.mp3": [n + ["{}", "synth", 0.18, "sine", f, "tremolo", 18, 60, "fade", "q", 0.03, 0.18, 0.06,
                                      "pad", d, "vol", 0.35]
                                 for f, d in (("900:1300", 0), ("1300:900", 0.22))],
        # A piece landing in the bin: a hollow thump and the lid's clack.
        "cleaning/dustbin.mp3": [n + ["{}", "synth", 0.22, "sine", "160:60", "fade", "q", 0, 0.22, 0.18],
                                 n + ["{}", "synth", 0.06, "brownnoise", "bandpass", 1800, "800h", "fade", "q", 0,
                                      0.06, 0.05, "pad", 0.08, "vol", 0.8]],
    }


def write(out, art, with_sounds=True):
    S = "scenes/" + IMG
    out.write_png(S + "bg.png", bg_cleaning())
    out.write_png(S + "brush.png", floor_brush(), quantize=True)
    out.write_png(S + "bin_button.png", bin_button(), quantize=True)
    out.write_png(S + "sponge.png", sponge(), quantize=True)
    out.write_png(S + "spray.png", spray_bottle(), quantize=True)
    out.write_png(S + "cart.png", cart(), quantize=True)
    out.write_png(S + "dustbin.png", dustbin(), quantize=True)
    for name, fn in RUBBISH:
        out.write_png(S + "rubbish_%s.png" % name, fn(), quantize=True)
    for i in SPOTS:
        out.write_png(S + "mud%d.png" % i, mud_spot(i), quantize=True)
    out.write_png(S + "bin_stain1.png", gunk(70, 52, mix(MUD, PAL["leaf_dark"], 0.3)), quantize=True)
    out.write_png(S + "bin_stain2.png", gunk(60, 46, mix(MUD, PAL["leaf_dark"], 0.3)), quantize=True)
    out.write_png(S + "juice_stain.png", gunk(120, 44, (0.62, 0.30, 0.62)), quantize=True)
    out.write_json("Armatures/cleaning.csb", cleaning_file())
    if with_sounds:
        sounds.write_set(out, effects())
