"""The assets of the spa activity: its set "spa.csb" (background, the tools "btn0" to "btn8", "btn10"
and "btn11", the targets "fixed0" to "fixed5", the two girls, butterflies, water, sun and the wave
animations "w1" to "w3"), the towel images, the two particle emitters and the spa's sounds.
Written by assetgen.generate after the shared art; `art` is the girls' sprite names
(characters.write_art), `with_sounds` False skips the sounds.

Depends on common, layouts, props, backdrop (the pool-side painting, sea layers, butterflies),
characters (the rig, for placing the face layers), particles (the emitter key set), tags and
sounds (write_set).

Geometry: girl 1 lies on the mat with her head to the left (rotated -90), her face centred on
GIRL1_FACE; girl 2 stands in front of the pool, her face centred on GIRL2_FACE. The mask and wet
layers are drawn in head space (y up, origin at the head centre) and placed on those faces with
the girls' own scale and rotation, so they sit exactly over the face art. The code's fixed points
(the water-drop bottle's working points, the hand, the steamer's course) fall on these faces.

Sections: tool art; face layers; set pieces; emitters; the layout; sounds; write.
"""
import math

import cairo

import backdrop
import characters
import layouts as L
import particles
import props
import sounds
import tags
from common import (PAL, canvas, rrect, ellipse, blob, fill_soft, highlight, darker, lighter, mix, polyline,
                    rounded)

BASE = tags.first("spa.csb")   # this file's action tags and tags count up from here
IMG = "scenes/sceneSpa/"   # found under the "scenes" search folder as scenes/sceneSpa/...
OUT = "scenes/" + IMG

GIRL1_SCALE, GIRL2_SCALE = 0.85, 1.05
GIRL1_FACE, GIRL2_FACE = (400, 200), (530, 405)
HEAD_RISE = characters.NECK + characters.HEAD_UP        # rig height of the head centre
GIRL1_POS = (GIRL1_FACE[0] + HEAD_RISE * GIRL1_SCALE, GIRL1_FACE[1])   # head to the left
GIRL2_POS = (GIRL2_FACE[0], GIRL2_FACE[1] - HEAD_RISE * GIRL2_SCALE)
# Content sizes of the girls' nodes: wide enough that parking past the right edge hides them.
GIRL_SIZE = (360, 600)

FACE_CANVAS = 220      # face layers: a square around the head centre


# ---- tool art --------------------------------------------------------------------------------

def sponge():
    s, c = canvas(116, 84)
    rounded(c, 8, 10, 100, 64, 20, PAL["sun"])
    rounded(c, 8, 50, 100, 24, 12, PAL["pink"], width=3)
    for x, y, r in ((28, 26, 5), (50, 34, 4), (72, 24, 6), (90, 38, 4), (40, 44, 3), (64, 44, 3)):
        ellipse(c, x, y, r, r * 0.8)
        c.set_source_rgba(*darker(PAL["sun_dark"], 0.9), 0.8)
        c.fill()
    highlight(c, 34, 18, 16, 4, 0.5)
    return s


def cream_jar():
    """An open jar of green face cream, its lid leaning behind it."""
    s, c = canvas(120, 110)
    c.new_path()
    ellipse(c, 84, 34, 30, 26)           # the lid, standing behind
    fill_soft(c, PAL["pink"])
    c.new_path()
    ellipse(c, 84, 34, 18, 14)
    fill_soft(c, lighter(PAL["pink"], 0.3), outline=False)
    rounded(c, 14, 50, 82, 52, 14, PAL["white"])  # jar body
    rounded(c, 14, 64, 82, 16, 4, PAL["lilac"], width=2.5)  # label band
    c.new_path()
    ellipse(c, 55, 52, 41, 13)            # rim and the cream inside
    fill_soft(c, PAL["white"], width=3)
    c.new_path()
    blob(c, [(20, 52), (38, 40), (55, 34), (70, 40), (90, 52), (55, 60)])
    fill_soft(c, PAL["mint"], width=3)
    highlight(c, 46, 42, 10, 4, 0.6)
    highlight(c, 26, 86, 5, 10, 0.5)
    return s


def cucumber_plate():
    s, c = canvas(130, 84)
    c.new_path()
    ellipse(c, 65, 58, 60, 20)
    fill_soft(c, PAL["white"])
    c.new_path()
    ellipse(c, 65, 56, 44, 12)
    fill_soft(c, lighter(PAL["water_light"], 0.5), outline=False)
    for cx, cy in ((40, 42), (88, 42), (64, 30)):
        c.new_path()
        ellipse(c, cx, cy, 22, 20)
        fill_soft(c, PAL["leaf_dark"], width=3)
        c.new_path()
        ellipse(c, cx, cy, 17, 15)
        fill_soft(c, lighter(PAL["mint"], 0.45), outline=False)
        c.set_source_rgba(*PAL["cream"], 0.9)
        for k in range(6):
            a = k * math.pi / 3
            ellipse(c, cx + 8 * math.cos(a), cy + 7 * math.sin(a), 2.2, 3)
            c.fill()
    return s


def flower():
    """A pink spa flower for the hair."""
    s, c = canvas(104, 104)
    c.translate(52, 52)
    for k in range(5):
        a = k * 2 * math.pi / 5 - math.pi / 2
        c.new_path()
        ellipse(c, 24 * math.cos(a), 24 * math.sin(a), 22, 22)
        fill_soft(c, PAL["coral"] if k % 2 else PAL["pink"], width=3)
    c.new_path()
    ellipse(c, 0, 0, 14, 14)
    fill_soft(c, PAL["sun"], width=3)
    highlight(c, -4, -5, 5, 3, 0.6)
    return s


BOTTLE_W, BOTTLE_H = 84, 150
NOZZLE = (42, 148)      # canvas point of the nozzle tip (y down)


def bottle():
    """A water-drop bottle: a rubber bulb on a glass body that ends in a thin nozzle at the bottom.
    The liquid inside is its own sprite ("c1"), so it can sink while the drops fall."""
    s, c = canvas(BOTTLE_W, BOTTLE_H)
    c.new_path()                           # nozzle
    polyline(c, [(34, 110), (50, 110), (45, 146), (39, 146)], close=True)
    fill_soft(c, lighter(PAL["water"], 0.4), width=3)
    c.new_path()                           # glass body
    rrect(c, 14, 44, 56, 72, 18)
    c.set_source_rgba(*lighter(PAL["water_light"], 0.5), 0.55)
    c.fill_preserve()
    c.set_source_rgba(*mix(PAL["water_dark"], PAL["outline"], 0.5), 0.9)
    c.set_line_width(4)
    c.stroke()
    rounded(c, 20, 34, 44, 14, 5, PAL["lilac_dark"], width=3)  # collar and bulb
    c.new_path()
    blob(c, [(24, 36), (22, 16), (42, 4), (62, 16), (60, 36)])
    fill_soft(c, PAL["lilac"])
    highlight(c, 34, 16, 6, 8, 0.5)
    highlight(c, 26, 80, 4, 20, 0.7)
    return s


LIQUID_W, LIQUID_H = 46, 54


def bottle_liquid():
    s, c = canvas(LIQUID_W, LIQUID_H)
    c.new_path()
    rrect(c, 2, 2, LIQUID_W - 4, LIQUID_H - 4, 13)
    g = cairo.LinearGradient(0, 0, 0, LIQUID_H)
    g.add_color_stop_rgba(0, *PAL["water_light"], 0.95)
    g.add_color_stop_rgba(1, *PAL["water"], 0.95)
    c.set_source(g)
    c.fill()
    highlight(c, 14, 16, 4, 10, 0.6)
    return s


def towel_folded():
    return props.towel(130, 78)


def towel_held():
    """The towel unfolded in the hand: a soft square with stripes and a fringe at the bottom."""
    s, c = canvas(150, 140)
    c.new_path()
    blob(c, [(14, 16), (75, 8), (136, 16), (140, 70), (136, 118), (75, 126), (14, 118), (10, 70)])
    fill_soft(c, PAL["mint"])
    c.save()
    c.new_path()
    blob(c, [(14, 16), (75, 8), (136, 16), (140, 70), (136, 118), (75, 126), (14, 118), (10, 70)])
    c.clip()
    for k, col in enumerate((PAL["white"], PAL["lilac"], PAL["white"])):
        c.rectangle(0, 84 + k * 11, 150, 6)
        c.set_source_rgb(*col)
        c.fill()
    c.restore()
    c.set_source_rgb(*PAL["mint_dark"])
    c.set_line_width(3)
    for x in range(22, 132, 10):
        c.move_to(x, 124)
        c.line_to(x, 134)
    c.stroke()
    highlight(c, 48, 30, 24, 8, 0.35)
    return s


STEAMER_W, STEAMER_H = 300, 460
STEAM_OUTLET = (150, 30)    # canvas point where the steam leaves (y down)


def steamer():
    """A face steamer: wheeled foot, a column, a round water tank and a hood that opens upwards."""
    s, c = canvas(STEAMER_W, STEAMER_H)
    for x in (70, 150, 230):                 # wheels
        c.new_path()
        ellipse(c, x, 440, 16, 14)
        fill_soft(c, PAL["outline"], width=3)
    rounded(c, 50, 410, 200, 26, 13, PAL["lilac_dark"])  # foot
    rounded(c, 136, 250, 28, 166, 12, PAL["white"])  # column
    c.new_path()
    ellipse(c, 150, 210, 110, 80)            # water tank
    fill_soft(c, PAL["lilac"])
    c.new_path()
    ellipse(c, 150, 214, 50, 36)
    c.set_source_rgba(*lighter(PAL["water_light"], 0.2), 0.9)
    c.fill()
    c.new_path()
    rrect(c, 128, 238, 44, 8, 4)             # water line
    c.set_source_rgba(*PAL["water"], 0.9)
    c.fill()
    rounded(c, 136, 120, 28, 40, 10, PAL["white"])  # neck
    c.new_path()                             # hood, wide open at the top
    c.move_to(82, 40)
    c.curve_to(100, 90, 120, 122, 150, 126)
    c.curve_to(180, 122, 200, 90, 218, 40)
    c.curve_to(190, 24, 110, 24, 82, 40)
    c.close_path()
    fill_soft(c, PAL["white"])
    c.new_path()
    ellipse(c, 150, 38, 64, 14)
    fill_soft(c, lighter(PAL["water_light"], 0.4), width=3)
    for x, col in ((114, PAL["coral"]), (150, PAL["sun"]), (186, PAL["mint_dark"])):   # buttons
        c.new_path()
        ellipse(c, x, 190, 10, 10)
        fill_soft(c, col, width=2.5)
    highlight(c, 112, 180, 14, 22, 0.35)
    highlight(c, 110, 70, 8, 16, 0.5)
    for x, y, r in ((130, 18, 20), (158, 10, 24), (184, 20, 18)):   # a puff of steam
        c.new_path()
        ellipse(c, x, y, r, r * 0.8)
        fill_soft(c, PAL["white"], width=3, shade=False)
    return s


def water_bowl():
    """The stand of the water-drop bottle: a little round table with a bowl of water on it."""
    s, c = canvas(170, 190)
    rounded(c, 74, 60, 22, 110, 8, PAL["trunk"])  # leg
    c.new_path()
    ellipse(c, 85, 176, 52, 10)              # foot
    fill_soft(c, darker(PAL["trunk"], 0.9))
    c.new_path()
    ellipse(c, 85, 58, 80, 20)               # table top
    fill_soft(c, PAL["sand"])
    c.new_path()                             # bowl beside the bottle's place
    c.move_to(100, 44)
    c.curve_to(104, 70, 156, 70, 160, 44)
    c.close_path()
    fill_soft(c, lighter(PAL["water_light"], 0.3))
    c.new_path()
    ellipse(c, 130, 44, 30, 8)
    fill_soft(c, PAL["water"], width=3)
    highlight(c, 122, 42, 10, 3, 0.6)
    return s


def drop(size=22):
    s, c = canvas(size, int(size * 1.35))
    w, h = size, size * 1.35
    c.new_path()
    c.move_to(w / 2, 2)
    c.curve_to(w * 0.9, h * 0.45, w - 2, h - 4, w / 2, h - 2)
    c.curve_to(2, h - 4, w * 0.1, h * 0.45, w / 2, 2)
    c.close_path()
    fill_soft(c, PAL["water"], width=2.5)
    highlight(c, w * 0.4, h * 0.62, w * 0.12, h * 0.14, 0.8)
    return s


# ---- face layers: head space, y up, origin at the head centre ------------------------------------

def face_canvas():
    s, c = canvas(FACE_CANVAS, FACE_CANVAS)
    c.translate(FACE_CANVAS / 2, FACE_CANVAS / 2)
    c.scale(1, -1)
    return s, c


FACE_OUTLINE = [(0, 88), (62, 74), (94, 30), (90, -34), (58, -78), (0, -92), (-58, -78),
                (-90, -34), (-94, 30), (-62, 74)]


def face_mask():
    """A thick green cream mask over the face below the fringe, with the eyes and mouth left free."""
    s, c = face_canvas()
    c.save()
    c.new_path()
    blob(c, FACE_OUTLINE)
    c.clip()
    c.new_path()
    c.rectangle(-100, -100, 200, 146)
    for sx in (-1, 1):
        ellipse(c, sx * characters.EYE_DX, characters.EYE_Y, 30, 33)
    ellipse(c, 0, characters.MOUTH_Y, 28, 18)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    g = cairo.LinearGradient(0, 46, 0, -100)
    g.add_color_stop_rgb(0, *lighter(PAL["mint"], 0.25))
    g.add_color_stop_rgb(1, *PAL["mint_dark"])
    c.set_source(g)
    c.fill()
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    # the cream's soft top edge and little dabs, so it reads as cream and not as skin
    c.set_source_rgba(*lighter(PAL["mint"], 0.55), 1.0)
    for x in range(-96, 100, 24):
        ellipse(c, x, 44, 14, 8)
        c.fill()
    c.set_source_rgba(1, 1, 1, 0.55)
    for x, y in ((-60, -10), (62, -14), (-20, -70), (30, -66), (-70, 24), (74, 22), (0, -10)):
        ellipse(c, x, y, 5, 3.5)
        c.fill()
    c.restore()
    c.set_source_rgba(*PAL["mint_dark"], 0.9)    # a rim around the eyes and the mouth
    c.set_line_width(3)
    for sx in (-1, 1):
        ellipse(c, sx * characters.EYE_DX, characters.EYE_Y, 30, 33)
        c.stroke()
    ellipse(c, 0, characters.MOUTH_Y, 28, 18)
    c.stroke()
    return s


def face_wet():
    """A wet shine over the whole face: a cool sheen, glints and big water drops."""
    s, c = face_canvas()
    c.save()
    c.new_path()
    blob(c, FACE_OUTLINE)
    c.clip()
    c.new_path()
    blob(c, FACE_OUTLINE)
    c.set_source_rgba(*PAL["water_light"], 0.35)
    c.fill()
    c.set_source_rgba(1, 1, 1, 0.6)              # glints
    c.set_line_width(6)
    for x0, y0 in ((-70, 30), (50, 60), (60, -40)):
        c.move_to(x0, y0)
        c.curve_to(x0 + 6, y0 + 10, x0 + 16, y0 + 14, x0 + 24, y0 + 14)
        c.stroke()
    c.restore()
    for x, y, k in ((-64, -20, 1.0), (66, -26, 0.9), (-30, -70, 0.8), (34, -72, 0.9), (0, 66, 0.8),
                    (-80, 36, 0.7), (82, 30, 0.8), (0, -16, 0.6)):
        d = drop(int(22 * k))
        c.save()
        c.translate(x, y)
        c.scale(1, -1)
        c.set_source_surface(d, -d.get_width() / 2, -d.get_height() / 2)
        c.paint()
        c.restore()
    return s


# ---- set pieces ----------------------------------------------------------------------------------

def background():
    s, c = canvas(960, 640)
    backdrop.poolside(c, 330, ((140, 110, 0.8), (480, 70, 0.7), (820, 130, 0.9)), 330, (-20, 250, 980, 360))
    # the spa corner: a lilac rug under the mat, candles and pebbles on the deck
    c.new_path()
    ellipse(c, 470, 470, 330, 120)
    c.set_source_rgba(*PAL["lilac"], 0.45)
    c.fill()
    for x, y in ((300, 600), (650, 608), (720, 590)):
        c.new_path()
        ellipse(c, x, y, 20, 9)
        fill_soft(c, mix(PAL["sand_dark"], PAL["outline"], 0.2), width=2.5)
    for x in (580, 604):
        rounded(c, x - 9, 560, 18, 26, 6, PAL["cream"], width=2.5)
        c.new_path()
        ellipse(c, x, 552, 5, 9)
        fill_soft(c, PAL["sun"], outline=False)
    return s


def mat():
    """A padded spa mat seen from above, with its pillow at the left end."""
    s, c = canvas(470, 200)
    rounded(c, 10, 20, 450, 166, 36, PAL["white"])
    c.save()
    rrect(c, 10, 20, 450, 166, 36)
    c.clip()
    for y in (50, 92, 134):
        c.rectangle(0, y, 470, 16)
        c.set_source_rgba(*PAL["water_light"], 0.8)
        c.fill()
    c.restore()
    rounded(c, 24, 40, 120, 126, 40, PAL["pink"])
    highlight(c, 60, 64, 22, 8, 0.5)
    return s


def trolley():
    """A wooden shelf on wheels that holds the tools."""
    s, c = canvas(270, 460)
    for x in (22, 236):
        rounded(c, x, 20, 14, 410, 6, PAL["trunk"], width=3)
    for y in (118, 262, 414):
        rounded(c, 6, y, 258, 20, 8, PAL["sand"], width=3)
    for x in (30, 240):
        c.new_path()
        ellipse(c, x, 448, 11, 10)
        fill_soft(c, PAL["outline"], width=2.5)
    return s


def plant():
    s, c = canvas(130, 150)
    for a, col in ((-0.9, PAL["leaf"]), (-0.4, PAL["leaf_dark"]), (0.0, PAL["leaf"]), (0.45, PAL["leaf_dark"]),
                   (0.9, PAL["leaf"])):
        c.save()
        c.translate(65, 92)
        c.rotate(a)
        c.new_path()
        blob(c, [(0, 0), (14, -34), (0, -80), (-14, -34)])
        fill_soft(c, col, width=3)
        c.restore()
    c.new_path()
    polyline(c, [(30, 88), (100, 88), (90, 144), (40, 144)], close=True)
    fill_soft(c, PAL["coral"])
    rounded(c, 24, 82, 82, 16, 6, PAL["coral_dark"], width=3)
    return s


# ---- emitters --------------------------------------------------------------------------------

def drops_emitter():
    # Drops fall from the nozzle onto the face below it and fade as they land.
    return particles.emitter(
        "drop.png", maxParticles=14, duration=-1.0, particleLifespan=0.45, particleLifespanVariance=0.1,
        angle=270.0, angleVariance=12.0, speed=70.0, speedVariance=20.0, gravityy=-320.0,
        sourcePositionVariancex=3.0, sourcePositionVariancey=0.0, startParticleSize=16.0,
        startParticleSizeVariance=4.0, finishParticleSize=10.0, finishParticleSizeVariance=2.0,
        rotationStartVariance=0.0, rotationEnd=0.0, rotationEndVariance=0.0,
        start=(1.0, 1.0, 1.0, 1.0), startVar=(0.0, 0.0, 0.0, 0.0), finish=(1.0, 1.0, 1.0, 0.3),
        finishVar=(0.0, 0.0, 0.0, 0.0))


def steam_emitter():
    # Soft white puffs rise from the hood towards the face and spread as they fade.
    return particles.emitter(
        "steam.png", maxParticles=60, duration=-1.0, particleLifespan=1.8, particleLifespanVariance=0.3,
        angle=90.0, angleVariance=10.0, speed=150.0, speedVariance=30.0, gravityy=20.0,
        sourcePositionVariancex=30.0, sourcePositionVariancey=4.0, startParticleSize=40.0,
        startParticleSizeVariance=10.0, finishParticleSize=110.0, finishParticleSizeVariance=20.0,
        start=(1.0, 1.0, 1.0, 1.0), startVar=(0.0, 0.0, 0.0, 0.0), finish=(0.92, 0.98, 1.0, 0.25),
        finishVar=(0.0, 0.0, 0.0, 0.0))


# ---- the layout ------------------------------------------------------------------------------

# Tool homes: the shelf on the left holds the tools of the girl being treated; the bottle stands on
# its little table on the right. Girl 2's tools take the shelf places girl 1's have left.
SHELF = {"top_l": (76, 430), "top_r": (200, 436), "mid_l": (76, 284), "mid_r": (200, 288),
         "low": (140, 128)}
TOOLS = [  # (image, home)
    ("sponge.png", SHELF["top_l"]), ("jar.png", SHELF["top_r"]), ("cucumber.png", SHELF["mid_l"]),
    ("flower.png", SHELF["mid_r"]), ("bottle.png", (858, 300)), ("towel1.png", SHELF["low"]),
    ("sponge.png", SHELF["top_l"]), ("jar.png", SHELF["top_r"]), ("cucumber.png", SHELF["mid_l"]),
    None, ("towel1.png", SHELF["low"]), ("steamer.png", (200, 306)),
]
STEAMER_SCALE = 0.3


def face_layer(image, name, girl):
    if girl == 1:
        return L.sprite(IMG + image, name, pos=GIRL1_FACE, rot=-90, scale=(GIRL1_SCALE, GIRL1_SCALE), opacity=0)
    return L.sprite(IMG + image, name, pos=GIRL2_FACE, scale=(GIRL2_SCALE, GIRL2_SCALE), opacity=0)


def spa_file():
    b = BASE
    spots = [(60, 600, 0.45), (300, 560, 0.4), (420, 620, 0.45), (560, 540, 0.4), (700, 610, 0.45),
             (800, 520, 0.4), (380, 500, 0.35), (250, 610, 0.35), (660, 500, 0.35), (520, 600, 0.35),
             (940, 610, 0.35), (760, 560, 0.35)]
    sea, tracks, anims = backdrop.sea(b, 318, 334, 300, wave3={"y": 350}, wave3_behind=True)
    kids = [L.sprite(IMG + "bg.png", "bg", pos=(480, 320))] + sea + [
            L.ref("sun.csb", "sun", pos=(700, 570), scale=(0.5, 0.5)),
            L.sprite(IMG + "plant.png", "fixed0", pos=(896, 420)),
            L.sprite(IMG + "mat.png", "mat", pos=(478, 196)),
            L.sprite(IMG + "trolley.png", "trolley", pos=(140, 274)),
            L.sprite(IMG + "stand.png", "fixed3", pos=(846, 190)),
            L.ref("girl11.csb", "girl1", pos=GIRL1_POS, rot=-90, scale=(GIRL1_SCALE, GIRL1_SCALE),
                  size=GIRL_SIZE),
            L.ref("girl22.csb", "girl2", pos=GIRL2_POS, scale=(GIRL2_SCALE, GIRL2_SCALE), size=GIRL_SIZE),
            face_layer("mask.png", "fixed1", 1), face_layer("mask.png", "fixed2", 2),
            face_layer("wet.png", "fixed4", 1), face_layer("wet.png", "fixed5", 2)]
    for i, tool in enumerate(TOOLS):
        if tool is None:
            continue
        image, home = tool
        tool_kids, extra = [], {}
        if i == 4:
            # The bottle's anchor is its nozzle tip, so the drops fall where the finger is.
            extra["anchor"] = (NOZZLE[0] / BOTTLE_W, 1 - NOZZLE[1] / BOTTLE_H)
            tool_kids = [L.sprite(IMG + "liquid.png", "c1", pos=(BOTTLE_W / 2, BOTTLE_H - 112), anchor=(0.5, 0)),
                         L.particle(IMG + "drops.plist", "c2", pos=(NOZZLE[0], BOTTLE_H - NOZZLE[1]), active=False)]
        if i == 11:
            extra["scale"] = (STEAMER_SCALE, STEAMER_SCALE)
            tool_kids = [L.particle(IMG + "steam.plist", "c1", pos=(STEAM_OUTLET[0], STEAMER_H - STEAM_OUTLET[1]),
                                    active=False)]
        kids.append(L.sprite(IMG + image, "btn%d" % i, pos=home, children=tool_kids, **extra))
    kids += backdrop.butterflies(b + 20, spots)
    return L.layout_file(L.screen_root(kids, "spa"), L.timeline(anims, tracks))


# ---- sounds ------------------------------------------------------------------------------------

def effect_recipes():
    """The four loops. Each is a row of short sounds spaced evenly, so that the loop's end meets
    its start on the beat; every part fades in and out, so nothing clicks at the seam."""
    n = ["-n", "-r", sounds.RATE, "-c", 1, "-b", 16]
    return {
        # squishy rubbing of cream
        "spa/face-mask.mp3": [n + ["{}", "synth", 0.2, "brownnoise", "bandpass", 450, "250h", "tremolo", 18, 60,
                                   "fade", "q", 0.04, 0.2, 0.08, "pad", d, "vol", 2.0]
                              for d in (0, 0.3, 0.6, 0.9)],
        # soft cloth swishes
        "spa/towel.mp3": [n + ["{}", "synth", 0.24, "pinknoise", "highpass", 1200, "lowpass", 5000,
                               "fade", "q", 0.08, 0.24, 0.12, "pad", d, "vol", 1.2]
                          for d in (0, 0.3, 0.6, 0.9)],
        # drips: little falling plops
        "spa/water-drop.mp3": [n + ["{}", "synth", 0.07, "sine", f, "fade", "q", 0.003, 0.07, 0.05, "pad", d]
                               for f, d in (("1500:500", 0), ("1300:450", 0.3), ("1600:520", 0.6),
                                            ("1400:480", 0.9))],
        # a gentle steady hiss that puffs once a loop
        "spa/steamer.mp3": [n + ["{}", "synth", 1.2, "whitenoise", "lowpass", 2600, "highpass", 300,
                                 "tremolo", 3, 30, "fade", "q", 0.15, 1.2, 0.15, "vol", 0.8]],
    }


# ---- write -------------------------------------------------------------------------------------

def write(out, art, with_sounds=True):
    out.write_png(OUT + "bg.png", background(), quantize=True)
    out.write_png(OUT + "mat.png", mat(), quantize=True)
    out.write_png(OUT + "trolley.png", trolley(), quantize=True)
    out.write_png(OUT + "plant.png", plant(), quantize=True)
    out.write_png(OUT + "stand.png", water_bowl(), quantize=True)
    out.write_png(OUT + "sponge.png", sponge(), quantize=True)
    out.write_png(OUT + "jar.png", cream_jar(), quantize=True)
    out.write_png(OUT + "cucumber.png", cucumber_plate(), quantize=True)
    out.write_png(OUT + "flower.png", flower(), quantize=True)
    out.write_png(OUT + "bottle.png", bottle(), quantize=True)
    out.write_png(OUT + "liquid.png", bottle_liquid(), quantize=True)
    out.write_png(OUT + "towel0.png", towel_held(), quantize=True)
    out.write_png(OUT + "towel1.png", towel_folded(), quantize=True)
    out.write_png(OUT + "steamer.png", steamer(), quantize=True)
    out.write_png(OUT + "mask.png", face_mask(), quantize=True)
    out.write_png(OUT + "wet.png", face_wet(), quantize=True)
    out.write_png(OUT + "drop.png", drop(), quantize=True)
    out.write_png(OUT + "steam.png", props.soft_dot(64), quantize=True)
    out.write_plist(OUT + "drops.plist", drops_emitter())
    out.write_plist(OUT + "steam.plist", steam_emitter())
    out.write_json("Armatures/spa.csb", spa_file())
    if with_sounds:
        sounds.write_set(out, effect_recipes())
