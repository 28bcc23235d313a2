"""Props and ambient art: food and drink, butterfly, sun, palm leaf, beach ball, waves, sparkles.

Depends on common. Each draw function returns a cairo surface sized to the item plus its outline.

Sections, in order: food and drink (burger ... watermelon, FOODS); butterfly; sun; palm;
beach ball and waves; sparkles, dots, stars, hearts, clouds; deck props (life ring, towel).
"""
import math

import cairo

from common import PAL, canvas, rrect, ellipse, blob, fill_soft, highlight, darker, polyline


def burger():
    s, c = canvas(150, 130)
    bun = (0.96, 0.68, 0.32)
    c.new_path()
    rrect(c, 18, 92, 114, 26, 12)                     # bottom bun
    fill_soft(c, bun)
    c.new_path()
    blob(c, [(14, 88), (40, 80), (75, 84), (110, 80), (136, 88), (120, 98), (75, 96), (30, 98)])
    fill_soft(c, PAL["leaf"], width=3)                # lettuce
    c.new_path()
    rrect(c, 16, 70, 118, 22, 10)                     # patty
    fill_soft(c, (0.50, 0.28, 0.18))
    c.new_path()
    polyline(c, [(20, 68), (130, 68), (118, 82), (100, 72), (80, 86), (62, 72), (40, 84)], close=True)
    fill_soft(c, PAL["sun"], width=3)                 # cheese
    c.new_path()
    c.move_to(14, 66)
    c.curve_to(14, 10, 136, 10, 136, 66)
    c.close_path()
    fill_soft(c, bun)                                 # top bun
    highlight(c, 55, 32, 22, 9, 0.4)
    c.set_source_rgb(1, 0.97, 0.85)
    for x, y in ((45, 42), (70, 30), (95, 40), (82, 52), (58, 54), (110, 54)):
        ellipse(c, x, y, 3.5, 2)
        c.fill()
    return s


def pizza():
    s, c = canvas(140, 150)
    c.new_path()
    c.move_to(70, 142)
    c.line_to(14, 30)
    c.curve_to(40, 12, 100, 12, 126, 30)
    c.close_path()
    fill_soft(c, PAL["sun"])
    c.new_path()
    c.move_to(10, 30)
    c.curve_to(40, 6, 100, 6, 130, 30)
    c.curve_to(130, 42, 10, 42, 10, 30)
    c.close_path()
    fill_soft(c, (0.90, 0.60, 0.28))                  # crust
    for x, y in ((58, 58), (86, 62), (70, 92), (48, 44), (96, 42)):
        c.new_path()
        ellipse(c, x, y, 10, 10)
        fill_soft(c, PAL["coral_dark"], width=2.5)    # pepperoni
    c.set_source_rgb(*PAL["leaf_dark"])
    for x, y in ((74, 70), (60, 80), (88, 50)):
        ellipse(c, x, y, 4, 2.5)
        c.fill()
    return s


def icecream():
    s, c = canvas(110, 170)
    c.new_path()
    c.move_to(24, 72)
    c.line_to(55, 164)
    c.line_to(86, 72)
    c.close_path()
    fill_soft(c, (0.93, 0.70, 0.40))
    c.save()
    c.move_to(24, 72)
    c.line_to(55, 164)
    c.line_to(86, 72)
    c.close_path()
    c.clip()
    c.set_source_rgba(*darker((0.93, 0.70, 0.40), 0.75), 0.8)
    c.set_line_width(2.5)
    for k in range(-4, 8):
        c.move_to(10 + k * 14, 70)
        c.line_to(60 + k * 14, 170)
        c.move_to(100 - k * 14, 70)
        c.line_to(50 - k * 14, 170)
    c.stroke()
    c.restore()
    c.new_path()
    ellipse(c, 55, 68, 36, 28)
    fill_soft(c, PAL["mint"])                         # mint scoop
    c.new_path()
    ellipse(c, 55, 38, 30, 26)
    fill_soft(c, PAL["pink"])                         # strawberry scoop
    highlight(c, 44, 30, 10, 6, 0.5)
    c.new_path()
    ellipse(c, 55, 12, 8, 8)
    fill_soft(c, PAL["coral_dark"], width=2.5)        # cherry
    for x, y, col in ((40, 70, PAL["sun"]), (66, 62, PAL["lilac"]), (50, 44, PAL["white"]),
                      (70, 36, PAL["sun"])):
        c.set_source_rgb(*col)
        rrect(c, x, y, 8, 3, 1.5)
        c.fill()
    return s


def coconut_shell():
    s, c = canvas(150, 170)
    c.new_path()                                      # straw, behind the rim
    c.move_to(92, 60)
    c.line_to(112, 6)
    c.line_to(136, 6)
    c.set_line_width(12)
    c.set_source_rgb(*PAL["outline"])
    c.stroke_preserve()
    c.set_line_width(8)
    c.set_source_rgb(*PAL["white"])
    c.stroke_preserve()
    c.set_dash([7, 7])
    c.set_source_rgb(*PAL["coral"])
    c.stroke()
    c.set_dash([])
    c.new_path()
    ellipse(c, 75, 108, 62, 56)
    fill_soft(c, (0.56, 0.36, 0.22))                  # shell
    c.set_source_rgba(0.35, 0.2, 0.1, 0.5)
    c.set_line_width(2)
    for k in range(5):
        c.move_to(26 + k * 22, 70)
        c.curve_to(22 + k * 24, 110, 28 + k * 22, 140, 40 + k * 16, 160)
        c.stroke()
    c.new_path()
    ellipse(c, 75, 64, 56, 14)
    fill_soft(c, PAL["cream"], shade=False)           # white rim of the cut coconut
    c.new_path()                                      # paper umbrella
    c.move_to(40, 60)
    c.line_to(30, 18)
    c.set_line_width(3)
    c.set_source_rgb(*PAL["outline"])
    c.stroke()
    c.new_path()
    c.move_to(6, 30)
    c.curve_to(14, 2, 48, -2, 56, 18)
    c.close_path()
    fill_soft(c, PAL["lilac"], width=3)
    c.new_path()
    ellipse(c, 120, 58, 14, 10)
    fill_soft(c, PAL["pink"], width=3)                # flower on the rim
    ellipse(c, 120, 58, 4, 4)
    c.set_source_rgb(*PAL["sun"])
    c.fill()
    return s


def coconut_drink():
    """The drink inside the coconut: the child node that empties."""
    s, c = canvas(100, 22)
    ellipse(c, 50, 11, 46, 9)
    c.set_source_rgb(*PAL["water_light"])
    c.fill_preserve()
    c.set_source_rgba(*PAL["water_dark"], 0.7)
    c.set_line_width(2)
    c.stroke()
    highlight(c, 34, 9, 14, 3, 0.7)
    return s


def donut():
    s, c = canvas(140, 140)
    c.new_path()
    ellipse(c, 70, 74, 62, 58)
    c.new_sub_path()
    ellipse(c, 70, 74, 20, 17)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    fill_soft(c, (0.94, 0.72, 0.42))
    c.new_path()
    blob(c, [(70 + 56 * math.cos(a) + 5 * math.sin(7 * a), 70 + 50 * math.sin(a) + 4 * math.cos(6 * a))
             for a in [i * 2 * math.pi / 24 for i in range(24)]])
    c.new_sub_path()
    ellipse(c, 70, 72, 24, 21)
    fill_soft(c, PAL["pink"], width=3)
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    highlight(c, 48, 42, 16, 6, 0.45)
    cols = (PAL["sun"], PAL["mint"], PAL["lilac"], PAL["white"], PAL["water"])
    for i in range(14):
        a = i * 2 * math.pi / 14 + 0.3
        r = 38 + (i % 3) * 5
        x, y = 70 + r * math.cos(a), 70 + r * 0.9 * math.sin(a)
        c.save()
        c.translate(x, y)
        c.rotate(a * 2.3)
        c.set_source_rgb(*cols[i % len(cols)])
        rrect(c, -5, -1.8, 10, 3.6, 1.8)
        c.fill()
        c.restore()
    return s


def watermelon():
    s, c = canvas(160, 110)
    c.new_path()
    c.move_to(8, 12)
    c.curve_to(20, 120, 140, 120, 152, 12)
    c.close_path()
    fill_soft(c, PAL["leaf_dark"])
    c.new_path()
    c.move_to(18, 12)
    c.curve_to(30, 100, 130, 100, 142, 12)
    c.close_path()
    fill_soft(c, PAL["cream"], outline=False)
    c.new_path()
    c.move_to(26, 12)
    c.curve_to(38, 88, 122, 88, 134, 12)
    c.close_path()
    fill_soft(c, PAL["coral"], outline=False)
    c.set_source_rgb(0.2, 0.12, 0.15)
    for x, y in ((50, 30), (70, 46), (90, 46), (110, 30), (80, 26), (60, 58), (100, 58)):
        ellipse(c, x, y, 3, 5)
        c.fill()
    highlight(c, 60, 22, 20, 5, 0.3)
    return s


FOODS = [("burger", burger), ("pizza", pizza), ("icecream", icecream), ("coconut", coconut_shell),
         ("donut", donut), ("watermelon", watermelon)]


def butterfly_wing(col, col2=None):
    """A left wing: the body side is the right edge (x = 70), an upper and a lower lobe."""
    col2 = col2 or PAL["pink"]
    s, c = canvas(72, 84)
    c.new_path()
    blob(c, [(66, 48), (44, 52), (22, 64), (20, 78), (38, 82), (58, 70)])
    fill_soft(c, col2, width=3)
    c.new_path()
    blob(c, [(68, 42), (52, 14), (28, 3), (8, 8), (4, 26), (18, 42), (44, 48)])
    fill_soft(c, col, width=3)
    ellipse(c, 26, 22, 8, 8)
    c.set_source_rgba(1, 1, 1, 0.8)
    c.fill()
    ellipse(c, 46, 30, 5, 5)
    c.set_source_rgba(*PAL["sun"], 0.95)
    c.fill()
    ellipse(c, 36, 70, 5, 5)
    c.set_source_rgba(1, 1, 1, 0.8)
    c.fill()
    return s


def butterfly_body():
    s, c = canvas(20, 60)
    c.new_path()
    ellipse(c, 10, 34, 6, 20)
    fill_soft(c, PAL["outline"], outline=False)
    ellipse(c, 10, 12, 7, 7)
    c.fill()
    c.set_source_rgb(*PAL["outline"])
    c.set_line_width(2)
    c.move_to(8, 8)
    c.line_to(3, 1)
    c.move_to(12, 8)
    c.line_to(17, 1)
    c.stroke()
    return s


def sun_core():
    s, c = canvas(150, 150)
    c.new_path()
    ellipse(c, 75, 75, 66, 66)
    g = cairo.RadialGradient(60, 60, 10, 75, 75, 66)
    g.add_color_stop_rgb(0, 1.0, 0.95, 0.55)
    g.add_color_stop_rgb(1, *PAL["sun"])
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgba(*PAL["sun_dark"], 0.9)
    c.set_line_width(4)
    c.stroke()
    c.set_source_rgb(*PAL["outline"])          # a friendly face
    for sx in (-1, 1):
        ellipse(c, 75 + sx * 20, 66, 5, 7)
        c.fill()
    c.set_line_width(4)
    c.arc(75, 80, 20, 0.2 * math.pi, 0.8 * math.pi)
    c.stroke()
    for sx in (-1, 1):
        ellipse(c, 75 + sx * 36, 86, 9, 6)
        c.set_source_rgba(*PAL["coral"], 0.5)
        c.fill()
    return s


def sun_rays():
    s, c = canvas(240, 240)
    c.translate(120, 120)
    for i in range(12):
        c.save()
        c.rotate(i * math.pi / 6)
        c.new_path()
        c.move_to(-14, 74)
        c.line_to(0, 114 if i % 2 == 0 else 100)
        c.line_to(14, 74)
        c.close_path()
        fill_soft(c, PAL["sun"] if i % 2 == 0 else PAL["sun_dark"], shade=False, width=3)
        c.restore()
    return s


def palm_leaf():
    s, c = canvas(260, 90)
    c.new_path()
    c.move_to(4, 45)
    c.curve_to(80, 0, 190, 0, 256, 40)
    c.curve_to(190, 70, 80, 90, 4, 45)
    c.close_path()
    fill_soft(c, PAL["leaf"])
    c.set_source_rgba(*PAL["leaf_dark"], 0.9)
    c.set_line_width(3)
    c.move_to(6, 45)
    c.curve_to(80, 30, 180, 30, 252, 40)
    c.stroke()
    for k in range(1, 9):
        x = k * 28
        c.move_to(x, 36)
        c.line_to(x + 16, 14 + k)
        c.move_to(x, 40)
        c.line_to(x + 16, 66 - k)
    c.stroke()
    return s


def palm_trunk():
    s, c = canvas(80, 330)
    c.new_path()
    c.move_to(30, 0)
    c.curve_to(20, 120, 40, 240, 22, 330)
    c.line_to(62, 330)
    c.curve_to(70, 240, 52, 120, 50, 0)
    c.close_path()
    fill_soft(c, PAL["trunk"])
    c.set_source_rgba(*darker(PAL["trunk"], 0.7), 0.8)
    c.set_line_width(3)
    for y in range(20, 330, 26):
        c.move_to(26 + y * 0.01, y)
        c.curve_to(36, y + 8, 48, y + 8, 58, y - 2)
        c.stroke()
    return s


def beach_ball():
    s, c = canvas(110, 110)
    c.translate(55, 55)
    cols = (PAL["coral"], PAL["white"], PAL["sun"], PAL["white"], PAL["water"], PAL["white"])
    for i, col in enumerate(cols):
        c.new_path()
        c.move_to(0, 0)
        c.arc(0, 0, 48, i * math.pi / 3, (i + 1) * math.pi / 3)
        c.close_path()
        c.set_source_rgb(*col)
        c.fill()
    g = cairo.RadialGradient(-16, -18, 4, 0, 0, 50)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.45)
    g.add_color_stop_rgba(0.6, 1, 1, 1, 0)
    g.add_color_stop_rgba(1, 0, 0, 0.2, 0.22)
    ellipse(c, 0, 0, 48, 48)
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgba(*PAL["outline"], 0.8)
    c.set_line_width(4)
    c.stroke()
    ellipse(c, 0, 0, 8, 8)
    c.set_source_rgb(*PAL["white"])
    c.fill()
    return s


def wave_strip(width, col, amp=9, period=80):
    s, c = canvas(width, 40)
    c.new_path()
    c.move_to(0, 40)
    c.line_to(0, 20)
    x = 0
    while x < width:
        c.curve_to(x + period * 0.25, 20 - amp, x + period * 0.25, 20 - amp, x + period * 0.5, 20)
        c.curve_to(x + period * 0.75, 20 + amp, x + period * 0.75, 20 + amp, x + period, 20)
        x += period
    c.line_to(width, 40)
    c.close_path()
    c.set_source_rgba(*col, 0.9)
    c.fill()
    c.set_source_rgba(1, 1, 1, 0.8)
    c.set_line_width(3)
    c.move_to(0, 20)
    x = 0
    while x < width:
        c.curve_to(x + period * 0.25, 20 - amp, x + period * 0.25, 20 - amp, x + period * 0.5, 20)
        c.curve_to(x + period * 0.75, 20 + amp, x + period * 0.75, 20 + amp, x + period, 20)
        x += period
    c.stroke()
    return s


def sparkle(size=48, col=(1, 1, 1)):
    s, c = canvas(size, size)
    h = size / 2
    c.translate(h, h)
    c.new_path()
    for i in range(8):
        a = i * math.pi / 4
        r = h * 0.95 if i % 2 == 0 else h * 0.28
        c.line_to(r * math.cos(a), r * math.sin(a))
    c.close_path()
    g = cairo.RadialGradient(0, 0, 0, 0, 0, h)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.5, *col, 0.9)
    g.add_color_stop_rgba(1, *col, 0)
    c.set_source(g)
    c.fill()
    return s


def soft_dot(size=32):
    s, c = canvas(size, size)
    h = size / 2
    g = cairo.RadialGradient(h, h, 0, h, h, h)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.45, 1, 1, 1, 0.7)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    c.set_source(g)
    c.paint()
    return s


def star(size=64, col=None, outline=True):
    col = col or PAL["sun"]
    s, c = canvas(size, size)
    h = size / 2
    c.translate(h, h)
    c.new_path()
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = h * 0.9 if i % 2 == 0 else h * 0.42
        pts.append((r * math.cos(a), r * math.sin(a)))
    polyline(c, pts, close=True)
    fill_soft(c, col, outline=outline, width=max(2.0, size / 22))
    if size >= 40:
        highlight(c, -h * 0.18, -h * 0.25, h * 0.16, h * 0.1, 0.5)
    return s


def heart(size=48, col=None):
    col = col or PAL["coral"]
    s, c = canvas(size, size)
    k = size / 48.0
    c.scale(k, k)
    c.new_path()
    c.move_to(24, 42)
    c.curve_to(2, 28, 2, 8, 14, 8)
    c.curve_to(20, 8, 24, 12, 24, 16)
    c.curve_to(24, 12, 28, 8, 34, 8)
    c.curve_to(46, 8, 46, 28, 24, 42)
    c.close_path()
    fill_soft(c, col, width=2.5)
    return s


def cloud(w=220, h=90):
    s, c = canvas(w, h)
    c.new_path()
    for cx, cy, r in ((0.28, 0.62, 0.30), (0.5, 0.42, 0.38), (0.72, 0.6, 0.28), (0.5, 0.7, 0.3)):
        c.new_sub_path()
        ellipse(c, cx * w, cy * h, r * w * 0.6, r * h * 1.0)
    c.set_source_rgba(1, 1, 1, 0.95)
    c.fill()
    return s


def life_ring(size=120):
    s, c = canvas(size, size)
    h = size / 2
    c.translate(h, h)
    r0, r1 = h * 0.92, h * 0.5
    for i in range(8):
        c.new_path()
        c.arc(0, 0, r0, i * math.pi / 4, (i + 1) * math.pi / 4)
        c.arc_negative(0, 0, r1, (i + 1) * math.pi / 4, i * math.pi / 4)
        c.close_path()
        c.set_source_rgb(*(PAL["coral"] if i % 2 == 0 else PAL["white"]))
        c.fill()
    c.set_source_rgba(*PAL["outline"], 0.8)
    c.set_line_width(3.5)
    c.new_path()
    c.arc(0, 0, r0, 0, 2 * math.pi)
    c.stroke()
    c.new_path()
    c.arc(0, 0, r1, 0, 2 * math.pi)
    c.stroke()
    highlight(c, -h * 0.35, -h * 0.5, h * 0.22, h * 0.1, 0.5)
    return s


def towel(w=200, h=70):
    """A folded beach towel seen from the front: stripes and a fringe."""
    s, c = canvas(w, h)
    c.new_path()
    rrect(c, 6, 8, w - 12, h - 20, 14)
    fill_soft(c, PAL["mint"])
    c.save()
    rrect(c, 6, 8, w - 12, h - 20, 14)
    c.clip()
    for k, col in enumerate((PAL["white"], PAL["lilac"], PAL["white"])):
        c.rectangle(6, 18 + k * 12, w, 6)
        c.set_source_rgb(*col)
        c.fill()
    c.restore()
    c.set_source_rgb(*PAL["mint_dark"])
    c.set_line_width(3)
    for x in range(14, w - 10, 10):
        c.move_to(x, h - 12)
        c.line_to(x, h - 4)
    c.stroke()
    return s
