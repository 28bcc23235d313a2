"""The assets of the eating activity: its set "eating.csb" (background, the table, the six foods
"btn0" to "btn5", the two girls, butterflies, water, sun, the wave animations "w1" and "w2" and
the two popups) and its pictures but the popups' (scenes.py draws those with their texts, and
sounds.py's shared table has the activity's sounds). Written by assetgen.generate after the
shared art; `art` is the girls' sprite names (characters.write_art).

Depends on common, layouts, props (the foods), backdrop (the pool-side painting, sea layers,
butterflies), characters (the rig, to stand the girls at their mouths) and tags.
"""
import backdrop
import characters
import layouts as L
import props
import tags
from common import PAL, canvas, rrect, paste, rounded

TAG = tags.first("eating.csb")
EATING_ITEMS = [  # (image, home position)
    ("burger", (330, 222)), ("pizza", (360, 338)), ("icecream", (480, 350)),
    ("coconut", (480, 232)), ("donut", (600, 338)), ("watermelon", (630, 214)),
]
# The points the eating screen flies the food to (the second girl's drink goes next to her, at
# (99, 316)): the girls stand so that these are their mouths.
EATING_MOUTHS = {"girl1": (890, 335), "girl2": (65, 340)}
EATING_GIRL_SCALE = 0.9


def bg_eating():
    s, c = canvas(960, 640)
    backdrop.poolside(c, 300, ((120, 150, 0.8), (820, 110, 0.9), (420, 200, 0.6)), 290, (-20, 300, 980, 420))
    paste(c, props.towel(), 300, 606)
    paste(c, props.life_ring(90), 690, 600)
    return s


def table():
    s, c = canvas(600, 200)
    for x in (40, 538):                 # legs
        rounded(c, x, 40, 22, 160, 8, PAL["trunk"])
    rounded(c, 6, 20, 588, 48, 20, PAL["cream"])
    c.save()
    rrect(c, 6, 20, 588, 48, 20)
    c.clip()
    for k in range(0, 600, 60):         # striped tablecloth edge
        c.rectangle(k, 44, 30, 30)
        c.set_source_rgba(*PAL["coral"], 0.8)
        c.fill()
    c.restore()
    return s


def _girl_at_mouth(mouth, scale):
    """Where a girl of the activity rig stands (her origin) for her mouth to be at `mouth`."""
    # The mouth sprite's place in the activity tree (characters.activity_tree); the open mouth's
    # middle lies 4 px under it.
    mx, my = 0, characters.HEAD_C[1] + characters.MOUTH_Y - 4
    return (round(mouth[0] - mx * scale, 2), round(mouth[1] - my * scale, 2))


def eating_file():
    b = TAG
    spots = [(60, 560, 0.5), (250, 470, 0.45), (420, 600, 0.5), (560, 470, 0.45), (720, 610, 0.5),
             (760, 500, 0.45), (250, 330, 0.4), (320, 560, 0.4), (720, 330, 0.4), (540, 520, 0.4),
             (60, 620, 0.4), (780, 600, 0.4)]
    sea, tracks, anims = backdrop.sea(b, 306, 318, 290)
    kids = [L.sprite("eating/bg.png", "bg", pos=(480, 320))] + sea + [
        L.ref("sun.csb", "sun", pos=(640, 560), scale=(0.55, 0.55)),
        L.ref("girl21.csb", "girl2", tag=96, pos=_girl_at_mouth(EATING_MOUTHS["girl2"], EATING_GIRL_SCALE),
              scale=(EATING_GIRL_SCALE, EATING_GIRL_SCALE)),
        L.ref("girl11.csb", "girl1", tag=56, pos=_girl_at_mouth(EATING_MOUTHS["girl1"], EATING_GIRL_SCALE),
              scale=(EATING_GIRL_SCALE, EATING_GIRL_SCALE)),
        L.sprite("eating/table.png", "table", pos=(480, 180))]
    for i, (img, pos) in enumerate(EATING_ITEMS):
        item_kids = []
        if img == "coconut":
            item_kids.append(L.sprite("eating/coconut_drink.png", "c1", pos=(75, 107)))
        kids.append(L.sprite("eating/%s.png" % img, "btn%d" % i, pos=pos, children=item_kids))
    kids += backdrop.butterflies(b + 20, spots)
    kids += [L.sprite("eating/popup1.png", "popup1", pos=(480, 360), opacity=0),
             L.sprite("eating/popup2.png", "popup2", pos=(480, 360), opacity=0)]
    return L.layout_file(L.screen_root(kids, "eating"), L.timeline(anims, tracks))


def write(out, art, with_sounds=True):
    del art, with_sounds                # the girls come in through their layout files
    S = "scenes/eating/"
    out.write_png(S + "bg.png", bg_eating())
    out.write_png(S + "table.png", table())
    for name, fn in props.FOODS:
        out.write_png(S + "%s.png" % name, fn())
    out.write_png(S + "coconut_drink.png", props.coconut_drink())
    out.write_json("Armatures/eating.csb", eating_file())
