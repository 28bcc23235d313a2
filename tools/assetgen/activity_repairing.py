"""The assets of the repairing activity: its layout "repair.csb", the broken things and their
close-ups, the thirteen tools, the emitters and the sounds. Written by assetgen.generate after the
shared art; `art` is the girls' sprite names (characters.write_art), `with_sounds` False skips the
sounds.

What the child sees: on the deck stand a music system, two chairs with a crooked piece each and a
patch of floor with a crack. Each phase opens a close-up on a board over the set (object 5, the
board with a soft dim around it): the open music system with its speaker fallen out and no battery,
a chair with a crooked leg, a chair with a plank sticking up, the crack in the tiles. The tools
slide in on a bar at the left (object 0), on a small panel (object 1) or from the edges. The
positions below are the ones the scene's fixed targets need: the battery ends at (592, 345) in the
slot, the speaker moves to (454, 300) into its hole, the hammers' heads come down at the crooked
pieces from (539, 266) and (479, 220), the buckets pour into the crack from around (500, 300), the
trowel smooths at (400, 238), the brush paints the floor from (151, 114) to (451, 114).

Depends on common, layouts, props, backdrop (the pool-side painting, sea layers, butterflies),
particles (emitter), tags and sounds (write_set).

Sections, in order: the set (background, floor, deck objects); the close-ups; the tools; bar,
panel and board; particles; the layout file; sounds; write.
"""
import math

import cairo

import backdrop
import layouts as L
import particles
import props
import sounds
import tags
from common import (PAL, canvas, rrect, ellipse, blob, fill_soft, highlight, darker, paste, polyline, panel,
                    rounded)

TAG = tags.first("repair.csb")
R = "sceneRepair/"     # as the layout names them, through the search folder "scenes"
S = "scenes/" + R

WOOD = (0.84, 0.60, 0.38)
WOOD_DARK = (0.66, 0.44, 0.26)
STEEL = (0.78, 0.82, 0.88)
GREY = (0.62, 0.63, 0.66)
CEMENT = (0.66, 0.66, 0.68)
CRACK = (0.30, 0.26, 0.32)
TILE = (0.96, 0.96, 0.97)
TILE_LINE = (0.70, 0.73, 0.78)


# ---- the set ---------------------------------------------------------------------------------

def background():
    s, c = canvas(960, 640)
    backdrop.poolside(c, 260, ((150, 120, 0.8), (470, 70, 0.7), (800, 140, 0.9)), 340, (-20, 250, 980, 370))
    paste(c, props.life_ring(80), 900, 300, 1.0)
    return s


def _tiles(c, x0, y0, w, h, size, col=TILE, line=TILE_LINE, radius=14):
    """A patch of square tiles with rounded corners, clipped to the patch."""
    c.save()
    rrect(c, x0, y0, w, h, radius)
    c.clip()
    c.rectangle(x0, y0, w, h)
    c.set_source_rgb(*col)
    c.fill()
    c.set_source_rgb(*line)
    c.set_line_width(max(2.0, size / 16))
    x = x0 + size
    while x < x0 + w:
        c.move_to(x, y0)
        c.line_to(x, y0 + h)
        x += size
    y = y0 + size
    while y < y0 + h:
        c.move_to(x0, y)
        c.line_to(x0 + w, y)
        y += size
    c.stroke()
    for k in range(int(w // size) + 1):        # a soft shine on every other tile
        for j in range(int(h // size) + 1):
            if (k + j) % 2 == 0:
                highlight(c, x0 + k * size + size * 0.3, y0 + j * size + size * 0.3, size * 0.14, size * 0.07, 0.5)
    c.restore()
    c.new_path()
    rrect(c, x0, y0, w, h, radius)
    c.set_source_rgba(*TILE_LINE, 1.0)
    c.set_line_width(4)
    c.stroke()


def floor():
    """"floor_116": light tiles, tinted to pool blue when painted (the tint multiplies)."""
    s, c = canvas(440, 124)
    _tiles(c, 3, 3, 434, 118, 38)
    return s


FLOOR_CRACK = [(40, 92), (92, 70), (120, 80), (170, 52), (214, 64), (262, 40), (300, 56), (352, 30), (396, 44)]


def _crack_path(c, pts, width, col, branch=True):
    c.set_source_rgb(*col)
    c.set_line_width(width)
    polyline(c, pts)
    c.stroke()
    if branch:
        c.set_line_width(width * 0.55)
        for i in (2, 5):
            x, y = pts[i]
            c.move_to(x, y)
            c.line_to(x + 14, y + 22)
            c.line_to(x + 8, y + 34)
        c.stroke()


def floor_crack():
    s, c = canvas(440, 124)
    _crack_path(c, FLOOR_CRACK, 9, CRACK)
    return s


def floor_patch():
    """The grey cement line where the crack was, before the paint."""
    s, c = canvas(440, 124)
    c.set_source_rgb(*CEMENT)
    c.set_line_width(22)
    polyline(c, FLOOR_CRACK)
    c.stroke()
    c.set_source_rgba(1, 1, 1, 0.35)
    c.set_line_width(4)
    polyline(c, [(x, y - 5) for x, y in FLOOR_CRACK])
    c.stroke()
    return s


def boombox(w, h, speaker_out=False, slot=False):
    """A music system: handle, body, two speakers, a row of buttons, a tape window."""
    s, c = canvas(w, h)
    k = w / 400.0
    c.scale(k, k)
    c.new_path()                                  # handle
    rrect(c, 90, 4, 220, 60, 26)
    rrect(c, 112, 24, 176, 40, 16)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    fill_soft(c, GREY)
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    rounded(c, 8, 44, 384, 200, 34, PAL["coral"], width=5)
    c.new_path()
    rrect(c, 22, 58, 356, 172, 24)
    c.set_source_rgba(*darker(PAL["coral"], 0.9), 1)
    c.fill()
    # left speaker (a dark hole with a spring when it has fallen out)
    if speaker_out:
        c.new_path()
        ellipse(c, 144, 145, 64, 64)
        fill_soft(c, (0.18, 0.15, 0.22), shade=False)
        c.set_source_rgb(*STEEL)
        c.set_line_width(4)
        polyline(c, [(144, 145)] + [(144 + 4 * i * math.cos(i * 1.3) * 0.5, 145 + 3 * i + 4 * math.sin(i * 1.3))
                                    for i in range(1, 14)])
        c.stroke()
    else:
        _speaker(c, 144, 145, 62)
    if slot:
        rounded(c, 223, 72, 124, 56, 10, (0.22, 0.2, 0.26), shade=False, width=3)  # the empty battery slot
        for x in (232, 338):
            c.set_source_rgb(*STEEL)
            c.set_line_width(3)
            c.move_to(x, 86)
            for j in range(5):
                c.line_to(x + (5 if j % 2 == 0 else -5), 90 + j * 6)
            c.stroke()
        _speaker(c, 285, 190, 38)
    else:
        rounded(c, 226, 72, 118, 54, 10, PAL["cream"], width=3)  # tape window
        for x in (258, 312):
            ellipse(c, x, 99, 12, 12)
            c.set_source_rgb(*PAL["outline"])
            c.fill()
        _speaker(c, 285, 190, 38)
    for i, col in enumerate((PAL["sun"], PAL["mint"], PAL["lilac"])):
        rounded(c, 40 + i * 34, 48, 24, 14, 6, col, width=2)
    highlight(c, 70, 70, 30, 8, 0.4)
    return s


def _speaker(c, cx, cy, r):
    c.new_path()
    ellipse(c, cx, cy, r, r)
    fill_soft(c, GREY, width=4)
    c.new_path()
    ellipse(c, cx, cy, r * 0.78, r * 0.78)
    fill_soft(c, (0.25, 0.22, 0.3), shade=False, width=2)
    c.new_path()
    ellipse(c, cx, cy, r * 0.3, r * 0.3)
    fill_soft(c, GREY, width=2)
    highlight(c, cx - r * 0.3, cy - r * 0.35, r * 0.2, r * 0.1, 0.35)


def speaker_cone():
    s, c = canvas(130, 130)
    _speaker(c, 65, 65, 60)
    return s


def battery_slot_frame():
    """Object 8: the slot's rim with its clip, drawn over the battery once it is in."""
    s, c = canvas(140, 72)
    c.new_path()
    rrect(c, 6, 6, 128, 60, 12)
    rrect(c, 14, 14, 112, 44, 8)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    fill_soft(c, darker(PAL["coral"], 0.8), width=3)
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    rounded(c, 60, 2, 20, 16, 5, STEEL, width=2)
    return s


def chair_a(w=150, h=150, broken=False, scale_art=1.0):
    """A wooden deck chair seen from the side: seat, back with slats, two legs."""
    s, c = canvas(w, h)
    k = w / 150.0
    c.scale(k, k)
    # back: an opaque panel with slats, so the mended chair covers every broken piece
    rounded(c, 100, 8, 30, 100, 8, WOOD, width=3)
    for j in range(4):
        y = 22 + j * 20
        if broken and j == 2:
            c.save()
            c.translate(115, y + 4)
            c.rotate(0.35)
            rounded(c, -13, -4, 26, 8, 3, PAL["sun"], width=2)
            c.restore()
        else:
            rounded(c, 103, y, 24, 8, 3, PAL["sun"], width=2)
    rounded(c, 14, 92, 120, 18, 6, WOOD, width=3)  # seat
    c.new_path()
    rrect(c, 20, 94, 108, 6, 3)
    c.set_source_rgba(*PAL["sun"], 0.9)
    c.fill()
    for x in (26, 116):                           # legs
        c.new_path()
        if broken and x == 26:
            # snapped short, jagged end
            polyline(c, [(20, 108), (32, 108), (32, 122), (28, 118), (25, 126), (20, 119)], close=True)
            fill_soft(c, WOOD_DARK, width=3)
        else:
            rrect(c, x - 6, 106, 12, 40, 4)
            fill_soft(c, WOOD_DARK, width=3)
    if broken:
        c.set_source_rgb(*CRACK)                  # cracks in the back and the seat
        c.set_line_width(2.5)
        polyline(c, [(108, 12), (116, 26), (110, 34), (120, 46)])
        c.move_to(60, 93)
        c.line_to(66, 101)
        c.line_to(62, 108)
        c.stroke()
    else:
        highlight(c, 112, 14, 8, 3, 0.5)
    return s


def chair_b(w=130, h=150, plank_up=False):
    """A small wooden chair from the side; broken, its seat plank sticks up at the front."""
    s, c = canvas(w, h)
    rounded(c, 96, 10, 18, 92, 6, PAL["lilac"], width=3)  # back
    rounded(c, 92, 26, 26, 12, 5, PAL["lilac_dark"], width=2)
    for x in (24, 104):                           # legs
        rounded(c, x - 6, 100, 12, 46, 4, PAL["lilac_dark"], width=3)
    rounded(c, 16, 98, 100, 10, 4, PAL["lilac_dark"], width=2)  # frame under the seat
    c.save()                                      # seat plank
    c.translate(112, 92)
    if plank_up:
        c.rotate(-0.38)
    rounded(c, -100, -7, 100, 14, 5, PAL["lilac"], width=3)
    c.restore()
    if plank_up:
        c.set_source_rgb(*STEEL)                  # the loose nail
        c.set_line_width(3)
        c.move_to(26, 98)
        c.line_to(24, 84)
        c.stroke()
    return s


# ---- close-ups -------------------------------------------------------------------------------

def chair_a_big():
    """Object 9: the deck chair close up, its front leg (object 10) apart. Image 320 x 340, its
    top-left corner at (360, 450) of the screen."""
    s, c = canvas(320, 340)
    rounded(c, 236, 20, 62, 210, 14, WOOD, width=5)
    for j in range(5):
        rounded(c, 244, 40 + j * 36, 46, 16, 6, PAL["sun"], width=3)
    rounded(c, 46, 208, 256, 26, 10, WOOD, width=5)  # seat: its top at y 240 of the screen
    rounded(c, 254, 230, 26, 104, 8, WOOD_DARK, width=5)  # back leg
    return s


def chair_leg():
    s, c = canvas(30, 118)
    rounded(c, 3, 2, 24, 112, 8, WOOD_DARK, width=4)
    highlight(c, 11, 20, 3, 10, 0.4)
    return s


def chair_b_big():
    """Object 12: the small chair close up, without its seat plank (child "c1"). Image 340 x 280,
    its top-left corner at (330, 370) of the screen."""
    s, c = canvas(340, 280)
    rounded(c, 262, 8, 40, 192, 12, PAL["lilac"], width=5)  # back
    rounded(c, 254, 44, 56, 22, 8, PAL["lilac_dark"], width=3)
    for x in (46, 284):                           # legs
        rounded(c, x - 12, 196, 24, 80, 8, PAL["lilac_dark"], width=4)
    rounded(c, 26, 192, 290, 18, 6, PAL["lilac_dark"], width=4)  # frame under the seat
    c.set_source_rgb(*STEEL)                      # nail heads where the plank belongs
    for x in (48, 270):
        ellipse(c, x, 190, 5, 4)
        c.fill()
    return s


def chair_plank():
    s, c = canvas(250, 26)
    rounded(c, 3, 2, 244, 22, 8, PAL["lilac"], width=4)
    highlight(c, 60, 8, 30, 3, 0.4)
    return s


# The crack of the floor's close-up, in its image (520 x 320, top-left corner at (240, 455) of the
# screen): from the trowel's corner at the lower left up to the right, under the buckets' spouts.
BIG_CRACK = [(120, 262), (160, 228), (182, 236), (214, 196), (246, 204), (272, 160), (300, 150),
             (322, 112), (350, 104), (372, 70)]


def tiles_big():
    s, c = canvas(520, 320)
    _tiles(c, 6, 6, 508, 308, 84, radius=26)
    _crack_path(c, BIG_CRACK, 20, CRACK, branch=False)
    c.set_source_rgb(*CRACK)
    c.set_line_width(7)
    for i in (2, 5, 8):
        x, y = BIG_CRACK[i]
        c.move_to(x, y)
        c.line_to(x + 26, y + 18)
        c.line_to(x + 30, y + 40)
    c.stroke()
    return s


def cement_fill():
    """Object 16: wet cement along the big crack, in the same frame as the tiles."""
    s, c = canvas(520, 320)
    c.set_source_rgb(*CEMENT)
    c.set_line_width(34)
    polyline(c, BIG_CRACK)
    c.stroke()
    c.set_source_rgba(1, 1, 1, 0.4)
    c.set_line_width(6)
    polyline(c, [(x - 4, y - 8) for x, y in BIG_CRACK])
    c.stroke()
    return s


def tile_chips():
    s, c = canvas(120, 60)
    for x, y, r, a in ((24, 34, 16, 0.3), (62, 40, 12, -0.5), (94, 28, 14, 0.9)):
        c.save()
        c.translate(x, y)
        c.rotate(a)
        c.new_path()
        c.move_to(-r, -r * 0.6)
        c.line_to(r, -r * 0.8)
        c.line_to(r * 0.6, r * 0.7)
        c.line_to(-r * 0.8, r * 0.5)
        c.close_path()
        fill_soft(c, TILE, width=3)
        c.restore()
    return s


def cone():
    s, c = canvas(80, 100)
    rounded(c, 4, 82, 72, 14, 5, PAL["sun_dark"], width=3)
    c.new_path()
    c.move_to(40, 6)
    c.line_to(64, 84)
    c.line_to(16, 84)
    c.close_path()
    fill_soft(c, PAL["sun_dark"], width=3)
    c.save()
    c.move_to(40, 6)
    c.line_to(64, 84)
    c.line_to(16, 84)
    c.close_path()
    c.clip()
    for y in (34, 60):
        c.rectangle(0, y, 80, 11)
        c.set_source_rgb(1, 1, 1)
        c.fill()
    c.restore()
    return s


# ---- tools -------------------------------------------------------------------------------------

def screwdriver():
    s, c = canvas(96, 96)
    c.translate(48, 48)
    c.rotate(-math.pi / 4)
    rounded(c, -6, -46, 12, 46, 4, STEEL, width=3)
    c.new_path()
    c.move_to(-6, -46)
    c.line_to(0, -52)
    c.line_to(6, -46)
    c.close_path()
    fill_soft(c, STEEL, width=2)
    rounded(c, -13, 0, 26, 46, 12, PAL["coral"], width=3)
    for x in (-5, 5):
        c.set_source_rgba(1, 1, 1, 0.4)
        c.rectangle(x - 1.5, 8, 3, 30)
        c.fill()
    return s


def wrench():
    s, c = canvas(96, 96)
    c.translate(48, 48)
    c.rotate(math.pi / 4)
    rounded(c, -8, -22, 16, 60, 8, PAL["water_dark"], width=3)
    c.new_path()                                  # open jaw
    ellipse(c, 0, -30, 20, 20)
    c.rectangle(-7, -56, 14, 28)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    fill_soft(c, PAL["water_dark"], width=3)
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    c.new_path()
    ellipse(c, 0, 40, 12, 12)
    ellipse(c, 0, 40, 5, 5)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    fill_soft(c, PAL["water_dark"], width=3)
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    return s


def pliers():
    s, c = canvas(96, 96)
    c.translate(48, 50)
    for sgn in (-1, 1):
        c.save()
        c.rotate(sgn * 0.22)
        rounded(c, -5, -44, 10, 36, 4, STEEL, width=3)
        rounded(c, -8, 0, 16, 46, 8, PAL["sun"], width=3)
        c.restore()
    c.new_path()
    ellipse(c, 0, -6, 9, 9)
    fill_soft(c, GREY, width=3)
    return s


def toolbox():
    s, c = canvas(100, 90)
    c.new_path()
    rrect(c, 30, 6, 40, 26, 10)
    rrect(c, 38, 14, 24, 18, 6)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    fill_soft(c, GREY, width=3)
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    rounded(c, 6, 26, 88, 58, 10, PAL["coral"], width=3)
    c.new_path()
    rrect(c, 6, 40, 88, 8, 2)
    c.set_source_rgba(*darker(PAL["coral"], 0.8), 1)
    c.fill()
    rounded(c, 42, 36, 16, 16, 4, PAL["sun"], width=2)
    return s


def battery_pack():
    s, c = canvas(110, 90)
    rounded(c, 6, 20, 98, 64, 10, PAL["mint"], width=3)
    for i in range(3):
        x = 22 + i * 30
        rounded(c, x, 8, 20, 44, 5, PAL["sun"], width=2)
        rounded(c, x + 6, 3, 8, 7, 2, STEEL, width=1.5)
    rounded(c, 6, 44, 98, 40, 10, PAL["mint_dark"], width=3)
    _bolt(c, 55, 64, 12)
    return s


def _bolt(c, cx, cy, k):
    c.new_path()
    c.move_to(cx + 0.2 * k, cy - k)
    c.line_to(cx - 0.6 * k, cy + 0.15 * k)
    c.line_to(cx - 0.05 * k, cy + 0.15 * k)
    c.line_to(cx - 0.3 * k, cy + k)
    c.line_to(cx + 0.6 * k, cy - 0.2 * k)
    c.line_to(cx + 0.05 * k, cy - 0.2 * k)
    c.close_path()
    fill_soft(c, PAL["white"], width=1.5)


def battery():
    s, c = canvas(112, 50)
    rounded(c, 100, 15, 10, 20, 3, STEEL, width=2)
    rounded(c, 4, 4, 98, 42, 10, PAL["sun"], width=3)
    rounded(c, 4, 4, 36, 42, 10, PAL["outline"], shade=False, width=3)
    _bolt(c, 70, 25, 13)
    return s


def hammer():
    """Head on the left, the grip at the right end, where the finger holds it (the anchor)."""
    s, c = canvas(320, 140)
    rounded(c, 60, 56, 254, 28, 12, WOOD, width=6)
    rounded(c, 220, 50, 94, 40, 16, PAL["coral"], width=6)
    rounded(c, 22, 8, 80, 124, 16, GREY, width=7)
    rounded(c, 14, 8, 22, 124, 8, STEEL, width=5)
    highlight(c, 60, 28, 22, 8, 0.5)
    return s


def bucket(content, label=None):
    """A bucket with its content showing at the rim; the spout is at the top (the emitter's place)."""
    s, c = canvas(120, 130)
    col = {"powder": PAL["sun_dark"], "water": PAL["water_dark"], "cement": PAL["mint_dark"]}[content]
    c.new_path()
    c.arc(60, 34, 44, math.pi, 2 * math.pi)
    c.set_source_rgba(*GREY, 1)
    c.set_line_width(5)
    c.stroke()
    c.new_path()
    polyline(c, [(12, 34), (108, 34), (96, 124), (24, 124)], close=True)
    fill_soft(c, col, width=4)
    c.new_path()
    ellipse(c, 60, 36, 48, 12)
    fill_soft(c, darker(col, 0.7), shade=False, width=3)
    fill = {"powder": (0.86, 0.86, 0.88), "water": PAL["water_light"], "cement": CEMENT}[content]
    c.new_path()
    ellipse(c, 60, 38, 40, 8)
    c.set_source_rgb(*fill)
    c.fill()
    if content == "powder":
        c.new_path()
        blob(c, [(30, 38), (48, 24), (62, 20), (80, 26), (92, 38)])
        c.set_source_rgb(*fill)
        c.fill()
    c.new_path()
    rrect(c, 30, 64, 60, 34, 8)
    c.set_source_rgba(1, 1, 1, 0.85)
    c.fill()
    if content == "water":
        c.new_path()
        c.move_to(60, 68)
        c.curve_to(70, 80, 72, 92, 60, 94)
        c.curve_to(48, 92, 50, 80, 60, 68)
        c.close_path()
        fill_soft(c, PAL["water"], width=2)
    else:
        for i in range(3):
            ellipse(c, 46 + i * 14, 84 - (i % 2) * 6, 7, 7)
            c.set_source_rgb(*(GREY if content == "powder" else darker(CEMENT, 0.8)))
            c.fill()
    return s


def trowel():
    """Handle up at the top right, the flat blade down at the lower left."""
    s, c = canvas(130, 130)
    c.new_path()
    polyline(c, [(8, 80), (70, 56), (74, 66), (30, 118)], close=True)
    fill_soft(c, STEEL, width=4)
    c.set_source_rgb(*GREY)
    c.set_line_width(5)
    c.move_to(66, 62)
    c.line_to(84, 40)
    c.stroke()
    c.new_path()
    c.save()
    c.translate(100, 24)
    c.rotate(-0.7)
    rrect(c, -28, -10, 56, 20, 9)
    c.restore()
    fill_soft(c, PAL["sun_dark"], width=3)
    highlight(c, 36, 80, 14, 4, 0.5)
    return s


def brush():
    """Handle up, aqua paint on the bristles (the colour it paints)."""
    s, c = canvas(90, 220)
    rounded(c, 33, 6, 24, 100, 11, PAL["coral"], width=4)
    rounded(c, 20, 100, 50, 40, 6, STEEL, width=4)
    c.new_path()
    blob(c, [(18, 138), (72, 138), (76, 180), (66, 214), (45, 206), (24, 214), (14, 180)])
    fill_soft(c, PAL["sun"], width=4)
    c.new_path()
    blob(c, [(16, 170), (74, 170), (70, 204), (56, 214), (45, 204), (32, 214), (18, 204)])
    fill_soft(c, PAL["water"], width=3)
    highlight(c, 40, 30, 4, 16, 0.5)
    return s


def screw():
    s, c = canvas(40, 40)
    c.new_path()
    ellipse(c, 20, 20, 14, 14)
    fill_soft(c, STEEL, width=3)
    c.set_source_rgb(*GREY)
    c.set_line_width(3)
    c.move_to(12, 20)
    c.line_to(28, 20)
    c.stroke()
    return s


def note(col):
    s, c = canvas(40, 48)
    c.new_path()
    ellipse(c, 13, 38, 10, 8)
    polyline(c, [(20, 38), (20, 6), (34, 12), (34, 18), (23, 14), (23, 38)], close=True)
    fill_soft(c, col, width=2.5)
    return s


def drop(col):
    s, c = canvas(24, 30)
    c.new_path()
    c.move_to(12, 2)
    c.curve_to(22, 14, 22, 26, 12, 28)
    c.curve_to(2, 26, 2, 14, 12, 2)
    c.close_path()
    fill_soft(c, col, width=2)
    return s


# ---- bar, panel and board -----------------------------------------------------------------------

def tool_bar():
    s, c = canvas(110, 490)
    panel(c, 4, 4, 100, 482, 30, PAL["cream"], inset=(14, 14, 80, 462, 22, PAL["water_light"], 0.45), width=5)
    for k in range(4):
        y = 103 + k * 96
        c.set_source_rgba(*PAL["sand_dark"], 0.6)
        c.set_line_width(3)
        c.move_to(24, y)
        c.line_to(84, y)
        c.stroke()
    return s


def tool_panel():
    s, c = canvas(170, 180)
    panel(c, 4, 4, 162, 172, 30, PAL["lilac"], width=5)
    rounded(c, 16, 16, 138, 148, 22, PAL["cream"], shade=False, width=3)
    return s


def board():
    """Object 5: a soft dim over the set and the close-ups' board (x 180-820, y 85-515)."""
    s, c = canvas(960, 640)
    c.set_source_rgba(0.12, 0.14, 0.3, 0.32)
    c.paint()
    panel(c, 180, 125, 640, 430, 44, PAL["cream"], shadow=(184, 133, 640, 430, 0.25),
          inset=(200, 145, 600, 390, 32, PAL["water_light"], 0.3), width=6)
    return s


# ---- particles ---------------------------------------------------------------------------------

def _pour(texture, tilt, **kw):
    """A steady stream from a bucket's spout. The particles live in the bucket's tilted space, so
    their gravity is the screen's down turned back by the bucket's tilt."""
    g = 420.0
    a = math.radians(-tilt)
    e = dict(maxParticles=70, duration=-1.0, particleLifespan=0.9, particleLifespanVariance=0.2,
             angle=90.0, angleVariance=10.0, speed=70.0, speedVariance=20.0,
             gravityx=-g * math.sin(a), gravityy=-g * math.cos(a),
             sourcePositionVariancex=10.0, sourcePositionVariancey=2.0,
             rotationStart=0.0, rotationStartVariance=30.0, rotationEnd=0.0, rotationEndVariance=30.0)
    e.update(kw)
    return particles.emitter(texture, **e)


def write_particles(out):
    out.write_png(S + "note.png", note(PAL["lilac_dark"]), True)
    out.write_png(S + "powder.png", props.soft_dot(24), True)
    out.write_png(S + "drop.png", drop(PAL["water"]), True)
    out.write_png(S + "blob.png", drop(CEMENT), True)
    out.write_plist(S + "notes.plist", particles.emitter(
        "note.png", maxParticles=10, duration=-1.0, particleLifespan=2.2, particleLifespanVariance=0.4,
        angle=90.0, angleVariance=40.0, speed=55.0, speedVariance=15.0, gravityy=8.0,
        sourcePositionVariancex=40.0, startParticleSize=34.0, startParticleSizeVariance=6.0,
        finishParticleSize=28.0, rotationStart=-15.0, rotationStartVariance=15.0, rotationEnd=15.0,
        rotationEndVariance=15.0, start=(1.0, 0.6, 0.7, 1.0), startVar=(0.0, 0.4, 0.3, 0.0),
        finish=(1.0, 0.8, 1.0, 0.0)))
    out.write_plist(S + "powder.plist", _pour("powder.png", -76.0, startParticleSize=18.0,
                                              finishParticleSize=12.0, start=(0.6, 0.6, 0.64, 1.0),
                                              startVar=(0.04, 0.04, 0.04, 0.0), finish=(0.55, 0.55, 0.58, 0.5)))
    out.write_plist(S + "water.plist", _pour("drop.png", -68.0, startParticleSize=16.0,
                                             finishParticleSize=12.0, start=(1.0, 1.0, 1.0, 1.0),
                                             startVar=(0.0, 0.0, 0.0, 0.0), finish=(1.0, 1.0, 1.0, 0.5)))
    out.write_plist(S + "cement.plist", _pour("blob.png", -61.0, startParticleSize=20.0,
                                              finishParticleSize=16.0, speed=50.0, start=(1.0, 1.0, 1.0, 1.0),
                                              startVar=(0.0, 0.0, 0.0, 0.0), finish=(1.0, 1.0, 1.0, 0.6)))


# ---- the layout file ---------------------------------------------------------------------------

BAR_X = 60
# The battery waits on the board below the open music system (object 6, 400 x 250 at (510, 320):
# its box ends at y 195). The battery follows the finger's point, so even from the top of its
# own box (y 160) it stays 10 px clear of the music system: a release away from it can happen.
BATTERY_HOME = (740, 135)
BAR_TOOLS = {0: 470, 3: 375, 5: 282, 7: 190}


def repair_file():
    b = TAG
    spots = [(220, 600, 0.45), (330, 520, 0.4), (520, 610, 0.45), (610, 500, 0.4), (740, 590, 0.45),
             (900, 470, 0.4), (160, 420, 0.35), (400, 430, 0.35), (700, 420, 0.35), (560, 560, 0.35),
             (280, 470, 0.35), (860, 600, 0.4)]
    op0 = dict(opacity=0)
    sea, tracks, anims = backdrop.sea(b, 372, 384, 320, wave3={
        "y": 290, "image": "ambient/wave1.png", "scale": (1, 0.8), "opacity": 160})
    kids = [L.sprite(R + "bg.png", "bg", pos=(480, 320))] + sea + [
            L.ref("sun.csb", "sun", pos=(660, 560), scale=(0.5, 0.5)),
            # the deck: the broken things and the floor
            L.sprite(R + "floor.png", "floor_116", pos=(310, 112)),
            L.sprite(R + "floor_crack.png", "fixed17", pos=(310, 112)),
            L.sprite(R + "floor_patch.png", "fixed18", pos=(310, 112), **op0),
            L.sprite(R + "chair_a_broken.png", "chairBroken", pos=(240, 244)),
            L.sprite(R + "chair_a.png", "fixed19", pos=(240, 244), **op0),
            L.sprite(R + "chair_b_broken.png", "fixed11", pos=(395, 244)),
            L.sprite(R + "boombox.png", "fixed4", pos=(545, 236), children=[
                L.particle(R + "notes.plist", "c1", pos=(75, 100), active=False)]),
            L.ref("girl22.csb", "girl2", pos=(722, 26), scale=(0.66, 0.66)),
            L.ref("girl15.csb", "girl1", pos=(872, 26), scale=(0.66, 0.66))]
    kids += backdrop.butterflies(b + 20, spots)
    # the close-ups, over the board
    kids += [L.sprite(R + "board.png", "fixed5", pos=(480, 320), **op0),
             L.sprite(R + "music_open.png", "fixed6", pos=(510, 320)),
             L.sprite(R + "speaker.png", "fixed7", pos=(454, 150), rot=24),
             L.sprite(R + "slot.png", "fixed8", pos=(595, 345)),
             L.sprite(R + "chair_a_big.png", "fixed9", pos=(520, 280)),
             L.sprite(R + "chair_leg.png", "fixed10", pos=(435, 226), anchor=(0.5, 1.0), rot=-19.73, **op0),
             L.sprite(R + "chair_b_big.png", "fixed12", pos=(500, 230), children=[
                 L.sprite(R + "chair_plank.png", "c1", pos=(270, 92), anchor=(1.0, 0.5), rot=18)]),
             L.sprite(R + "tiles_big.png", "fixed13", pos=(500, 295), **op0),
             L.sprite(R + "tile_chips.png", "fixed14", pos=(330, 180), **op0),
             L.sprite(R + "cone.png", "fixed15", pos=(236, 446), **op0),
             L.sprite(R + "cement.png", "fixed16", pos=(500, 295), **op0)]
    # the bar, the panel, the tools
    kids += [L.sprite(R + "bar.png", "fixed0", pos=(BAR_X, 285)),
             L.sprite(R + "panel.png", "fixed1", pos=(95, 300)),
             L.sprite(R + "screw.png", "fixed2", pos=(40, 600)),
             L.sprite(R + "screw.png", "fixed3", pos=(40, 560))]
    tools = {
        0: L.sprite(R + "screwdriver.png", "btn0", pos=(BAR_X, BAR_TOOLS[0])),
        1: L.sprite(R + "batteries.png", "btn1", pos=(95, 300)),
        2: L.sprite(R + "battery.png", "btn2", pos=BATTERY_HOME),
        3: L.sprite(R + "wrench.png", "btn3", pos=(BAR_X, BAR_TOOLS[3])),
        4: L.sprite(R + "hammer.png", "btn4", pos=(150, 300), anchor=(0.94, 0.5), scale=(0.35, 0.35), **op0),
        5: L.sprite(R + "pliers.png", "btn5", pos=(BAR_X, BAR_TOOLS[5])),
        6: L.sprite(R + "hammer.png", "btn6", pos=(150, 300), anchor=(0.94, 0.5), scale=(0.35, 0.35), **op0),
        7: L.sprite(R + "toolbox.png", "btn7", pos=(BAR_X, BAR_TOOLS[7])),
        8: L.sprite(R + "bucket_powder.png", "btn8", pos=(545, 145), scale=(0.9, 0.9), children=[
            L.particle(R + "powder.plist", "c1", pos=(60, 108), active=False)]),
        9: L.sprite(R + "bucket_water.png", "btn9", pos=(665, 145), scale=(0.9, 0.9), children=[
            L.particle(R + "water.plist", "c1", pos=(60, 108), active=False)]),
        10: L.sprite(R + "bucket_cement.png", "btn10", pos=(785, 145), scale=(0.9, 0.9), children=[
            L.particle(R + "cement.plist", "c2", pos=(60, 108), active=False)]),
        11: L.sprite(R + "trowel.png", "btn11", pos=(880, 150), anchor=(0.3, 0.3)),
        12: L.sprite(R + "brush.png", "btn12", pos=(BAR_X, 88), anchor=(0.5, 0.35), scale=(0.45, 0.45)),
    }
    kids += [tools[i] for i in range(13)]
    return L.layout_file(L.screen_root(kids, "repair"), L.timeline(anims, tracks))


# ---- sounds ------------------------------------------------------------------------------------

def effects():
    n = ["-n", "-r", sounds.RATE, "-c", 1, "-b", 16]
    knock = [n + ["{}", "synth", 0.07, "brownnoise", "lowpass", 900, "fade", "q", 0.002, 0.07, 0.05,
                  "pad", d, "vol", 1.6] for d in (0.0, 0.3)]
    knock += [n + ["{}", "synth", 0.06, "sine", "220:110", "fade", "q", 0.002, 0.06, 0.04, "pad", d]
              for d in (0.0, 0.3)]
    return {
        "repairing/hammer.mp3": knock + [n + ["{}", "synth", 0.6, "sine", 20, "vol", 0.0]],
        "repairing/pouring.mp3": [n + ["{}", "synth", 2.0, "pinknoise", "lowpass", 1200, "tremolo", 7, 30,
                                       "vol", 0.6]],
        "repairing/water-drop.mp3": [n + ["{}", "synth", 0.09, "sine", "%d:%d" % (f, f // 2), "fade", "q",
                                          0.003, 0.09, 0.07, "pad", d, "vol", 0.7]
                                     for f, d in ((1400, 0.0), (1100, 0.22), (1600, 0.41), (1250, 0.63),
                                                  (1500, 0.82))] + [n + ["{}", "synth", 1.0, "sine", 20,
                                                                         "vol", 0.0]],
        "repairing/1.mp3": [n + ["{}", "synth", 1.4, "brownnoise", "bandpass", 1800, "600h", "tremolo", 2.2, 70,
                                 "vol", 1.4]],
        "repairing/2.mp3": [n + ["{}", "synth", 1.5, "pinknoise", "highpass", 2500, "tremolo", 1.34, 90,
                                 "vol", 0.8]],
    }


# ---- write -------------------------------------------------------------------------------------

def write(out, art, with_sounds=True):
    q = True
    out.write_png(S + "bg.png", background(), q)
    out.write_png(S + "floor.png", floor(), q)
    out.write_png(S + "floor_crack.png", floor_crack(), q)
    out.write_png(S + "floor_patch.png", floor_patch(), q)
    out.write_png(S + "chair_a_broken.png", chair_a(broken=True), q)
    out.write_png(S + "chair_a.png", chair_a(), q)
    out.write_png(S + "chair_b_broken.png", chair_b(plank_up=True), q)
    out.write_png(S + "chair.png", chair_b(), q)
    out.write_png(S + "boombox.png", boombox(150, 100), q)
    out.write_png(S + "board.png", board(), q)
    out.write_png(S + "music_open.png", boombox(400, 250, speaker_out=True, slot=True), q)
    out.write_png(S + "speaker.png", speaker_cone(), q)
    out.write_png(S + "slot.png", battery_slot_frame(), q)
    out.write_png(S + "chair_a_big.png", chair_a_big(), q)
    out.write_png(S + "chair_leg.png", chair_leg(), q)
    out.write_png(S + "chair_b_big.png", chair_b_big(), q)
    out.write_png(S + "chair_plank.png", chair_plank(), q)
    out.write_png(S + "tiles_big.png", tiles_big(), q)
    out.write_png(S + "cement.png", cement_fill(), q)
    out.write_png(S + "tile_chips.png", tile_chips(), q)
    out.write_png(S + "cone.png", cone(), q)
    out.write_png(S + "bar.png", tool_bar(), q)
    out.write_png(S + "panel.png", tool_panel(), q)
    out.write_png(S + "screw.png", screw(), q)
    for name, fn in (("screwdriver", screwdriver), ("batteries", battery_pack), ("battery", battery),
                     ("wrench", wrench), ("hammer", hammer), ("pliers", pliers), ("toolbox", toolbox),
                     ("trowel", trowel), ("brush", brush)):
        out.write_png(S + name + ".png", fn(), q)
    for content in ("powder", "water", "cement"):
        out.write_png(S + "bucket_%s.png" % content, bucket(content), q)
    write_particles(out)
    out.write_json("Armatures/repair.csb", repair_file())
    if with_sounds:
        sounds.write_set(out, effects())
