"""The assets of the photo scene: the save and replay buttons, the placeholder picture shown when
no captured picture is on disk, and the button sound under "sounds/".
Written by assetgen.generate after the shared art; `art` is the girls' sprite names
(characters.write_art), `with_sounds` False skips the sounds.

Depends on common and ui (round buttons, palette, soft outlines).
"""
import math

import ui
from common import PAL, canvas, rrect, ellipse, fill_soft, highlight, lighter, mix, polyline


def icon_save(c):
    """A little photo (sun over a wave) with a fat arrow coming down into it: keep the picture."""
    c.new_path()
    rrect(c, -27, -4, 54, 34, 6)
    fill_soft(c, PAL["white"], shade=False, width=3)
    c.new_path()
    rrect(c, -21, 1, 42, 24, 3)
    c.set_source_rgb(*PAL["sky"])
    c.fill()
    c.new_path()
    ellipse(c, 11, 8, 5, 5)
    c.set_source_rgb(*PAL["sun"])
    c.fill()
    c.new_path()
    c.move_to(-21, 18)
    c.curve_to(-12, 11, -4, 11, 4, 17)
    c.curve_to(10, 21, 16, 20, 21, 16)
    c.line_to(21, 25)
    c.line_to(-21, 25)
    c.close_path()
    c.set_source_rgb(*PAL["water_dark"])
    c.fill()
    # The arrow, over the photo's top edge.
    c.new_path()
    polyline(c, [(-7, -30), (7, -30), (7, -16), (15, -16), (0, 0), (-15, -16), (-7, -16)], close=True)
    fill_soft(c, PAL["white"], shade=False, width=3)


def icon_replay(c):
    """A round arrow going back to its start."""
    c.new_path()
    c.arc(0, 2, 20, math.radians(-60), math.radians(220))
    c.set_line_width(13)
    c.set_source_rgb(*PAL["outline"])
    c.stroke_preserve()
    c.set_line_width(8)
    c.set_source_rgb(1, 1, 1)
    c.stroke()
    # The head sits on the open end and points on along the circle.
    a = math.radians(-60)
    px, py = 20 * math.cos(a), 2 + 20 * math.sin(a)
    tx, ty = math.sin(a), -math.cos(a)
    nx, ny = -ty, tx
    c.new_path()
    c.move_to(px + 13 * tx, py + 13 * ty)
    c.line_to(px - 5 * tx + 12 * nx, py - 5 * ty + 12 * ny)
    c.line_to(px - 5 * tx - 12 * nx, py - 5 * ty - 12 * ny)
    c.close_path()
    fill_soft(c, PAL["white"], shade=False, width=3)


def placeholder(w=960, h=640):
    """A calm pool-side card: sky over water, and a big empty photo frame with a camera in it."""
    s, c = canvas(w, h)
    # Flat bands, so that a palette PNG keeps it exactly.
    c.set_source_rgb(*PAL["sky"])
    c.paint()
    c.rectangle(0, h * 0.62, w, h * 0.38)
    c.set_source_rgb(*PAL["water"])
    c.fill()
    for x, y, rx in ((170, 120, 70), (760, 90, 90), (520, 150, 55)):
        for dx, dy, k in ((-0.6, 0.1, 0.6), (0, -0.25, 0.85), (0.6, 0.1, 0.6)):
            c.new_path()
            ellipse(c, x + dx * rx, y + dy * rx, rx * k, rx * k * 0.7)
            c.set_source_rgba(1, 1, 1, 0.75)
            c.fill()
    for i in range(3):
        y = 460 + i * 55
        c.new_path()
        c.move_to(0, y)
        for x in range(0, w + 60, 60):
            c.curve_to(x + 15, y - 10, x + 45, y - 10, x + 60, y)
        c.set_line_width(5)
        c.set_source_rgba(1, 1, 1, 0.45)
        c.stroke()
    # The frame waits for a picture.
    fw, fh = 420, 300
    fx, fy = (w - fw) / 2, (h - fh) / 2 - 10
    c.new_path()
    rrect(c, fx + 8, fy + 12, fw, fh, 26)
    c.set_source_rgba(0.1, 0.15, 0.25, 0.18)
    c.fill()
    c.new_path()
    rrect(c, fx, fy, fw, fh, 26)
    fill_soft(c, PAL["cream"], shade=False, width=6)
    c.new_path()
    rrect(c, fx + 26, fy + 26, fw - 52, fh - 52, 14)
    c.set_source_rgb(*mix(PAL["sky"], PAL["white"], 0.55))
    c.fill()
    c.save()
    c.translate(w / 2, h / 2 - 10)
    c.scale(2.6, 2.6)
    c.new_path()
    rrect(c, -28, -16, 56, 40, 8)
    fill_soft(c, PAL["lilac_dark"], width=2.5)
    c.new_path()
    rrect(c, -12, -24, 24, 10, 3)
    fill_soft(c, PAL["lilac_dark"], width=2.5)
    c.new_path()
    ellipse(c, 0, 4, 13, 13)
    fill_soft(c, PAL["white"], width=2.5)
    c.new_path()
    ellipse(c, 0, 4, 8, 8)
    fill_soft(c, PAL["water"], width=2)
    highlight(c, -3, 1, 3, 2, 0.8)
    c.restore()
    return s


def write(out, art, with_sounds=True):
    M = "misc/"
    out.write_png(M + "btn-save.png", ui.round_button(PAL["sun_dark"], icon_save))
    out.write_png(M + "replay.png", ui.round_button(lighter(PAL["lilac_dark"], 0.1), icon_replay))
    out.write_png(M + "photo/placeholder.png", placeholder(), quantize=True)
    if with_sounds:
        # The photo scene names its button sound under "sounds/": the shared click, copied.
        with open(out.path("sounds/selection.mp3"), "rb") as f:
            out.write_bytes("sounds/sounds/selection.mp3", f.read(), "sound")
