"""Promotion sample data for demos and tests (not game assets): the rules text, the exit-rules
file, the panel image, the thumbnail sheet (2 x 2 cells of 150 px) and the exit sheet (2 x 2
cells of 200 px). The image addresses point at a local test server ("http://127.0.0.1:8765/").

Depends on common and props.
"""
import props
from common import PAL, Output, canvas, rrect, fill_soft, text, darker

BASE = "http://127.0.0.1:8765/quillbrook_extra/universal/"
APPS = ["com.quillbrook.PoolPuppies", "com.quillbrook.BubbleBakery", "com.quillbrook.TinyTrains",
        "com.quillbrook.StarGarden"]
AD_APP = "com.quillbrook.SeaShellSchool"


def rules_text():
    fields = [("panel", "off"), ("policy", "on"), ("useCase", "2"), ("load", "5"), ("show", "1"),
              ("newApps", ",".join(APPS)), ("thumb", BASE + "newImage.png"), ("adApp", AD_APP),
              ("adImage", BASE + "adImage.png")]
    return "|".join("%s=%s" % f for f in fields)


def exit_rules():
    return ("<exit>\n  <ids>%s</ids>\n  <img>%s</img>\n</exit>\n" % (",".join(APPS), BASE + "exitImage.png"))


CELL_COLS = [PAL["coral"], PAL["mint_dark"], PAL["lilac_dark"], PAL["water_dark"]]
CELL_ICONS = [props.heart, props.star, props.beach_ball, props.donut]
CELL_NAMES = ["Pool Puppies", "Bubble Bakery", "Tiny Trains", "Star Garden"]


def sheet(cell):
    s, c = canvas(cell * 2, cell * 2)
    for i in range(4):
        x, y = (i % 2) * cell, (i // 2) * cell
        c.new_path()
        rrect(c, x + 4, y + 4, cell - 8, cell - 8, cell * 0.18)
        fill_soft(c, CELL_COLS[i])
        icon = CELL_ICONS[i]() if CELL_ICONS[i] in (props.beach_ball, props.donut) else CELL_ICONS[i](int(cell * 0.5))
        k = (cell * 0.5) / icon.get_width()
        c.save()
        c.translate(x + cell / 2, y + cell * 0.42)
        c.scale(k, k)
        c.set_source_surface(icon, -icon.get_width() / 2, -icon.get_height() / 2)
        c.paint()
        c.restore()
        text(c, CELL_NAMES[i], x + cell / 2, y + cell * 0.82, cell * 0.1, PAL["white"],
             outline=darker(CELL_COLS[i], 0.6), ow=3)
        text(c, CELL_NAMES[i], x + cell / 2, y + cell * 0.82, cell * 0.1, PAL["white"])
    return s


def panel():
    s, c = canvas(600, 400)
    c.new_path()
    rrect(c, 4, 4, 592, 392, 36)
    fill_soft(c, PAL["water"])
    text(c, "Sea Shell School", 300, 90, 50, PAL["white"], outline=PAL["water_dark"], ow=8)
    text(c, "Sea Shell School", 300, 90, 50, PAL["white"])
    for i, f in enumerate((props.star, props.heart, props.star)):
        surf = f(110)
        c.set_source_surface(surf, 130 + i * 130, 170)
        c.paint()
    text(c, "Play now!", 300, 340, 40, PAL["sun"], outline=PAL["outline"], ow=7)
    text(c, "Play now!", 300, 340, 40, PAL["sun"])
    return s


README = """# Promotion sample data

Made by `tools/assetgen` (run `scripts/gen-assets`); do not edit by hand. These files are not game
assets: they stand in for the maker's promotion server in demos and tests.

| File | What it is |
|---|---|
| `start_universal_landscape.txt` | the rules text: nine `name=value` fields separated by `|` |
| `back_exit.xml` | the exit rules: four app ids between `<ids>` and `</ids>`, the sheet address in `<img>` |
| `adImage.png` | the large promotion panel image (600 x 400) |
| `newImage.png` | the new-apps thumbnail sheet: 2 x 2 cells of 150 px (index 0 top left, 1 top right, 2 bottom left, 3 bottom right) |
| `exitImage.png` | the exit sheet: 2 x 2 cells of 200 px (row 0 on top) |

The image addresses in the two texts point at `http://127.0.0.1:8765/quillbrook_extra/universal/`,
so a test server serving this folder under that path answers every request.
"""


def write(root):
    out = Output(root)
    out.write_text("README.md", README)
    out.write_text("start_universal_landscape.txt", rules_text())
    out.write_text("back_exit.xml", exit_rules())
    out.write_png("adImage.png", panel())
    out.write_png("newImage.png", sheet(150))
    out.write_png("exitImage.png", sheet(200))
    return out
