"""The installed game's desktop icons: the second girl's smiling face, drawn by the very functions
that draw her in the game, on a rounded tile of lagoon water under a sun. PNGs of 48, 64, 128 and
256 px and one scalable SVG, all from the same vector drawing, under misc/icons/ (the package
installs them into the desktop's icon theme).

Depends on common (palette, primitives, writers) and characters (the girl and her head rig). The
girl's parts are drawn into cairo recording surfaces instead of pixel canvases, so that they stay
vectors; the SVG's element ids are renumbered in order of appearance, so its bytes depend neither
on what the generator drew before it nor on how often cairo was asked.
"""
import io
import re
from contextlib import contextmanager

import cairo

import characters
from common import PAL, blob, ellipse, fill_soft, highlight, lighter, rrect

FOLDER = "misc/icons/"
SIZES = (48, 64, 128, 256)
GIRL = "girl2"
# The icon's own square, in units; every size is this drawing scaled.
UNIT = 256.0
# The head canvas (HEAD_W x HEAD_H, head centre in its middle) is scaled by this on the tile.
HEAD_SCALE = 0.6


def _recording_canvas(w, h):
    s = cairo.RecordingSurface(cairo.CONTENT_COLOR_ALPHA, cairo.Rectangle(0, 0, int(w), int(h)))
    c = cairo.Context(s)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, c


@contextmanager
def _vector_parts():
    """The girl's drawing functions paint on recording surfaces while this lasts."""
    pixel_canvas = characters.canvas
    characters.canvas = _recording_canvas
    try:
        yield
    finally:
        characters.canvas = pixel_canvas


def _parts():
    g = characters.GIRLS[GIRL]
    with _vector_parts():
        return {
            "hairback": characters.draw_hairback(g), "face": characters.draw_face(g),
            "fringe": characters.draw_fringe(g), "pupil": characters.draw_pupil(g),
            "smile": characters.draw_mouth(g, "smile"),
        }


def _paint(c, surface, x, y):
    c.set_source_surface(surface, x, y)
    c.paint()


def _draw(c, parts):
    """The icon in UNIT x UNIT units, origin top-left."""
    # The tile: sky over lagoon water, a wave between them, the sun in a corner.
    rrect(c, 8, 8, UNIT - 16, UNIT - 16, 54)
    sky = cairo.LinearGradient(0, 8, 0, UNIT - 8)
    sky.add_color_stop_rgb(0, *PAL["sky_top"])
    sky.add_color_stop_rgb(0.55, *PAL["sky"])
    sky.add_color_stop_rgb(0.56, *PAL["water_light"])
    sky.add_color_stop_rgb(1, *PAL["water"])
    c.set_source(sky)
    c.fill_preserve()
    c.save()
    c.clip()
    c.new_path()
    ellipse(c, 206, 52, 30, 30)
    fill_soft(c, PAL["sun"])
    highlight(c, 198, 42, 10, 5, 0.5)
    c.new_path()
    blob(c, [(0, 150), (40, 142), (90, 152), (140, 142), (190, 152), (256, 142), (256, 256), (0, 256)])
    c.set_source_rgba(*lighter(PAL["water"], 0.15), 0.85)
    c.fill()
    c.restore()
    c.new_path()
    rrect(c, 8, 8, UNIT - 16, UNIT - 16, 54)
    c.set_source_rgb(*PAL["water_dark"])
    c.set_line_width(5)
    c.stroke()
    # The head, centred a little low, as the game puts it together: hair behind, face, eyes,
    # smile, fringe in front.
    c.save()
    c.translate(UNIT / 2, UNIT / 2 + 6)
    c.scale(HEAD_SCALE, HEAD_SCALE)
    hw, hh = characters.HEAD_W, characters.HEAD_H
    _paint(c, parts["hairback"], -hw / 2, -hh / 2)
    _paint(c, parts["face"], -hw / 2, -hh / 2)
    for sx in (-1, 1):   # head-local space has y up; the canvas has it down
        _paint(c, parts["pupil"], sx * characters.EYE_DX - 18, -characters.EYE_Y - 18)
    _paint(c, parts["smile"], -40, -characters.MOUTH_Y - 30)
    _paint(c, parts["fringe"], -hw / 2, -hh / 2)
    c.restore()


def _png(parts, size):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    c = cairo.Context(s)
    c.scale(size / UNIT, size / UNIT)
    _draw(c, parts)
    return s


def _renumbered(svg):
    """The same SVG with its ids named i0, i1, ... in order of first definition."""
    names = {}
    for old in re.findall(r'\bid="([^"]+)"', svg):
        names.setdefault(old, "i%d" % len(names))
    if not names:
        return svg
    pattern = re.compile(r'(\bid="|#)(%s)(?=[")])' % "|".join(re.escape(k) for k in
                                                        sorted(names, key=len, reverse=True)))
    return pattern.sub(lambda m: m.group(1) + names[m.group(2)], svg)


def _svg(parts):
    buf = io.BytesIO()
    s = cairo.SVGSurface(buf, UNIT, UNIT)
    s.set_document_unit(cairo.SVGUnit.PX)
    _draw(cairo.Context(s), parts)
    s.finish()
    return _renumbered(buf.getvalue().decode("utf-8")).encode("utf-8")


def write(out):
    parts = _parts()
    for size in SIZES:
        out.write_png(FOLDER + "icon-%d.png" % size, _png(parts, size))
    # Not an "image" for the review sheet, which reads pixels.
    out.write_bytes(FOLDER + "icon.svg", _svg(parts), "vector")
