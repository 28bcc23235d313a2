"""Interface art: round buttons with icons, tick, pointing hand, coins and basket, popups, title,
loading-screen parts, activity pictures, dialog boxes.

Depends on common, props and lines (the drawn texts, in the language being written).

Sections, in order: round buttons and their icons; tick, hand, circle, solid fills; coins,
basket, bar, popup boards, labels, digits; main-menu title and buttons; activity pictures;
dialog and promotion-panel parts.
"""
import math

import props
from common import PAL, canvas, rrect, ellipse, blob, fill_soft, highlight, darker, text, paste, polyline, panel
from lines import tr


def round_button(col, icon, size=96):
    s, c = canvas(size, size + 6)
    h = size / 2
    ellipse(c, h, h + 6, h - 4, h - 4)
    c.set_source_rgba(*darker(col, 0.6), 1)
    c.fill()
    c.new_path()
    ellipse(c, h, h, h - 4, h - 4)
    fill_soft(c, col, width=4)
    highlight(c, h - h * 0.25, h - h * 0.45, h * 0.42, h * 0.2, 0.45)
    c.save()
    c.translate(h, h)
    c.scale(size / 96.0, size / 96.0)
    icon(c)
    c.restore()
    return s


def _white(c, w=None):
    fill_soft(c, PAL["white"], shade=False, width=w or 3.0)


def icon_home(c):
    c.new_path()
    polyline(c, [(-26, -2), (0, -26), (26, -2), (18, -2), (18, 24), (-18, 24), (-18, -2)], close=True)
    _white(c)
    c.new_path()
    rrect(c, -7, 6, 14, 18, 4)
    fill_soft(c, PAL["coral"], shade=False, width=2)


def icon_next(c):
    c.new_path()
    polyline(c, [(-20, -12), (2, -12), (2, -26), (28, 0), (2, 26), (2, 12), (-20, 12)], close=True)
    _white(c)


def icon_camera(c):
    c.new_path()
    rrect(c, -28, -16, 56, 40, 8)
    _white(c)
    c.new_path()
    rrect(c, -12, -24, 24, 10, 3)
    _white(c)
    c.new_path()
    ellipse(c, 0, 4, 13, 13)
    fill_soft(c, PAL["water"], width=3)
    highlight(c, -4, 0, 4, 3, 0.8)


def _speaker(c):
    c.new_path()
    polyline(c, [(-26, -9), (-14, -9), (2, -22), (2, 22), (-14, 9), (-26, 9)], close=True)
    _white(c)


def icon_sound_on(c):
    _speaker(c)
    c.set_source_rgb(1, 1, 1)
    c.set_line_width(5)
    for r in (12, 22):
        c.new_path()
        c.arc(4, 0, r, -0.9, 0.9)
        c.stroke()


def icon_sound_off(c):
    _speaker(c)
    c.set_source_rgb(1, 1, 1)
    c.set_line_width(6)
    c.move_to(10, -10)
    c.line_to(28, 10)
    c.move_to(28, -10)
    c.line_to(10, 10)
    c.stroke()


def tick():
    s, c = canvas(110, 100)
    c.new_path()
    ellipse(c, 55, 52, 44, 44)
    fill_soft(c, PAL["mint"])
    c.new_path()
    c.move_to(30, 52)
    c.line_to(48, 72)
    c.line_to(82, 32)
    c.set_line_width(16)
    c.set_source_rgb(*PAL["outline"])
    c.stroke_preserve()
    c.set_line_width(10)
    c.set_source_rgb(1, 1, 1)
    c.stroke()
    return s


def hand():
    """The tutorial hand, pointing straight down: at rotation 0 it points down, and the game turns
    it from there (clockwise angles), so -90 points right and 180 points up."""
    s, c = canvas(120, 150)
    skin = (1.0, 0.84, 0.72)
    c.new_path()
    rrect(c, 54, 64, 26, 80, 13)          # pointing finger, its tip at the bottom
    fill_soft(c, skin)
    c.new_path()
    blob(c, [(86, 80), (54, 88), (22, 78), (14, 50), (24, 16), (60, 6), (90, 20), (98, 50)])
    fill_soft(c, skin)
    for x in (34, 18):
        c.new_path()
        rrect(c, x, 56, 18, 30, 9)
        fill_soft(c, skin, width=3)
    c.new_path()
    rrect(c, 74, 48, 34, 18, 9)           # thumb
    fill_soft(c, skin, width=3)
    c.new_path()
    rrect(c, 20, 0, 60, 18, 6)            # sleeve cuff
    fill_soft(c, PAL["lilac"], width=3)
    highlight(c, 61, 100, 5, 9, 0.6)
    return s


def circle():
    s, c = canvas(100, 100)
    ellipse(c, 50, 50, 42, 42)
    c.set_source_rgba(1, 1, 1, 0.85)
    c.set_line_width(7)
    c.stroke()
    return s


def solid(w, h, rgb, a=1.0):
    s, c = canvas(w, h)
    c.set_source_rgba(*rgb, a)
    c.paint()
    return s


def coin(angle=0.0, size=72):
    """One frame of the spinning coin; angle 0 faces the viewer."""
    s, c = canvas(size, size)
    h = size / 2
    sx = max(0.12, abs(math.cos(angle)))
    c.translate(h, h)
    c.scale(sx, 1)
    ellipse(c, 0, 0, h - 3, h - 3)
    c.set_source_rgb(*PAL["sun_dark"])
    c.fill_preserve()
    c.set_source_rgba(*PAL["outline"], 0.7)
    c.set_line_width(3 / sx if sx > 0.3 else 3)
    c.stroke()
    ellipse(c, 0, 0, h - 10, h - 10)
    c.set_source_rgb(*PAL["sun"])
    c.fill()
    if sx > 0.4:
        c.save()
        c.scale(0.5, 0.5)
        c.new_path()
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = h * 0.9 if i % 2 == 0 else h * 0.4
            pts.append((r * math.cos(a), r * math.sin(a)))
        polyline(c, pts, close=True)
        c.set_source_rgb(*PAL["sun_dark"])
        c.fill()
        c.restore()
    ellipse(c, -h * 0.3, -h * 0.35, h * 0.22, h * 0.12)
    c.set_source_rgba(1, 1, 1, 0.6)
    c.fill()
    return s


def basket():
    """The empty basket: the coin overlay heaps coins (basket_coin) behind its front, one for every
    ten the child has, so the basket fills as the child earns."""
    s, c = canvas(200, 150)
    c.new_path()
    polyline(c, [(14, 60), (186, 60), (166, 146), (34, 146)], close=True)
    fill_soft(c, (0.86, 0.62, 0.36))
    c.save()
    polyline(c, [(14, 60), (186, 60), (166, 146), (34, 146)], close=True)
    c.clip()
    c.set_source_rgba(*darker((0.86, 0.62, 0.36), 0.7), 0.8)
    c.set_line_width(3)
    for y in range(74, 146, 16):
        c.move_to(0, y)
        c.line_to(200, y)
    for x in range(20, 200, 22):
        c.move_to(x, 60)
        c.line_to(x + 4, 146)
    c.stroke()
    c.restore()
    c.new_path()
    rrect(c, 8, 52, 184, 18, 9)
    fill_soft(c, PAL["coral"], width=3)
    return s


def bar():
    """The counter's plate under the basket: large enough for a big bold number (three digits at
    the counter's size fit with room to spare)."""
    s, c = canvas(200, 76)
    panel(c, 4, 4, 192, 68, 34, PAL["cream"], width=4)
    return s


def basket_coin():
    """One coin of the basket's pile."""
    return coin(0.0, 52)


def popup_board(w, h, col=None):
    s, c = canvas(w, h)
    panel(c, 8, 6, w - 16, h - 22, 36, col or PAL["cream"], shadow=(10, 16, w - 20, h - 22, 0.18),
          inset=(24, 22, w - 48, h - 54, 26, PAL["water_light"], 0.35), width=5)
    return s, c


def label(s_text, w, h, size, col, outline):
    s, c = canvas(w, h)
    text(c, s_text, w / 2, h / 2, size, col, outline=outline, ow=size / 5)
    return s


def digit(d):
    s, c = canvas(60, 80)
    text(c, str(d), 30, 40, 72, PAL["sun"], outline=PAL["outline"], ow=10)
    text(c, str(d), 30, 40, 72, PAL["sun"])
    return s


def title():
    s, c = canvas(560, 200)
    text(c, "Sunny Lagoon", 280, 72, 64, PAL["sun"], outline=PAL["outline"], ow=14)
    text(c, "Sunny Lagoon", 280, 72, 64, PAL["sun"])
    text(c, "Stylings", 280, 152, 64, PAL["coral"], outline=PAL["outline"], ow=14)
    text(c, "Stylings", 280, 152, 64, PAL["coral"])
    for x, y in ((40, 150), (480, 150), (520, 24)):
        st = props.star(34)
        c.set_source_surface(st, x - 17, y - 17)
        c.paint()
    return s


def play_button():
    s, c = canvas(210, 210)
    c.translate(105, 105)
    c.new_path()
    pts = []
    for i in range(16):
        a = i * math.pi / 8
        r = 100 if i % 2 == 0 else 84
        pts.append((r * math.cos(a), r * math.sin(a)))
    blob(c, pts)
    fill_soft(c, PAL["sun"])
    c.new_path()
    ellipse(c, 0, 0, 72, 72)
    fill_soft(c, PAL["coral"])
    highlight(c, -20, -34, 30, 12, 0.4)
    return s


def play_label():
    s, c = canvas(110, 110)
    c.translate(58, 55)
    c.new_path()
    c.move_to(-22, -34)
    c.line_to(36, 0)
    c.line_to(-22, 34)
    c.close_path()
    fill_soft(c, PAL["white"], shade=False, width=5)
    return s


def morefun():
    s, c = canvas(170, 110)
    c.new_path()
    rrect(c, 6, 8, 158, 92, 40)
    fill_soft(c, PAL["lilac"])
    text(c, tr("More"), 85, 40, 30, PAL["white"], outline=PAL["lilac_dark"], ow=6)
    text(c, tr("More"), 85, 40, 30, PAL["white"])
    text(c, tr("Fun!"), 85, 74, 30, PAL["sun"], outline=PAL["lilac_dark"], ow=6)
    text(c, tr("Fun!"), 85, 74, 30, PAL["sun"])
    return s


# The selection's picture of each activity (activities.NAMES): its label, colour and icon.
ACTIVITIES = {"eating": ("Eat", PAL["coral"], "burger"), "spa": ("Spa", PAL["mint"], "bubbles"),
              "makeup": ("Make-up", PAL["pink"], "lipstick"), "dressup": ("Dress-up", PAL["lilac"], "dress"),
              "playing": ("Pool", PAL["water"], "ball"), "repairing": ("Fix", PAL["sun"], "wrench"),
              "cleaning": ("Clean", PAL["mint"], "broom")}


def activity_picture(activity):
    name, col, icon = ACTIVITIES[activity]
    s, c = canvas(300, 200)
    c.new_path()
    rrect(c, 8, 8, 284, 184, 30)
    fill_soft(c, col, width=5)
    c.new_path()
    rrect(c, 22, 20, 256, 124, 22)
    c.set_source_rgba(1, 1, 1, 0.55)
    c.fill()
    c.save()
    c.translate(150, 84)
    _activity_icon(c, icon)
    c.restore()
    text(c, tr(name), 150, 168, 34, PAL["white"], outline=PAL["outline"], ow=7)
    text(c, tr(name), 150, 168, 34, PAL["white"])
    return s


def _activity_icon(c, icon):
    if icon == "burger":
        paste(c, props.burger(), -40, 0, 0.75)
        paste(c, props.icecream(), 50, 0, 0.62)
    elif icon == "bubbles":
        for x, y, r in ((-40, 10, 30), (10, -20, 22), (40, 20, 34), (-5, 30, 14)):
            ellipse(c, x, y, r, r)
            c.set_source_rgba(*PAL["water_light"], 0.6)
            c.fill_preserve()
            c.set_source_rgba(*PAL["water_dark"], 0.9)
            c.set_line_width(3)
            c.stroke()
            ellipse(c, x - r * 0.35, y - r * 0.35, r * 0.22, r * 0.14)
            c.set_source_rgba(1, 1, 1, 0.9)
            c.fill()
    elif icon == "lipstick":
        c.new_path()
        rrect(c, -18, 0, 36, 46, 6)
        fill_soft(c, PAL["sun"])
        c.new_path()
        polyline(c, [(-13, 0), (-13, -34), (13, -46), (13, 0)], close=True)
        fill_soft(c, PAL["coral"])
        paste(c, props.heart(40), 52, -20)
    elif icon == "dress":
        c.new_path()
        blob(c, [(-20, -50), (20, -50), (28, -18), (60, 50), (0, 56), (-60, 50), (-28, -18)])
        fill_soft(c, PAL["lilac"])
        paste(c, props.star(36), 40, -36)
    elif icon == "ball":
        paste(c, props.beach_ball(), 0, 0, 0.9)
    elif icon == "wrench":
        c.save()
        c.rotate(-0.7)
        c.new_path()
        rrect(c, -10, -10, 20, 80, 10)
        fill_soft(c, (0.7, 0.74, 0.8))
        c.new_path()
        ellipse(c, 0, -24, 26, 26)
        fill_soft(c, (0.7, 0.74, 0.8))
        c.new_path()
        rrect(c, -8, -56, 16, 30, 4)
        c.set_source_rgb(*PAL["sun"])
        c.fill()
        c.restore()
    else:
        c.new_path()
        rrect(c, -6, -56, 12, 70, 6)
        fill_soft(c, PAL["trunk"])
        c.new_path()
        polyline(c, [(-34, 10), (34, 10), (44, 56), (-44, 56)], close=True)
        fill_soft(c, PAL["sun"])
        for x, y, r in ((50, -30, 12), (62, -4, 8)):
            ellipse(c, x, y, r, r)
            c.set_source_rgba(*PAL["water_light"], 0.8)
            c.fill()


def dialog_box(w, h, message):
    s, c = popup_board(w, h)
    text(c, message, w / 2, 70, 34, PAL["outline"])
    return s


def pill_button(label_text, col, w=170, h=76):
    s, c = canvas(w, h)
    c.new_path()
    rrect(c, 4, 8, w - 8, h - 12, (h - 12) / 2)
    c.set_source_rgba(*darker(col, 0.6), 1)
    c.fill()
    c.new_path()
    rrect(c, 4, 4, w - 8, h - 12, (h - 12) / 2)
    fill_soft(c, col)
    text(c, label_text, w / 2, h / 2 - 2, 32, PAL["white"], outline=darker(col, 0.55), ow=6)
    text(c, label_text, w / 2, h / 2 - 2, 32, PAL["white"])
    return s


def cross_button(size=64):
    return round_button(PAL["coral"], _icon_cross, size)


def _icon_cross(c):
    c.set_source_rgb(1, 1, 1)
    c.set_line_width(9)
    c.move_to(-16, -16)
    c.line_to(16, 16)
    c.move_to(16, -16)
    c.line_to(-16, 16)
    c.stroke()


def ad_frame(w, h):
    """Frame of the promotion panel; the downloaded image replaces it at run time."""
    s, c = canvas(w, h)
    c.new_path()
    rrect(c, 6, 6, w - 12, h - 12, 30)
    fill_soft(c, PAL["water"])
    c.new_path()
    rrect(c, 24, 24, w - 48, h - 48, 20)
    c.set_source_rgba(1, 1, 1, 0.8)
    c.fill()
    text(c, tr("New games soon!"), w / 2, h / 2, 36, PAL["coral"])
    return s


def thumb_frame():
    s, c = canvas(150, 150)
    c.new_path()
    rrect(c, 4, 4, 142, 142, 28)
    fill_soft(c, PAL["lilac"])
    paste(c, props.star(70), 75, 70)
    return s


def new_badge():
    s, c = canvas(80, 40)
    c.new_path()
    rrect(c, 2, 2, 76, 36, 18)
    fill_soft(c, PAL["coral"], width=3)
    text(c, tr("NEW"), 40, 20, 20, PAL["white"])
    return s


def privacy_button():
    return round_button(PAL["lilac"], _icon_shield, 72)


def _icon_shield(c):
    c.new_path()
    c.move_to(0, -28)
    c.curve_to(14, -20, 24, -20, 26, -20)
    c.curve_to(26, 8, 16, 22, 0, 30)
    c.curve_to(-16, 22, -26, 8, -26, -20)
    c.curve_to(-24, -20, -14, -20, 0, -28)
    c.close_path()
    _white(c)
    c.set_source_rgb(*PAL["lilac_dark"])
    c.set_line_width(5)
    c.move_to(-10, 0)
    c.line_to(-2, 8)
    c.line_to(12, -8)
    c.stroke()
