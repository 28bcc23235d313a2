"""The pool-side set every screen stands in: its painting (sky, clouds, the far sea line, the deck,
the pool) and the moving pieces its layout files share (the sea's wave strips and shimmer, the
butterflies).

Depends on common (drawing), props (clouds) and layouts (nodes, tracks). Painting is in canvas
space (y down); layout positions are design pixels (y up).
"""
import cairo

import layouts as L
import props
from common import PAL, rrect, lighter, mix, paste

W, H = 960, 640


# ---- painting -------------------------------------------------------------------------------

def vertical_gradient(c, w, h, stops, gradient_height=None):
    """Fills (0, 0, w, h) with a top-to-bottom gradient of (offset, colour) stops."""
    g = cairo.LinearGradient(0, 0, 0, h if gradient_height is None else gradient_height)
    for offset, colour in stops:
        g.add_color_stop_rgb(offset, *colour)
    c.rectangle(0, 0, w, h)
    c.set_source(g)
    c.fill()


def sky(c, w, h, horizon):
    vertical_gradient(c, w, horizon + 2, [(0, PAL["sky_top"]), (1, lighter(PAL["sky"], 0.3))], horizon)


def pool(c, x0, y0, x1, y1):
    c.new_path()
    rrect(c, x0, y0, x1 - x0, y1 - y0, 24)
    c.set_source_rgb(*PAL["white"])
    c.fill()
    c.new_path()
    rrect(c, x0 + 14, y0 + 12, x1 - x0 - 28, y1 - y0 - 24, 16)
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgb(0, *PAL["water"])
    g.add_color_stop_rgb(1, *PAL["water_dark"])
    c.set_source(g)
    c.fill()
    c.set_source_rgba(1, 1, 1, 0.35)   # caustic lines on the pool floor
    c.set_line_width(3)
    for k in range(8):
        y = y0 + 30 + k * (y1 - y0 - 50) / 8
        c.move_to(x0 + 30, y)
        x = x0 + 30
        while x < x1 - 60:
            c.curve_to(x + 15, y - 6, x + 25, y + 6, x + 40, y)
            x += 40
        c.stroke()


def deck(c, w, y0, y1):
    c.rectangle(0, y0, w, y1 - y0)
    c.set_source_rgb(*PAL["sand"])
    c.fill()
    c.set_source_rgba(*PAL["sand_dark"], 0.6)
    c.set_line_width(2.5)
    for y in range(int(y0) + 40, int(y1), 44):
        c.move_to(0, y)
        c.line_to(w, y)
    c.stroke()
    for row, y in enumerate(range(int(y0), int(y1), 44)):
        for x in range(-40 + (row % 2) * 40, w, 80):
            c.move_to(x, y)
            c.line_to(x, y + 40)
    c.stroke()


def poolside(c, horizon, clouds, deck_top, pool_box=None, sea_line=None):
    """The whole background recipe on a full-screen canvas: sky down to the horizon, clouds
    (x, y, scale), the far sea line (top, height) if any, the deck from deck_top down, and the pool
    (x0, y0, x1, y1) if any. A screen paints its own pieces over it."""
    sky(c, W, H, horizon)
    for x, y, k in clouds:
        paste(c, props.cloud(), x, y, k)
    if sea_line:
        c.rectangle(0, sea_line[0], W, sea_line[1])
        c.set_source_rgb(*mix(PAL["water"], PAL["sky"], 0.4))
        c.fill()
    deck(c, W, deck_top, H)
    if pool_box:
        pool(c, *pool_box)


# ---- the layout's moving pieces -------------------------------------------------------------

# The three wave animations a set plays in turn: (name, first frame, last frame, x at the end).
# Every strip rests centred (x 480) at frame 0 of its run.
WAVE_RUNS = [("w1", 0, 120, 400), ("w2", 130, 250, 560), ("w3", 260, 380, 420)]
WAVE_IMAGES = {1: "ambient/wave1.png", 2: "ambient/wave2.png", 3: "ambient/wave2.png"}


def _run_keys(n, y):
    _, start, end, x = WAVE_RUNS[n - 1]
    return [(start, [480, y]), (end, [x, y])]


def sea(base, wave1_y, wave2_y, water_y, wave3=None, wave3_behind=False, wave3_keys=None):
    """The sea's layers over a set's background: wave strip 2, the shimmer ("water.csb"), strip 1
    and, if wave3 gives its height and node members ({"y": ..., "opacity": ...}), strip 3 in front
    of them or, with wave3_behind, behind them all. Strip n has action tag base + n and moves in
    animation "wn" (wave3_keys replaces strip 3's keys). Returns (nodes, tracks, animations)."""
    nodes = [L.sprite(WAVE_IMAGES[2], "wave2", pos=(480, wave2_y), actionTag=base + 2),
             L.ref("water.csb", "water", pos=(480, water_y)),
             L.sprite(WAVE_IMAGES[1], "wave1", pos=(480, wave1_y), actionTag=base + 1)]
    tracks = [L.track(base + 1, "position", _run_keys(1, wave1_y)),
              L.track(base + 2, "position", _run_keys(2, wave2_y))]
    runs = 2
    if wave3:
        members = dict(wave3)
        y = members.pop("y")
        image = members.pop("image", WAVE_IMAGES[3])
        strip = L.sprite(image, "wave3", pos=(480, y), actionTag=base + 3, **members)
        nodes = [strip] + nodes if wave3_behind else nodes + [strip]
        tracks.append(L.track(base + 3, "position", wave3_keys or _run_keys(3, y)))
        runs = 3
    return nodes, tracks, [run[:3] for run in WAVE_RUNS[:runs]]


def butterflies(base, spots):
    """Butterflies ("butterfly0"...) at (x, y, scale), each tilted a little; action tags from base."""
    kids = []
    for i, (x, y, sc) in enumerate(spots):
        kids.append(L.ref("butterfly.csb", "butterfly%d" % i, pos=(x, y), scale=(sc, sc),
                          actionTag=base + i, rot=(-15 + (i * 37) % 30)))
    return kids
