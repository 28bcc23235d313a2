#!/usr/bin/env python3
"""Generates every game asset into an assets tree (Armatures, misc, scenes, sounds, and for every
language but English its spoken lines and images with text under lang/<code>/), the promotion
sample data, and, on request, a labelled contact sheet and preview renders for review.

Usage: assetgen.py [--out assets] [--promo tools/promo-sample] [--review build] [--no-sounds]
       assetgen.py --po-template      (writes po/en.po from the table of lines)
Depends on pycairo, Pillow, Festival, espeak-ng, sox, lame and gettext's msgfmt (see
assets/README.md); the output depends only on this code and those tools, so two runs give
identical bytes.
"""
import argparse
import gzip
import importlib
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import activities   # noqa: E402
import languages    # noqa: E402
import lines        # noqa: E402
import characters   # noqa: E402
import icons        # noqa: E402
import photo_scene  # noqa: E402
import particles    # noqa: E402
import promo        # noqa: E402
import scenes       # noqa: E402
import sounds       # noqa: E402
import tags         # noqa: E402
import ui           # noqa: E402
from common import PAL, Output  # noqa: E402
from lines import tr  # noqa: E402

FONT_SRC = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
FONT_LICENCE = "/usr/share/doc/fonts-comfortaa/OFL.txt.gz"
GENERATED_DIRS = ("Armatures", "misc", "scenes", "sounds", "lang")
# Written beside the language folders: the names each of them holds (see lines.localized_names).
NAMES_FILE = "lang/names.txt"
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
    lines.image(out, M + "coins/text/congrats.png",
                lambda: ui.label(tr("Congratulations!"), 440, 70, 40, PAL["coral"], PAL["white"]))
    lines.image(out, M + "coins/text/youEarn.png",
                lambda: ui.label(tr("You earned"), 300, 56, 30, PAL["lilac_dark"], PAL["white"]))
    out.write_png(M + "mainMenu/play-button.png", ui.play_button())
    out.write_png(M + "mainMenu/play.png", ui.play_label())
    lines.image(out, M + "mainMenu/morefun.png", ui.morefun)
    out.write_png(M + "mainMenu/title.png", ui.title())
    for i, name in enumerate(activities.NAMES):
        lines.image(out, M + "sceneSelection/btns/%d.png" % i, lambda name=name: ui.activity_picture(name))
    # The desktop's grown-up gate (host/grown_up_gate.h) draws these with the font: the digits
    # 1 to 9 as words, and its three lines.
    lines.texts(out, M + "gate/lines.json", lambda: {
        "title": tr("For grown-ups"), "instruction": tr("To leave the game, tap these numbers in order:"),
        "back": tr("Back to the game"),
        "words": [tr(w) for w in lines.GATE_WORDS]})
    # The coin overlay finds every file of its own under "coins/", its font included.
    with open(FONT_SRC, "rb") as f:
        font = f.read()
    with gzip.open(FONT_LICENCE, "rb") as f:
        licence = f.read()
    for folder in ("fonts/", "coins/fonts/"):
        out.write_bytes(M + folder + "ARLRDBD_0.TTF", font, "font")
        out.write_bytes(M + folder + "OFL.txt", licence, "text")


def activity_modules():
    """The activity modules in chain order; an activity_*.py that the list leaves out is a mistake."""
    here = os.path.dirname(os.path.abspath(__file__))
    found = sorted(f[len("activity_"):-3] for f in os.listdir(here)
                   if f.startswith("activity_") and f.endswith(".py"))
    if found != sorted(activities.NAMES):
        raise SystemExit("assetgen: the activity modules (%s) do not match activities.NAMES (%s)"
                         % (", ".join(found), ", ".join(activities.NAMES)))
    return [importlib.import_module("activity_" + name) for name in activities.NAMES]


def generate(root, with_sounds=True):
    for d in GENERATED_DIRS:
        shutil.rmtree(os.path.join(root, d), ignore_errors=True)
    lines.reset()
    lines.check_template()
    catalogues = [(lang, lines.translations(lang.code)) for lang in languages.LANGUAGES]
    lines.check_font(FONT_SRC, lines.message_ids() + [t for _, strings in catalogues for t in strings.values()])
    out = Output(root)
    write_ui(out)
    art = characters.write_art(out)
    characters.write_layouts(out, art)
    scenes.write_art(out)
    scenes.write_layouts(out)
    particles.write(out)
    if with_sounds:
        sounds.write(out)
        sounds.write_lines(out, catalogues)
    # One module per activity (activity_<name>.py) and the photo scene, each writing only its own files.
    for module in activity_modules() + [photo_scene]:
        module.write(out, art, with_sounds)
    icons.write(out)
    check_action_tags(out)
    # The images with text on them, again in every other language.
    lines.check_images()
    for lang, strings in catalogues:
        if lang.code != languages.SOURCE:
            lines.use(lang.code, strings)
            lines.write_images(out, lang.code)
    lines.use(languages.SOURCE, {})
    out.write_text(NAMES_FILE, "".join(name + "\n" for name in lines.localized_names()))
    return out


def check_action_tags(out):
    """Every layout file written keeps to its own range of action tags (tags.RANGES)."""
    for rel, kind in out.written:
        if kind == "layout" and rel.endswith(".csb"):   # other JSON (the gate's texts) has no tags
            with open(os.path.join(out.root, rel)) as f:
                stray = tags.outside(os.path.basename(rel), json.load(f))
            if stray:
                raise SystemExit("assetgen: %s uses action tags outside its row of tags.RANGES: %s"
                                 % (rel, ", ".join(map(str, stray))))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    top = os.path.normpath(os.path.join(here, "..", ".."))
    ap.add_argument("--out", default=os.path.join(top, "assets"))
    ap.add_argument("--promo", default=os.path.join(top, "tools", "promo-sample"))
    ap.add_argument("--review", default=None, help="folder for the contact sheet and previews")
    ap.add_argument("--no-sounds", action="store_true")
    ap.add_argument("--po-template", action="store_true", help="write po/en.po from the table of lines")
    a = ap.parse_args(argv)
    if a.po_template:
        with open(languages.catalogue_path(languages.SOURCE), "w", encoding="utf-8") as f:
            f.write(lines.template())
        return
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
