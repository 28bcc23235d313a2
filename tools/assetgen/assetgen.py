#!/usr/bin/env python3
"""Generates every game asset into an assets tree (Armatures, misc, scenes, sounds), the promotion
sample data, and, on request, a labelled contact sheet and preview renders for review.

Usage: assetgen.py [--out assets] [--promo tools/promo-sample] [--review build] [--no-sounds]
Depends on pycairo, Pillow, espeak-ng, sox and lame (see assets/README.md); the output depends
only on this code and those tools, so two runs give identical bytes.
"""
import argparse
import gzip
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import activity_cleaning  # noqa: E402
import activity_dressup   # noqa: E402
import activity_makeup    # noqa: E402
import activity_playing   # noqa: E402
import activity_repairing  # noqa: E402
import activity_spa       # noqa: E402
import characters   # noqa: E402
import icons        # noqa: E402
import photo_scene  # noqa: E402
import particles    # noqa: E402
import promo        # noqa: E402
import scenes       # noqa: E402
import sounds       # noqa: E402
import ui           # noqa: E402
from common import PAL, Output  # noqa: E402

FONT_SRC = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
FONT_LICENCE = "/usr/share/doc/fonts-comfortaa/OFL.txt.gz"
GENERATED_DIRS = ("Armatures", "misc", "scenes", "sounds")
# The screens' button rows put their buttons 80 px apart: a button is narrower than that, so no two
# images overlap and a tap never lands on two.
ROW_BUTTON = 76


def write_ui(out):
    M = "misc/"
    out.write_png(M + "btn-sounfOn.png", ui.round_button(PAL["mint_dark"], ui.icon_sound_on, ROW_BUTTON))
    out.write_png(M + "btn-soundOff.png", ui.round_button((0.62, 0.64, 0.70), ui.icon_sound_off, ROW_BUTTON))
    out.write_png(M + "btn-home.png", ui.round_button(PAL["coral"], ui.icon_home, ROW_BUTTON))
    out.write_png(M + "btn-next.png", ui.round_button(PAL["mint_dark"], ui.icon_next, ROW_BUTTON))
    out.write_png(M + "btn-camera.png", ui.round_button(PAL["lilac_dark"], ui.icon_camera, ROW_BUTTON))
    out.write_png(M + "black.png", ui.solid(100, 66, (0, 0, 0)))
    out.write_png(M + "flash.png", ui.solid(960, 640, (1, 1, 1)))
    out.write_png(M + "tick.png", ui.tick())
    out.write_png(M + "indication/hand-XS.png", ui.hand())
    out.write_png(M + "indication/circle.png", ui.circle())
    out.write_png(M + "coins/basket/basket.png", ui.basket())
    out.write_png(M + "coins/basket/bar.png", ui.bar())
    out.write_png(M + "coins/basket/coin.png", ui.basket_coin())
    s, _ = ui.popup_board(480, 340)
    out.write_png(M + "coins/popup.png", s)
    out.write_png(M + "coins/text/congrats.png", ui.label("Congratulations!", 440, 70, 40, PAL["coral"], PAL["white"]))
    out.write_png(M + "coins/text/youEarn.png", ui.label("You earned", 300, 56, 30, PAL["lilac_dark"], PAL["white"]))
    out.write_png(M + "mainMenu/play-button.png", ui.play_button())
    out.write_png(M + "mainMenu/play.png", ui.play_label())
    out.write_png(M + "mainMenu/morefun.png", ui.morefun())
    out.write_png(M + "mainMenu/title.png", ui.title())
    for i in range(7):
        out.write_png(M + "sceneSelection/btns/%d.png" % i, ui.activity_picture(i))
    # The coin overlay finds every file of its own under "coins/", its font included.
    with open(FONT_SRC, "rb") as f:
        font = f.read()
    with gzip.open(FONT_LICENCE, "rb") as f:
        licence = f.read()
    for folder in ("fonts/", "coins/fonts/"):
        out.write_bytes(M + folder + "ARLRDBD_0.TTF", font, "font")
        out.write_bytes(M + folder + "OFL.txt", licence, "text")


def generate(root, with_sounds=True):
    for d in GENERATED_DIRS:
        shutil.rmtree(os.path.join(root, d), ignore_errors=True)
    out = Output(root)
    write_ui(out)
    art = characters.write_art(out)
    characters.write_layouts(out, art)
    scenes.write_art(out)
    scenes.write_layouts(out)
    particles.write(out)
    if with_sounds:
        sounds.write(out)
    # One module per later screen, each writing only its own files.
    for module in (activity_spa, activity_makeup, activity_dressup, activity_playing, activity_repairing,
                   activity_cleaning, photo_scene):
        module.write(out, art, with_sounds)
    icons.write(out)
    return out


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    top = os.path.normpath(os.path.join(here, "..", ".."))
    ap.add_argument("--out", default=os.path.join(top, "assets"))
    ap.add_argument("--promo", default=os.path.join(top, "tools", "promo-sample"))
    ap.add_argument("--review", default=None, help="folder for the contact sheet and previews")
    ap.add_argument("--no-sounds", action="store_true")
    a = ap.parse_args(argv)
    out = generate(a.out, not a.no_sounds)
    promo.write(a.promo)
    if a.review:
        import review
        os.makedirs(a.review, exist_ok=True)
        review.contact_sheet(a.out, out.written, os.path.join(a.review, "assets-contact-sheet.png"))
        for name, layout, poses in review.PREVIEWS:
            review.preview(a.out, layout, os.path.join(a.review, name), poses)
    print("assetgen: %d files in %s" % (len(out.written), a.out))


if __name__ == "__main__":
    main()
