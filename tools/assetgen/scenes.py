"""Screen sets: backgrounds and the layout files of the splash, main menu, selection, ambient
files (butterfly, water, sun), level-up popup, promotion panel and exit dialogs.

Depends on common, props, ui, layouts, backdrop (the pool-side painting, butterflies) and tags
(each file's own range of action tags, so timelines of different files can share one set).
Layout rule kept throughout: a timeline's frame 0 is the rest (or closed) state of its nodes,
and every track has keys only inside the animation that moves it.

Sections, in order: backgrounds; set pieces and panels (the eating set's popups, level-up, splash,
loading screen, privacy panel); write_art; the layout files, one builder each (butterfly, water,
sun, main, level-up, selection, splash, exit, promotion panel); write_layouts.
"""
import cairo

import backdrop
import layouts as L
import lines
import props
import tags
import ui
from common import PAL, canvas, rrect, ellipse, blob, fill_soft, lighter, text, paste, polyline
from lines import tr


def bg_main():
    s, c = canvas(960, 640)
    backdrop.poolside(c, 330, ((160, 120, 1.0), (520, 70, 0.8), (760, 170, 0.7)), 320, (20, 340, 940, 480),
                      sea_line=(300, 40))
    paste(c, props.life_ring(100), 64, 586, 1.0)
    paste(c, props.towel(), 430, 600, 1.0)
    return s


def bg_selection():
    s, c = canvas(960, 640)
    backdrop.vertical_gradient(c, 960, 640, [(0, PAL["sky_top"]), (0.6, PAL["water_light"]),
                                             (1, PAL["water"])])
    for i in range(40):
        x = (i * 173) % 960
        y = (i * 97) % 640
        ellipse(c, x, y, 8 + i % 5 * 3, 8 + i % 5 * 3)
        c.set_source_rgba(1, 1, 1, 0.18)
        c.fill()
    return s


def popup_image(message, sub, icons):
    s, c = ui.popup_board(540, 320)
    text(c, message, 270, 92, 52, PAL["coral"], outline=PAL["outline"], ow=10)
    text(c, message, 270, 92, 52, PAL["coral"])
    text(c, sub, 270, 152, 30, PAL["outline"])
    for i, surf in enumerate(icons):
        paste(c, surf, 150 + i * 120, 236, 0.55)
    return s


def level_board():
    s, c = ui.popup_board(520, 300, PAL["cream"])
    text(c, tr("Level Up!"), 260, 190, 62, PAL["sun"], outline=PAL["outline"], ow=12)
    text(c, tr("Level Up!"), 260, 190, 62, PAL["sun"])
    text(c, tr("Great job!"), 260, 250, 30, PAL["lilac_dark"])
    return s


def ribbon():
    s, c = canvas(600, 110)
    c.new_path()
    polyline(c, [(0, 30), (80, 30), (80, 100), (0, 100), (30, 65)], close=True)
    polyline(c, [(600, 30), (520, 30), (520, 100), (600, 100), (570, 65)], close=True)
    fill_soft(c, PAL["coral_dark"])
    c.new_path()
    rrect(c, 60, 10, 480, 76, 20)
    fill_soft(c, PAL["coral"])
    return s


def splash_logo():
    s, c = canvas(420, 300)
    c.new_path()
    ellipse(c, 210, 150, 150, 130)
    fill_soft(c, PAL["water_light"])
    c.save()
    ellipse(c, 210, 150, 150, 130)
    c.clip()
    props_wave = props.wave_strip(420, PAL["water"], 12, 70)
    c.set_source_surface(props_wave, 0, 190)
    c.paint()
    c.rectangle(0, 220, 420, 80)
    c.set_source_rgb(*PAL["water"])
    c.fill()
    c.restore()
    c.save()                            # the quill
    c.translate(220, 150)
    c.rotate(0.5)
    c.new_path()
    blob(c, [(0, -110), (34, -60), (30, 10), (8, 70), (-8, 70), (-30, 10), (-34, -60)])
    fill_soft(c, PAL["white"])
    c.set_source_rgba(*PAL["lilac_dark"], 0.8)
    c.set_line_width(4)
    c.move_to(0, -100)
    c.line_to(0, 100)
    c.stroke()
    for k in range(6):
        y = -70 + k * 22
        c.move_to(0, y)
        c.line_to(-22, y - 12)
        c.move_to(0, y)
        c.line_to(22, y - 12)
    c.set_line_width(2)
    c.stroke()
    c.restore()
    return s


def splash_name():
    return ui.label("Quillbrook", 520, 110, 72, PAL["lilac_dark"], PAL["white"])


def podium():
    s, c = canvas(360, 90)
    c.new_path()
    ellipse(c, 180, 40, 170, 34)
    fill_soft(c, PAL["sun"])
    c.new_path()
    c.rectangle(10, 40, 340, 30)
    ellipse(c, 180, 70, 170, 20)
    fill_soft(c, PAL["sun_dark"])
    c.new_path()
    ellipse(c, 180, 40, 170, 34)
    fill_soft(c, PAL["sun"])
    return s


def loading_bg():
    s, c = canvas(960, 640)
    backdrop.vertical_gradient(c, 960, 640, [(0, PAL["lilac"]), (1, PAL["water"])])
    for i in range(30):
        st = props.star(20 + (i % 4) * 8, PAL["white"], outline=False)
        c.save()
        c.set_source_surface(st, (i * 211) % 960, (i * 131) % 640)
        c.paint_with_alpha(0.35)
        c.restore()
    return s


def text_bg():
    s, c = canvas(620, 300)
    c.new_path()
    rrect(c, 6, 6, 608, 288, 50)
    c.set_source_rgba(1, 1, 1, 0.85)
    c.fill_preserve()
    c.set_source_rgba(*PAL["lilac_dark"], 0.9)
    c.set_line_width(5)
    c.stroke()
    return s


def strip():
    s, c = canvas(520, 44)
    c.new_path()
    rrect(c, 2, 2, 516, 40, 20)
    c.set_source_rgba(1, 1, 1, 0.0)
    c.fill_preserve()
    c.set_source_rgb(*PAL["white"])
    c.set_line_width(4)
    c.stroke()
    return s


def loading_bar():
    s, c = canvas(510, 34)
    c.new_path()
    rrect(c, 2, 2, 506, 30, 15)
    g = cairo.LinearGradient(0, 0, 510, 0)
    g.add_color_stop_rgb(0, *PAL["sun"])
    g.add_color_stop_rgb(1, *PAL["coral"])
    c.set_source(g)
    c.fill()
    return s


def privacy_panel():
    s, c = ui.popup_board(640, 420)
    # The screen places the "link" node at (13, 220) from the bottom-left corner, so the lines
    # leave the band 156-200 from the top free for it.
    text(c, tr("Hello, grown-ups!"), 320, 58, 38, PAL["coral"])
    for i, line in enumerate(("We keep this game safe for kids.", "We collect nothing about your child.")):
        text(c, tr(line), 320, 102 + i * 32, 24, PAL["outline"], bold=False)
    text(c, tr("Tap OK to play!"), 320, 246, 26, PAL["lilac_dark"])
    return s


def link_label():
    s, c = canvas(300, 44)
    text(c, tr("Privacy Policy"), 150, 22, 28, PAL["lilac_dark"])
    c.set_source_rgb(*PAL["lilac_dark"])
    c.set_line_width(3)
    c.move_to(40, 38)
    c.line_to(260, 38)
    c.stroke()
    return s


def tile_frame():
    s, c = canvas(176, 200)
    c.new_path()
    rrect(c, 6, 30, 164, 164, 30)
    c.set_line_width(10)
    c.set_source_rgb(*PAL["sun"])
    c.stroke()
    badge = ui.new_badge()
    c.set_source_surface(badge, 48, 6)
    c.paint()
    return s


# ---- writing --------------------------------------------------------------------------------

def write_art(out):
    A, S = "Armatures/", "scenes/"
    out.write_png(S + "main/bg.png", bg_main())
    out.write_png(S + "selection/bg.png", bg_selection())
    out.write_png(S + "splash/logo.png", splash_logo())
    out.write_png(S + "splash/name.png", splash_name())
    out.write_png(S + "splash/podium.png", podium())
    # The eating set's popups; the rest of its art is activity_eating's.
    lines.image(out, S + "eating/popup1.png", lambda: popup_image(tr("Yummy!"), tr("We ate it all up!"),
                                                                  [props.burger(), props.donut(), props.pizza()]))
    lines.image(out, S + "eating/popup2.png",
                lambda: popup_image(tr("Thank you!"), tr("Now let's go to the spa!"),
                                    [props.heart(120), props.star(120), props.heart(120)]))
    out.write_png(A + "ambient/palm_leaf.png", props.palm_leaf())
    out.write_png(A + "ambient/palm_trunk.png", props.palm_trunk())
    out.write_png(A + "ambient/ball.png", props.beach_ball())
    out.write_png(A + "ambient/sparkle.png", props.sparkle(48))
    out.write_png(A + "ambient/wave1.png", props.wave_strip(1120, PAL["water_light"]))
    out.write_png(A + "ambient/wave2.png", props.wave_strip(1120, lighter(PAL["water"], 0.2), 7, 80))
    out.write_png(A + "ambient/shimmer.png", props.soft_dot(64))
    out.write_png(A + "butterfly/wing_l.png", props.butterfly_wing(PAL["lilac"]))
    out.write_png(A + "butterfly/wing_r.png", _flip(props.butterfly_wing(PAL["lilac"])))
    out.write_png(A + "butterfly/body.png", props.butterfly_body())
    out.write_png(A + "sun/core.png", props.sun_core())
    out.write_png(A + "sun/rays.png", props.sun_rays())
    lines.image(out, A + "levelUp/board.png", level_board)
    out.write_png(A + "levelUp/ribbon.png", ribbon())
    out.write_png(A + "levelUp/star.png", props.star(96))
    out.write_png(A + "exit/dim.png", ui.solid(960, 640, (0.1, 0.1, 0.2)))
    lines.image(out, A + "exit/box.png", lambda: ui.dialog_box(560, 340, tr("Leave the pool party?")))
    lines.image(out, A + "exit/boxLand.png", lambda: ui.dialog_box(760, 480, tr("Leave the pool party?")))
    lines.image(out, A + "exit/yes.png", lambda: ui.pill_button(tr("Yes"), PAL["coral"]))
    lines.image(out, A + "exit/no.png", lambda: ui.pill_button(tr("No"), PAL["mint_dark"]))
    lines.image(out, A + "exit/rateus.png", lambda: ui.pill_button(tr("Rate us"), PAL["sun_dark"], 220))
    out.write_png(A + "exit/tile.png", ui.thumb_frame())
    lines.image(out, A + "mainAd/ad.png", lambda: ui.ad_frame(600, 400))
    out.write_png(A + "mainAd/cross.png", ui.cross_button(64))
    out.write_png(A + "mainAd/newImg.png", ui.thumb_frame())
    lines.image(out, A + "mainAd/newAppImages.png", tile_frame)
    out.write_png(A + "mainAd/privacyBtn.png", ui.privacy_button())
    lines.image(out, A + "mainAd/modal.png", privacy_panel)
    lines.image(out, A + "mainAd/link.png", link_label)
    lines.image(out, A + "mainAd/btnOk.png", lambda: ui.pill_button(tr("OK"), PAL["mint_dark"], 150))
    M = "misc/"
    out.write_png(M + "Adloading/bg.png", loading_bg())
    out.write_png(M + "Adloading/textBg.png", text_bg())
    out.write_png(M + "Adloading/pub.png", ui.label("Quillbrook", 420, 90, 56, PAL["lilac_dark"], PAL["white"]))
    lines.image(out, M + "Adloading/title.png",
                lambda: ui.label(tr("Loading fun..."), 520, 100, 58, PAL["coral"], PAL["white"]))
    out.write_png(M + "Adloading/strip.png", strip())
    out.write_png(M + "Adloading/bar.png", loading_bar())


def _flip(surf):
    w, h = surf.get_width(), surf.get_height()
    s, c = canvas(w, h)
    c.translate(w, 0)
    c.scale(-1, 1)
    c.set_source_surface(surf, 0, 0)
    c.paint()
    return s


def butterfly_file():
    b = tags.first("butterfly.csb")
    root = L.node("butterfly", actionTag=b, children=[
        L.sprite("butterfly/wing_l.png", "wingL", pos=(-2, 0), anchor=(1, 0.5), actionTag=b + 1),
        L.sprite("butterfly/wing_r.png", "wingR", pos=(2, 0), anchor=(0, 0.5), actionTag=b + 2),
        L.sprite("butterfly/body.png", "body", pos=(0, 2)),
    ])
    tracks = []
    for tag in (b + 1, b + 2):
        fly = [(0, [1, 1])] + [(f, [0.25, 1] if (f // 5) % 2 else [1, 1], "sineInOut") for f in range(5, 41, 5)]
        idle = [(50, [1, 1]), (80, [0.45, 1], "sineInOut"), (110, [1, 1], "sineInOut"),
                (140, [0.7, 1], "sineInOut"), (170, [1, 1], "sineInOut")]
        tracks.append(L.track(tag, "scale", fly + idle))
    tracks.append(L.track(b, "position", [(0, [0, 0]), (20, [0, 6], "sineInOut"), (40, [0, 0], "sineInOut")]))
    return L.layout_file(root, L.timeline([("fly", 0, 40), ("idle", 50, 170)], tracks))


def water_file():
    b = tags.first("water.csb")
    kids, tracks = [], []
    spots = [(-380, 10), (-200, -14), (-40, 16), (140, -8), (300, 12), (420, -16)]
    for i, (x, y) in enumerate(spots):
        kids.append(L.sprite("ambient/shimmer.png", "shine%d" % i, pos=(x, y), scale=(1.6, 0.5),
                             opacity=0, actionTag=b + 1 + i))
        o = i * 14
        tracks.append(L.track(b + 1 + i, "opacity", [(0, 0), (o + 1, 0), (o + 30, 200, "sineInOut"),
                                                     (min(o + 60, 119), 0, "sineInOut"), (120, 0)]))
    return L.layout_file(L.node("water", actionTag=b, children=kids),
                         L.timeline([("water", 0, 120)], tracks))


def sun_file():
    b = tags.first("sun.csb")
    root = L.node("sun", actionTag=b, children=[
        L.sprite("sun/rays.png", "rays", actionTag=b + 1),
        L.sprite("sun/core.png", "core", actionTag=b + 2),
    ])
    tracks = [L.track(b + 1, "rotation", [(0, 0), (240, 60)]),   # rays repeat every 60 degrees
              L.track(b + 2, "scale", [(0, [1, 1]), (120, [1.05, 1.05], "sineInOut"), (240, [1, 1], "sineInOut")])]
    return L.layout_file(root, L.timeline([("rotate", 0, 240)], tracks))


def main_file():
    b = tags.first("main.csb")
    spots = [(90, 430, 0.7), (230, 600, 0.6), (470, 560, 0.55), (560, 420, 0.5), (700, 600, 0.6),
             (900, 440, 0.55), (40, 300, 0.5), (150, 520, 0.45), (400, 430, 0.5), (640, 520, 0.45),
             (930, 590, 0.5), (300, 340, 0.45)]
    girl2 = L.ref("girl2.csb", "girl2", pos=(590, 50), scale=(0.9, 0.9), actionTag=b + 61)
    girl1 = L.ref("girl1.csb", "girl1", pos=(820, 50), scale=(0.9, 0.9), actionTag=b + 62)
    leaves = []
    for i, (x, y, r) in enumerate(((930, 560, 200), (930, 560, -20), (930, 560, 240), (930, 560, 20))):
        leaves.append(L.sprite("ambient/palm_leaf.png", "leaf%d" % i, pos=(x, y), anchor=(0.02, 0.5),
                               rot=r, actionTag=b + 70 + i))
    lights = []
    for i, (x, y) in enumerate(((120, 250), (320, 265), (520, 235), (700, 270), (880, 245))):
        lights.append(L.sprite("ambient/sparkle.png", "light%d" % i, pos=(x, y), opacity=0,
                               actionTag=b + 80 + i))
    kids = [L.sprite("main/bg.png", "bg", pos=(480, 320)),
            L.sprite("ambient/palm_trunk.png", "trunk", pos=(925, 400)),
            L.sprite("ambient/ball.png", "ball", pos=(150, 225), actionTag=b + 90)]
    kids += lights + [girl2, girl1] + leaves + backdrop.butterflies(b + 20, spots)
    kids.append(L.sprite("mainMenu/title.png", "title", pos=(380, 510), opacity=0, scale=(0.3, 0.3),
                         actionTag=b + 50))
    tracks = []
    for i in range(4):      # leaf: 0-120
        r0 = (200, -20, 240, 20)[i]
        tracks.append(L.track(b + 70 + i, "rotation", [(0, r0), (60, r0 + (6 if i % 2 else -6), "sineInOut"),
                                                       (120, r0, "sineInOut")]))
    for i, (x, y, sc) in enumerate(spots):   # butterfly: 130-370
        dx, dy = (24 if i % 2 else -24), (14 if i % 3 else -14)
        tracks.append(L.track(b + 20 + i, "position", [(130, [x, y]), (190, [x + dx, y + dy], "sineInOut"),
                                                        (250, [x + 2 * dx, y], "sineInOut"),
                                                        (310, [x + dx, y - dy], "sineInOut"),
                                                        (370, [x, y], "sineInOut")]))
    for tag, (x, y), d in ((b + 61, (590, 50), 0), (b + 62, (820, 50), 6)):   # start: 380-420
        tracks.append(L.track(tag, "position", [(380, [x, y]), (390 + d, [x, y + 34], "cubicOut"),
                                                (404 + d, [x, y], "cubicIn"), (410 + d, [x, y + 8], "sineOut"),
                                                (414 + d, [x, y], "sineIn")]))
    tracks.append(L.track(b + 50, "opacity", [(430, 0), (444, 255)]))          # title: 430-490
    tracks.append(L.track(b + 50, "scale", [(430, [0.3, 0.3]), (460, [1.12, 1.12], "backOut"),
                                            (490, [1, 1], "sineInOut")]))
    tracks.append(L.track(b + 90, "position", [(500, [150, 225]), (530, [150, 236], "sineInOut"),
                                               (560, [150, 225], "sineInOut"), (590, [150, 236], "sineInOut"),
                                               (620, [150, 225], "sineInOut")]))     # ball: 500-620
    tracks.append(L.track(b + 90, "rotation", [(500, 0), (560, 12, "sineInOut"), (620, 0, "sineInOut")]))
    for i in range(5):                       # light: 630-750
        o = 630 + i * 22
        tracks.append(L.track(b + 80 + i, "opacity", [(630, 0), (o + 1, 0), (o + 14, 255, "sineOut"),
                                                      (o + 30, 0, "sineIn"), (750, 0)]))
        tracks.append(L.track(b + 80 + i, "rotation", [(630, 0), (750, 90)]))
    anims = [("leaf", 0, 120), ("butterfly", 130, 370), ("start", 380, 420), ("title", 430, 490),
             ("ball", 500, 620), ("light", 630, 750)]
    return L.layout_file(L.screen_root(kids, "main"), L.timeline(anims, tracks))


def level_up_file():
    b = tags.first("levelUp.csb")
    kids = [L.sprite("levelUp/board.png", "board", pos=(260, 160)),
            L.sprite("levelUp/ribbon.png", "ribbon", pos=(260, 300))]
    tracks = []
    for i, (x, y) in enumerate(((150, 320), (260, 346), (370, 320))):
        kids.append(L.sprite("levelUp/star.png", "star%d" % i, pos=(x, y), scale=(0, 0), actionTag=b + 1 + i))
        f = i * 10
        tracks.append(L.track(b + 1 + i, "scale", [(0, [0, 0]), (f + 1, [0, 0]), (f + 14, [1.3, 1.3], "backOut"),
                                                   (f + 22, [1, 1], "sineInOut")]))
        tracks.append(L.track(b + 1 + i, "rotation", [(0, -90), (f + 1, -90), (f + 22, 0, "cubicOut")]))
    root = L.node("levelUp", size=(520, 360), children=kids)
    return L.layout_file(root, L.timeline([("starAnimation", 0, 60)], tracks))


def selection_file():
    inner = [L.sprite("selection/bg.png", "strip_bg", pos=(480, 320)),
             L.sprite("selection/bg.png", "strip_bg2", pos=(1440, 320), flip=[True, False])]
    sv = L.scrollview("ScrollView_1", size=(960, 640), innerSize=(1700, 640), anchor=(0, 0), children=inner)
    kids = [L.sprite("selection/bg.png", "bg", pos=(480, 320)), sv]
    return L.layout_file(L.screen_root(kids, "selection"))


def splash_file():
    b = tags.first("splashLandQuillbrook.csb")
    kids = [L.sprite("selection/bg.png", "bg", pos=(480, 320)),
            L.sprite("splash/podium.png", "podium", pos=(480, 230)),
            L.sprite("splash/logo.png", "logo", pos=(480, 390), scale=(0, 0), actionTag=b + 1),
            L.sprite("splash/name.png", "name", pos=(480, 140), opacity=0, actionTag=b + 2)]
    tracks = [L.track(b + 1, "scale", [(0, [0, 0]), (30, [1.1, 1.1], "backOut"), (42, [1, 1], "sineInOut")]),
              L.track(b + 1, "rotation", [(0, -20), (30, 0, "cubicOut")]),
              L.track(b + 2, "opacity", [(0, 0), (30, 0), (50, 255, "sineOut")]),
              L.track(b + 2, "position", [(30, [480, 110]), (50, [480, 140], "backOut")])]
    return L.layout_file(L.screen_root(kids, "splash"), L.timeline([("timeLineSN", 0, 60)], tracks))


def exit_file(land):
    b = tags.first("exitMenuLand.csb" if land else "exitMenu.csb")
    if land:
        h = 480
        # A gap of at least 10 px between any two buttons, and 20 px between the tiles at the size
        # the game gives them (a 200 px cell of the exit sheet), so no tap lands on two at once.
        buttons = [L.sprite("exit/yes.png", "yes", pos=(175, 70)),
                   L.sprite("exit/no.png", "no", pos=(585, 70)),
                   L.sprite("exit/rateus.png", "rateus", pos=(380, 70)),
                   L.sprite("exit/tile.png", "exitAd_0", pos=(270, 250)),
                   L.sprite("exit/tile.png", "exitAd_1", pos=(490, 250))]
        box = "exit/boxLand.png"
    else:
        h = 340
        buttons = [L.sprite("exit/yes.png", "yes", pos=(150, 90)),
                   L.sprite("exit/no.png", "no", pos=(410, 90))]
        box = "exit/box.png"
    closed, opened = [480, 640 + h / 2 + 60], [480, 320]
    kids = [L.sprite("exit/dim.png", "dim", pos=(480, 320), opacity=0, actionTag=b + 1),
            L.sprite(box, "text", pos=closed, actionTag=b + 2, children=buttons)]
    tracks = [L.track(b + 1, "opacity", [(0, 0), (18, 150), (30, 150), (44, 0)]),
              L.track(b + 2, "position", [(0, closed), (24, opened, "backOut"), (30, opened),
                                          (48, closed, "cubicIn")])]
    return L.layout_file(L.screen_root(kids, "exit"), L.timeline([("exitIn", 0, 24), ("exitOut", 30, 48)], tracks))


def main_ad_file():
    b = tags.first("mainAd.csb")
    ad = L.sprite("mainAd/ad.png", "ad", pos=(480, 330), opacity=0, scale=(0.6, 0.6), actionTag=b + 1,
                  children=[L.sprite("mainAd/cross.png", "cross", pos=(580, 380))])
    new_img = L.sprite("mainAd/newImg.png", "newImg", pos=(880, 520), scale=(0.7, 0.7), children=[
        L.sprite("mainAd/newAppImages.png", "newAppImages", pos=(75.9, 85.76))])
    modal_closed, modal_open = [480, -260], [480, 320]
    modal = L.sprite("mainAd/modal.png", "modal", pos=modal_closed, actionTag=b + 2, children=[
        L.sprite("mainAd/cross.png", "cross", pos=(610, 390)),
        L.sprite("mainAd/link.png", "link", pos=(13, 220), anchor=(0, 0)),
        L.sprite("mainAd/btnOk.png", "btnOk", pos=(320, 70))])
    kids = [L.sprite("exit/dim.png", "dim", pos=(480, 320), opacity=0, actionTag=b + 3),
            ad, new_img, L.sprite("mainAd/privacyBtn.png", "privacyBtn", pos=(905, 52)), modal]
    # The panel counts the image as shown only above opacity 250: that is frame 20 to 30.
    tracks = [L.track(b + 1, "opacity", [(0, 0), (20, 255), (30, 255), (44, 0)]),
              L.track(b + 1, "scale", [(0, [0.6, 0.6]), (20, [1, 1], "backOut"), (30, [1, 1]),
                                       (50, [0.6, 0.6], "cubicIn")]),
              L.track(b + 3, "opacity", [(0, 0), (12, 140), (30, 140), (44, 0), (60, 0), (72, 140),
                                         (90, 140), (104, 0)]),
              L.track(b + 2, "position", [(60, modal_closed), (84, modal_open, "backOut"), (90, modal_open),
                                          (114, modal_closed, "cubicIn")])]
    anims = [("adIncoming", 0, 20), ("adOutGoing", 30, 50), ("policyInComing", 60, 84),
             ("policyOutGoing", 90, 114)]
    return L.layout_file(L.screen_root(kids, "mainAd"), L.timeline(anims, tracks))


def write_layouts(out):
    files = {
        "butterfly.csb": butterfly_file(), "water.csb": water_file(), "sun.csb": sun_file(),
        "main.csb": main_file(), "levelUp.csb": level_up_file(),
        "selection.csb": selection_file(), "splashLandQuillbrook.csb": splash_file(),
        "exitMenu.csb": exit_file(False), "exitMenuLand.csb": exit_file(True), "mainAd.csb": main_ad_file(),
    }
    for name, f in files.items():
        out.write_json("Armatures/" + name, f)
    return files
