"""The two girls: their sprite parts, the node trees the screens look up, and their timelines.

Depends on common (drawing, writers), layouts (node helpers) and tags (each file's action tags).
Both girls share one rig, in design pixels with y up and the origin between the feet: the neck
sits at (0, NECK), the head centre at (0, NECK + HEAD_UP). Head parts are drawn on one canvas of
HEAD_W x HEAD_H centred on the head centre, so every head sprite is placed at the same point.

Two trees are written per girl, because the menu and the activities look the girls up differently:
the menu tree (head node holding the pupils and the lid overlay) and the activity tree (pupils and
lids as direct children of the body node).
"""
import math

import cairo

from common import PAL, canvas, ellipse, blob, fill_soft, highlight, mix, darker, lighter
import layouts as L
import tags

NECK = 190
HEAD_UP = 100
HEAD_W, HEAD_H = 360, 340
EYE_DX, EYE_Y = 36, 2
MOUTH_Y = -46
TORSO_W, TORSO_H, TORSO_TOP = 300, 232, 222   # torso canvas; rig y of its top edge

GIRLS = {
    "girl1": dict(
        skin=(0.66, 0.45, 0.32), skin_shade=(0.55, 0.36, 0.25), cheek=(0.92, 0.45, 0.45),
        hair=(0.24, 0.15, 0.12), iris=(0.42, 0.25, 0.14), style="puffs",
        band=PAL["coral"], suit=PAL["coral"], suit2=PAL["sun"], shoe=PAL["lilac"],
    ),
    "girl2": dict(
        skin=(1.00, 0.85, 0.74), skin_shade=(0.95, 0.72, 0.62), cheek=(1.0, 0.58, 0.62),
        hair=(0.96, 0.50, 0.18), iris=(0.22, 0.60, 0.52), style="pigtails",
        band=PAL["mint"], suit=PAL["lilac"], suit2=PAL["mint"], shoe=PAL["coral"],
        freckles=True,
    ),
}


def head_canvas():
    s, c = canvas(HEAD_W, HEAD_H)
    c.translate(HEAD_W / 2, HEAD_H / 2)
    c.scale(1, -1)          # head-local space, y up, origin at the head centre
    return s, c


def draw_hairback(g):
    s, c = head_canvas()
    hair = g["hair"]
    if g["style"] == "puffs":
        for sx in (-1, 1):
            c.new_path()
            blob(c, [(sx * (105 + 55 * math.cos(a)) + 6 * math.sin(5 * a) * sx,
                      62 + 55 * math.sin(a) + 6 * math.cos(5 * a)) for a in
                     [i * 2 * math.pi / 14 for i in range(14)]])
            fill_soft(c, hair, bbox=(-170, -170, 170, 170))
            highlight(c, sx * 95, 90, 16, 9, 0.18)
        c.new_path()
        ellipse(c, 0, 8, 104, 100)
        fill_soft(c, hair, bbox=(-170, -170, 170, 170))
    else:
        c.new_path()
        ellipse(c, 0, 6, 102, 98)
        fill_soft(c, hair, bbox=(-170, -170, 170, 170))
        for sx in (-1, 1):
            c.new_path()
            blob(c, [(sx * 88, -20), (sx * 120, -60), (sx * 128, -110), (sx * 112, -150),
                     (sx * 96, -112), (sx * 86, -64)])
            fill_soft(c, hair, bbox=(-170, -170, 170, 170))
            c.set_source_rgba(*darker(hair, 0.8), 0.6)
            c.set_line_width(3)
            c.move_to(sx * 104, -60)
            c.curve_to(sx * 114, -90, sx * 116, -110, sx * 110, -135)
            c.stroke()
            # bow on each pigtail
            c.new_path()
            c.move_to(sx * 100, -32)
            c.line_to(sx * 74, -12)
            c.line_to(sx * 76, -52)
            c.close_path()
            c.move_to(sx * 100, -32)
            c.line_to(sx * 126, -12)
            c.line_to(sx * 124, -52)
            c.close_path()
            fill_soft(c, g["band"], width=3)
            c.new_path()
            ellipse(c, sx * 100, -32, 8, 8)
            fill_soft(c, darker(g["band"], 0.9), width=3)
    return s


def draw_face(g):
    s, c = head_canvas()
    skin = g["skin"]
    for sx in (-1, 1):   # ears
        c.new_path()
        ellipse(c, sx * 90, -8, 17, 22)
        fill_soft(c, skin)
    c.new_path()
    blob(c, [(0, 88), (62, 74), (94, 30), (90, -34), (58, -78), (0, -92), (-58, -78),
             (-90, -34), (-94, 30), (-62, 74)])
    fill_soft(c, skin, bbox=(-95, -95, 95, 95))
    for sx in (-1, 1):
        ellipse(c, sx * 56, -30, 17, 11)         # cheeks
        c.set_source_rgba(*g["cheek"], 0.45)
        c.fill()
        c.new_path()
        ellipse(c, sx * EYE_DX, EYE_Y, 26, 29)    # sclera: room for the pupil to look around
        c.set_source_rgb(1, 1, 1)
        c.fill_preserve()
        c.set_source_rgba(*PAL["outline"], 0.85)
        c.set_line_width(3)
        c.stroke()
        c.set_line_width(5)                       # brows
        c.set_source_rgb(*darker(g["hair"], 0.8))
        c.move_to(sx * 20, 42)
        c.curve_to(sx * 30, 50, sx * 44, 50, sx * 54, 43)
        c.stroke()
        # lashes at the outer corner of each eye
        c.set_line_width(3)
        c.set_source_rgb(*PAL["outline"])
        c.move_to(sx * 58, 14)
        c.line_to(sx * 66, 22)
        c.move_to(sx * 54, 25)
        c.line_to(sx * 60, 34)
        c.stroke()
    if g.get("freckles"):
        c.set_source_rgba(*darker(g["skin_shade"], 0.85), 0.8)
        for sx in (-1, 1):
            for dx, dy in ((44, -20), (54, -14), (62, -24), (50, -28)):
                ellipse(c, sx * dx, dy, 2.2, 2.2)
                c.fill()
    c.new_path()                                   # nose
    c.set_source_rgba(*darker(skin, 0.75), 0.9)
    c.set_line_width(3.5)
    c.move_to(-5, -18)
    c.curve_to(-2, -24, 2, -24, 5, -18)
    c.stroke()
    return s


def draw_fringe(g):
    s, c = head_canvas()
    hair = g["hair"]
    c.new_path()
    if g["style"] == "puffs":
        blob(c, [(-92, 30), (-86, 70), (-50, 98), (0, 106), (50, 98), (86, 70), (92, 30),
                 (70, 58), (30, 66), (-10, 56), (-50, 66), (-78, 54)])
    else:
        blob(c, [(-96, 10), (-88, 66), (-48, 100), (0, 108), (48, 100), (88, 66), (96, 10),
                 (78, 40), (54, 52), (36, 40), (14, 54), (-12, 46), (-36, 56), (-60, 44), (-80, 40)])
    fill_soft(c, hair, bbox=(-100, -40, 100, 110))
    highlight(c, -30, 88, 28, 8, 0.22)
    if g["style"] == "puffs":   # hair bands at the root of each puff
        for sx in (-1, 1):
            c.new_path()
            c.save()
            c.translate(sx * 74, 78)
            c.rotate(sx * -0.7)
            ellipse(c, 0, 0, 10, 20)
            c.restore()
            fill_soft(c, g["band"], width=3)
    return s


def draw_blink(g):
    """Closed lids over both eyes, skin coloured, with a lash line; transparent elsewhere."""
    s, c = head_canvas()
    for sx in (-1, 1):
        c.new_path()
        ellipse(c, sx * EYE_DX, EYE_Y, 28, 31)
        c.set_source_rgb(*mix(g["skin"], g["skin_shade"], 0.22))
        c.fill()
        c.set_source_rgb(*PAL["outline"])
        c.set_line_width(4.5)
        c.move_to(sx * EYE_DX - 22, EYE_Y - 2)
        c.curve_to(sx * EYE_DX - 10, EYE_Y - 16, sx * EYE_DX + 10, EYE_Y - 16, sx * EYE_DX + 22, EYE_Y - 2)
        c.stroke()
        for k in (-1, 0, 1):
            c.move_to(sx * EYE_DX + k * 12, EYE_Y - 12)
            c.line_to(sx * EYE_DX + k * 15, EYE_Y - 21)
        c.stroke()
    return s


def draw_pupil(g):
    s, c = canvas(36, 36)
    c.translate(18, 18)
    ellipse(c, 0, 0, 13.5, 13.5)
    rg = cairo.RadialGradient(0, 3, 2, 0, 0, 13.5)
    rg.add_color_stop_rgb(0, *lighter(g["iris"], 0.35))
    rg.add_color_stop_rgb(1, *darker(g["iris"], 0.8))
    c.set_source(rg)
    c.fill()
    ellipse(c, 0, 0, 7, 7)
    c.set_source_rgb(0.1, 0.07, 0.12)
    c.fill()
    ellipse(c, -4.5, -5.5, 4, 4)
    c.set_source_rgb(1, 1, 1)
    c.fill()
    ellipse(c, 5, 5, 2, 2)
    c.fill()
    return s


def draw_mouth(g, kind):
    s, c = canvas(80, 60)
    c.translate(40, 30)
    c.scale(1, -1)
    dark = (0.55, 0.12, 0.20)
    if kind == "smile":
        c.set_source_rgb(*dark)
        c.set_line_width(5)
        c.move_to(-22, 6)
        c.curve_to(-10, -12, 10, -12, 22, 6)
        c.stroke()
    elif kind == "open":
        c.new_path()
        blob(c, [(-24, 6), (0, 10), (24, 6), (14, -16), (0, -22), (-14, -16)])
        c.set_source_rgb(*dark)
        c.fill()
        ellipse(c, 0, -13, 11, 6)
        c.set_source_rgb(1.0, 0.50, 0.55)
        c.fill()
        c.rectangle(-14, 2, 28, 7)
        c.set_source_rgb(1, 1, 1)
        c.fill()
    else:  # "chew": closed, puffed
        c.set_source_rgb(*dark)
        c.set_line_width(5)
        c.move_to(-14, 0)
        c.curve_to(-6, -6, 6, -6, 14, 0)
        c.stroke()
    return s


def draw_torso(g, dress=True):
    """Legs, neck and arms with the girl's dress; without it (the dress-up girl, whose dress is a
    node of its own) she wears her swimsuit."""
    s, c = canvas(TORSO_W, TORSO_H)
    c.translate(TORSO_W / 2, TORSO_TOP)
    c.scale(1, -1)                     # rig space: y up, origin between the feet
    skin, suit, suit2 = g["skin"], g["suit"], g["suit2"]
    for sx in (-1, 1):                 # legs and shoes
        c.new_path()
        c.rectangle(sx * 22 - 12, 14, 24, 70)
        fill_soft(c, skin, width=3)
        c.new_path()
        ellipse(c, sx * 26, 12, 24, 13)
        fill_soft(c, g["shoe"], width=3)
    c.new_path()                       # neck
    c.rectangle(-17, 150, 34, 50)
    fill_soft(c, g["skin_shade"], width=3)
    for sx in (-1, 1):                 # arms, relaxed, hands at the hips
        c.new_path()
        blob(c, [(sx * 40, 170), (sx * 62, 150), (sx * 80, 104), (sx * 74, 96), (sx * 58, 130),
                 (sx * 40, 146)])
        fill_soft(c, skin, width=3)
        c.new_path()
        ellipse(c, sx * 79, 96, 12, 12)
        fill_soft(c, skin, width=3)
    if dress:
        _draw_dress(c, g)
    else:
        _draw_swimsuit(c, g)
    return s


def _torso_canvas():
    s, c = canvas(TORSO_W, TORSO_H)
    c.translate(TORSO_W / 2, TORSO_TOP)
    c.scale(1, -1)                     # rig space: y up, origin between the feet
    return s, c


def _draw_dress(c, g):
    suit, suit2 = g["suit"], g["suit2"]
    c.new_path()                       # dress: A-line from the shoulders
    blob(c, [(-34, 172), (0, 166), (34, 172), (52, 150), (58, 120), (78, 62), (40, 54), (0, 52),
             (-40, 54), (-78, 62), (-58, 120), (-52, 150)])
    fill_soft(c, suit, bbox=(-80, 50, 80, 175))
    c.save()
    c.new_path()
    blob(c, [(-34, 172), (0, 166), (34, 172), (52, 150), (58, 120), (78, 62), (40, 54), (0, 52),
             (-40, 54), (-78, 62), (-58, 120), (-52, 150)])
    c.clip()
    if g["style"] == "puffs":          # polka dots
        c.set_source_rgba(*suit2, 0.95)
        for i, (dx, dy) in enumerate([(-40, 70), (-10, 90), (25, 72), (50, 100), (-44, 118),
                                      (12, 130), (38, 150), (-20, 150), (60, 66), (-64, 88)]):
            ellipse(c, dx, dy, 7, 7)
            c.fill()
    else:                              # wavy stripes
        c.set_source_rgba(*suit2, 0.95)
        c.set_line_width(10)
        for y in (80, 112, 144):
            c.move_to(-90, y)
            for k in range(9):
                c.rel_curve_to(5, 8, 15, 8, 20, 0)
            c.stroke()
    c.restore()
    c.new_path()                       # collar bow
    c.move_to(0, 160)
    c.line_to(-16, 170)
    c.line_to(-16, 150)
    c.close_path()
    c.move_to(0, 160)
    c.line_to(16, 170)
    c.line_to(16, 150)
    c.close_path()
    fill_soft(c, suit2, width=3)


def _draw_swimsuit(c, g):
    """A one-piece with straps, narrow enough that every dress of the dress-up set covers it."""
    c.new_path()
    blob(c, [(-30, 164), (-18, 150), (18, 150), (30, 164), (40, 130), (42, 92), (26, 66), (0, 60),
             (-26, 66), (-42, 92), (-40, 130)])
    fill_soft(c, g["suit2"], bbox=(-44, 58, 44, 166))
    c.save()
    blob(c, [(-30, 164), (-18, 150), (18, 150), (30, 164), (40, 130), (42, 92), (26, 66), (0, 60),
             (-26, 66), (-42, 92), (-40, 130)])
    c.clip()
    c.set_source_rgba(*PAL["white"], 0.8)
    c.set_line_width(6)
    for y in (100, 122):
        c.move_to(-44, y)
        c.line_to(44, y)
    c.stroke()
    c.restore()
    for sx in (-1, 1):
        c.new_path()
        c.rectangle(sx * 26 - 4, 160, 8, 16)
        fill_soft(c, g["suit2"], width=2.5)


def draw_default_dress(g):
    """The dress alone, on the torso canvas: the dress-up girl's own dress node."""
    s, c = _torso_canvas()
    _draw_dress(c, g)
    return s


def write_art(out):
    """Writes every girl sprite; returns {girl: {part: image name}}."""
    names = {}
    for gid, g in GIRLS.items():
        base = "girls/%s/" % gid
        parts = {
            "hairback": draw_hairback(g), "face": draw_face(g), "fringe": draw_fringe(g),
            "blink": draw_blink(g), "pupil": draw_pupil(g), "torso": draw_torso(g),
            "mouth_smile": draw_mouth(g, "smile"), "mouth_open": draw_mouth(g, "open"),
            "mouth_chew": draw_mouth(g, "chew"),
        }
        if gid == "girl1":             # the dress-up girl: swimsuit torso, the dress on its own
            parts["torso_swim"] = draw_torso(g, dress=False)
            parts["dress"] = draw_default_dress(g)
        names[gid] = {}
        for part, surf in parts.items():
            rel = base + part + ".png"
            out.write_png("Armatures/" + rel, surf)
            names[gid][part] = rel
    return names


HEAD_C = (0, NECK + HEAD_UP)
TORSO_C = (0, TORSO_TOP - TORSO_H / 2)


# How far a pupil may look around inside the white of its eye (sclera radius 26 less the pupil's
# 13.5 and a margin): the eyes node's content size, which the game holds the pupils inside.
PUPIL_TRAVEL = 10


def _pupils(art, tag, atag, centre):
    """The eyes node sits at its parent's origin, so that the point the eye-follow formula measures
    from (the node's own transform applied to its position) is the girl's own origin, well inside
    the screen; the pupils carry the offset up to the face."""
    cx, cy = centre
    return L.node("eyes", tag=tag, pos=(0, 0), actionTag=atag, size=(2 * PUPIL_TRAVEL, 2 * PUPIL_TRAVEL),
                  children=[
                      L.sprite(art["pupil"], "pupilL", pos=(cx - EYE_DX, cy + EYE_Y)),
                      L.sprite(art["pupil"], "pupilR", pos=(cx + EYE_DX, cy + EYE_Y)),
                  ])


def menu_tree(gid, art, names, node_tags, base):
    """Root (names[0], tag node_tags[0]) -> head (node_tags[1]) -> eyes (node_tags[2]);
    head -> headpng -> blink."""
    eyes = _pupils(art, node_tags[2], base + 4, (0, HEAD_UP))
    head = L.node("head", tag=node_tags[1], pos=(0, NECK), actionTag=base + 3, children=[
        L.sprite(art["hairback"], "hairback", pos=(0, HEAD_UP)),
        L.sprite(art["face"], "face", pos=(0, HEAD_UP)),
        eyes,
        L.sprite(art["mouth_smile"], "mouth", pos=(0, HEAD_UP + MOUTH_Y), actionTag=base + 5),
        L.sprite(art["fringe"], "headpng", pos=(0, HEAD_UP), actionTag=base + 6, children=[
            L.sprite(art["blink"], "blink", pos=(HEAD_W / 2, HEAD_H / 2), opacity=0),
        ]),
    ])
    return L.node(names[0], tag=node_tags[0], actionTag=base + 1, children=[
        L.sprite(art["torso"], "torso", pos=TORSO_C, actionTag=base + 2),
        head,
    ])


def activity_tree(gid, art, node_tags, base, dress_tag=None):
    """Root "body" (tag node_tags[0]) -> eyes (node_tags[1]) and -> "blink". With a dress tag the
    dress is a node of its own ("dress", that tag) over the swimsuit torso, so a scene can take it
    off."""
    eyes = _pupils(art, node_tags[1], base + 4, HEAD_C)
    torso = [L.sprite(art["torso"], "torso", pos=TORSO_C)]
    if dress_tag is not None:
        torso = [L.sprite(art["torso_swim"], "torso", pos=TORSO_C),
                 L.sprite(art["dress"], "dress", tag=dress_tag, pos=TORSO_C)]
    return L.node("body", tag=node_tags[0], actionTag=base + 1, children=torso + [
        L.sprite(art["hairback"], "hairback", pos=HEAD_C),
        L.sprite(art["face"], "face", pos=HEAD_C),
        eyes,
        L.sprite(art["mouth_smile"], "mouth", pos=(0, HEAD_C[1] + MOUTH_Y), actionTag=base + 5),
        L.sprite(art["fringe"], "fringe", pos=HEAD_C),
        L.sprite(art["blink"], "blink", pos=HEAD_C, opacity=0),
    ])


def expression_tracks(base, art, start, end, head_tilt):
    """Idle motion: breathing on the body, a head tilt (menu tree only), a laugh half way."""
    n = end - start
    tr = [L.track(base + 1, "scale", [(start, [1, 1]), (start + n // 4, [1.0, 1.025], "sineInOut"),
                                      (start + n // 2, [1, 1], "sineInOut"),
                                      (start + 3 * n // 4, [1.0, 1.025], "sineInOut"),
                                      (end, [1, 1], "sineInOut")])]
    if head_tilt:
        tr.append(L.track(base + 3, "rotation", [(start, 0), (start + n // 4, -4, "sineInOut"),
                                                 (start + n // 2, 0, "sineInOut"),
                                                 (start + 3 * n // 4, 4, "sineInOut"),
                                                 (end, 0, "sineInOut")]))
    tr.append(L.track(base + 5, "image", [(start, art["mouth_smile"]),
                                          (start + n // 2, art["mouth_open"]),
                                          (start + n // 2 + 24, art["mouth_smile"])]))
    return tr


def eating_tracks(base, art, start, end):
    keys, f, k = [], start, 0
    while f < end:
        keys.append((f, art["mouth_open"] if k % 2 == 0 else art["mouth_chew"]))
        f += 8
        k += 1
    keys.append((end, art["mouth_smile"]))
    bounce = [(start, [1, 1])]
    for f in range(start + 8, end + 1, 8):
        bounce.append((f, [1.0, 1.02] if (f - start) // 8 % 2 else [1, 1], "sineInOut"))
    return [L.track(base + 5, "image", keys), L.track(base + 1, "scale", bounce)]


def girl_file(kind, root, base, art):
    """The layout file of a girl's tree: the idle expression, and for the activity trees the
    chewing of the eating set."""
    if kind == "menu":
        tracks, anims = expression_tracks(base, art, 0, 180, True), [("expression", 0, 180)]
    elif kind == "activity":
        tracks = expression_tracks(base, art, 0, 180, False) + eating_tracks(base, art, 200, 264)
        anims = [("expression", 0, 180), ("eating", 200, 264)]
    else:
        tracks, anims = expression_tracks(base, art, 0, 180, False), [("expression", 0, 180)]
    return L.layout_file(root, L.timeline(anims, tracks))


def write_layouts(out, art):
    """girl1.csb and girl2.csb (menu trees), girl11.csb, girl21.csb and the later activities' girls
    (activity trees). The make-up girls (girl14.csb, girl24.csb) are activity_makeup's."""
    files = [
        ("girl1.csb", "girl1", "menu", ("body",), (78, 83, 84)),
        ("girl2.csb", "girl2", "menu", ("bodybg",), (108, 110, 117)),
        ("girl11.csb", "girl1", "activity", None, (212, 49)),
        ("girl21.csb", "girl2", "activity", None, (213, 94)),
        # The later activities' girls: the same tree; each activity finds the eyes by its own path
        # ("body" -> "eyes", or the tags), which this tree answers both ways.
        # The dress-up girl: her default dress is tag 2425 under the body (tag 2428).
        ("girl13.csb", "girl1", "activity", 2425, (2428, 2426)),
        ("girl23.csb", "girl2", "activity", None, (2494, 2498)),
        ("girl15.csb", "girl1", "activity", None, (212, 49)),
        ("girl22.csb", "girl2", "activity", None, (213, 94)),
        ("girl25.csb", "girl2", "activity", None, (213, 94)),
    ]
    # names: the menu tree's node names; for an activity tree, the tag of a separate dress or None.
    for fname, gid, kind, names, node_tags in files:
        a, base = art[gid], tags.first(fname)
        if kind == "menu":
            root = menu_tree(gid, a, names, node_tags, base)
        else:
            root = activity_tree(gid, a, node_tags, base, names)
        out.write_json("Armatures/" + fname, girl_file(kind, root, base, a))
