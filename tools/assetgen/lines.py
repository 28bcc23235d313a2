"""The table of lines: every line the game speaks and every text drawn into one of its images,
with whose voice speaks it, in one place. The English line is the gettext message id; the other
languages' catalogues (po/<code>.po, see languages.py) translate it, and po/en.po is the
template they start from (this table in catalogue form; the generator stops when it is stale).

While the generator writes a language, tr() gives the drawn texts in that language. An image
with text on it is written through image(): its drawing is kept and run again for every other
language, into lang/<code>/ with the same relative name. A line missing from a catalogue (or
marked fuzzy) is drawn and spoken in English, and the generator says so; so does an entry that
the table no longer has.

Depends on languages (the catalogues) and the font file (fonts' character maps, read here).
"""
import os
import struct
import sys

import languages

NARRATOR, GIRL1, GIRL2, DRAWN = "narrator", "girl1", "girl2", "drawn"
# The digits 1 to 9 as the grown-up gate writes them.
GATE_WORDS = ("one", "two", "three", "four", "five", "six", "seven", "eight", "nine")

# Each row: the asset it is in (from the asset root), whose voice speaks it (the narrator gives
# the prompts and says the popups; the girls react and chatter; DRAWN: text in an image), and the
# English line. The idle chatter (expression/) is heard from either girl: half of it is in each
# girl's voice.
LINES = [
    ("sounds/welcome.mp3", NARRATOR, "Welcome to the pool party!"),
    ("sounds/congrats.mp3", NARRATOR, "Well done!"),
    ("sounds/expression/e0.mp3", GIRL1, "Hee hee!"),
    ("sounds/expression/e1.mp3", GIRL2, "I love the sunshine!"),
    ("sounds/expression/e2.mp3", GIRL1, "This is so much fun!"),
    ("sounds/expression/e3.mp3", GIRL2, "Yay!"),
    ("sounds/expression/e4.mp3", GIRL1, "Let's play together!"),
    ("sounds/expression/e5.mp3", GIRL2, "Wow, look at that!"),
    ("sounds/expression/e6.mp3", GIRL1, "I'm so happy!"),
    # eating
    ("sounds/eating/s-start.mp3", NARRATOR, "Let's eat! Tap the food that jumps!"),
    ("sounds/eating/s-e1.mp3", GIRL1, "Yummy!"),
    ("sounds/eating/s-e2.mp3", GIRL2, "Delicious!"),
    ("sounds/eating/s-e3.mp3", GIRL1, "More please!"),
    ("sounds/eating/s-e4.mp3", GIRL2, "Mmm, so tasty!"),
    ("sounds/eating/s-popup-1.mp3", NARRATOR, "Yummy! We ate it all up!"),
    ("sounds/eating/s-popup-2.mp3", NARRATOR, "Thank you! Now let's go to the spa!"),
    ("scenes/eating/popup1.png", DRAWN, "Yummy!"),
    ("scenes/eating/popup1.png", DRAWN, "We ate it all up!"),
    ("scenes/eating/popup2.png", DRAWN, "Thank you!"),
    ("scenes/eating/popup2.png", DRAWN, "Now let's go to the spa!"),
    # spa
    ("sounds/spa/s-start.mp3", NARRATOR, "Spa time! Let's get fresh and sparkly!"),
    ("sounds/spa/s-apply-wax.mp3", NARRATOR, "Rub the cream on her face!"),
    ("sounds/spa/s-water-drop.mp3", NARRATOR, "Now bring the water drops to her face!"),
    ("sounds/spa/s-towel.mp3", NARRATOR, "Dry her face with the towel!"),
    ("sounds/spa/s-steamer.mp3", NARRATOR, "Tap the steamer!"),
    # make-up
    ("sounds/makeup/s-start.mp3", NARRATOR, "Let's pick some pretty make-up!"),
    ("sounds/makeup/e1.mp3", GIRL2, "So pretty!"),
    ("sounds/makeup/e2.mp3", GIRL1, "I love it!"),
    ("sounds/makeup/e3.mp3", GIRL2, "Beautiful!"),
    ("sounds/makeup/e4.mp3", GIRL1, "Wow, I look great!"),
    ("sounds/judge/1st-position.mp3", NARRATOR, "First place! You are a star!"),
    ("sounds/judge/2nd-position.mp3", NARRATOR, "Second place! Wonderful!"),
    # dress-up
    ("sounds/dress-up/s-start.mp3", NARRATOR, "Let's choose a party outfit!"),
    ("sounds/dress-up/e1.mp3", GIRL1, "So pretty!"),
    ("sounds/dress-up/e2.mp3", GIRL2, "I love it!"),
    ("sounds/dress-up/e3.mp3", GIRL1, "Ooh, how lovely!"),
    # playing: a girl wishes for a toy, then thanks the child for it
    ("sounds/packing/s-start.mp3", NARRATOR, "Let's play in the pool!"),
    ("sounds/playing/e0.mp3", GIRL1, "I want the beach ball!"),
    ("sounds/playing/e1.mp3", GIRL2, "I want the duck!"),
    ("sounds/playing/e2.mp3", GIRL1, "I want an ice cream!"),
    ("sounds/playing/e3.mp3", GIRL2, "I want the swim ring!"),
    ("sounds/playing/e4.mp3", GIRL1, "I want the little boat!"),
    ("sounds/playing/e5.mp3", GIRL2, "I want some watermelon!"),
    ("sounds/playing/s-e1.mp3", GIRL2, "Yay! Thank you!"),
    ("sounds/playing/s-e2.mp3", GIRL1, "I love it!"),
    ("sounds/playing/s-e3.mp3", GIRL2, "Hooray!"),
    ("sounds/playing/s-e4.mp3", GIRL1, "You're the best!"),
    # repairing
    ("sounds/repairing/s-start.mp3", NARRATOR, "Oh no, something is broken! Let's fix it!"),
    ("sounds/repairing/s-musicSyatem.mp3", NARRATOR, "Let's fix the music player!"),
    ("sounds/repairing/s-hammer.mp3", NARRATOR, "Take the hammer! Fix the chair!"),
    ("sounds/repairing/s-chair-fine.mp3", NARRATOR, "Hooray! The chair is fine now!"),
    ("sounds/repairing/s-cement.mp3", NARRATOR, "Oh no, a crack! Let's fill it up!"),
    ("sounds/repairing/s-water.mp3", NARRATOR, "Now pour in the water!"),
    ("sounds/repairing/s-put-it-in-crack.mp3", NARRATOR, "Put it in the crack!"),
    ("sounds/repairing/s-paint-brush.mp3", NARRATOR, "Now paint the floor with the brush!"),
    # cleaning, and the photo at its end
    ("sounds/cleaning/s-start.mp3", NARRATOR, "Let's tidy up the pool!"),
    ("sounds/cleaning/s-sponge.mp3", NARRATOR, "Scrub scrub! Rub the dirt away!"),
    ("sounds/cleaning/s-put-in-dustbin.mp3", NARRATOR, "Now put the rubbish in the bin!"),
    ("sounds/s-end.mp3", NARRATOR, "All clean! Say cheese!"),
    # the coin overlay, the level-up, the main menu and the selection's buttons
    ("misc/coins/text/congrats.png", DRAWN, "Congratulations!"),
    ("misc/coins/text/youEarn.png", DRAWN, "You earned"),
    ("Armatures/levelUp/board.png", DRAWN, "Level Up!"),
    ("Armatures/levelUp/board.png", DRAWN, "Great job!"),
    ("misc/mainMenu/morefun.png", DRAWN, "More"),
    ("misc/mainMenu/morefun.png", DRAWN, "Fun!"),
    ("misc/sceneSelection/btns/0.png", DRAWN, "Eat"),
    ("misc/sceneSelection/btns/1.png", DRAWN, "Spa"),
    ("misc/sceneSelection/btns/2.png", DRAWN, "Make-up"),
    ("misc/sceneSelection/btns/3.png", DRAWN, "Dress-up"),
    ("misc/sceneSelection/btns/4.png", DRAWN, "Pool"),
    ("misc/sceneSelection/btns/5.png", DRAWN, "Fix"),
    ("misc/sceneSelection/btns/6.png", DRAWN, "Clean"),
    # the quit dialog
    ("Armatures/exit/box.png", DRAWN, "Leave the pool party?"),
    ("Armatures/exit/boxLand.png", DRAWN, "Leave the pool party?"),
    ("Armatures/exit/yes.png", DRAWN, "Yes"),
    ("Armatures/exit/no.png", DRAWN, "No"),
    ("Armatures/exit/rateus.png", DRAWN, "Rate us"),
    # the promotion panel, the notice for grown-ups and the loading screen
    ("Armatures/mainAd/ad.png", DRAWN, "New games soon!"),
    ("Armatures/mainAd/newAppImages.png", DRAWN, "NEW"),
    ("Armatures/mainAd/modal.png", DRAWN, "Hello, grown-ups!"),
    ("Armatures/mainAd/modal.png", DRAWN, "We keep this game safe for kids."),
    ("Armatures/mainAd/modal.png", DRAWN, "We collect nothing about your child."),
    ("Armatures/mainAd/modal.png", DRAWN, "Tap OK to play!"),
    ("Armatures/mainAd/link.png", DRAWN, "Privacy Policy"),
    ("Armatures/mainAd/btnOk.png", DRAWN, "OK"),
    ("misc/Adloading/title.png", DRAWN, "Loading fun..."),
    # the desktop's grown-up gate before a link leaves the game: the program draws these texts
    ("misc/gate/lines.json", DRAWN, "For grown-ups"),
    ("misc/gate/lines.json", DRAWN, "To leave the game, tap these numbers in order:"),
    ("misc/gate/lines.json", DRAWN, "Back to the game"),
] + [("misc/gate/lines.json", DRAWN, word) for word in GATE_WORDS]

# The catalogues' header (the template's; each translation names its own language in it).
HEADER = "".join('"%s\\n"\n' % field for field in (
    "Project-Id-Version: sunny-lagoon", "PO-Revision-Date: 2026-12-29 00:00+0000",
    "Last-Translator: Sunny Lagoon Stylings team", "Language-Team: Sunny Lagoon Stylings team",
    "Language: %s", "MIME-Version: 1.0", "Content-Type: text/plain; charset=UTF-8",
    "Content-Transfer-Encoding: 8bit", "Plural-Forms: nplurals=2; plural=(n != 1);"))
HEADER = 'msgid ""\nmsgstr ""\n' + HEADER


def spoken():
    """(asset, whose voice, English line) of every spoken line."""
    return [row for row in LINES if row[1] != DRAWN]


def message_ids():
    """Every message id once, in the table's order."""
    seen = []
    for _, _, english in LINES:
        if english not in seen:
            seen.append(english)
    return seen


def localized_names():
    """Every asset a language folder holds: the files of the table."""
    return sorted({asset for asset, _, _ in LINES})


def _quote(s):
    return '"%s"' % s.replace("\\", "\\\\").replace('"', '\\"')


def template():
    """po/en.po as this table makes it: each message with where it is and who says it."""
    out = [HEADER % "en"]
    for english in message_ids():
        rows = [row for row in LINES if row[2] == english]
        out.append("#. %s\n#: %s\nmsgid %s\nmsgstr \"\"\n" % (
            ", ".join(sorted({who for _, who, _ in rows})), " ".join(asset for asset, _, _ in rows), _quote(english)))
    return "\n".join(out)


# ---- the language being written ----------------------------------------------------------------

class _State:
    code = languages.SOURCE
    strings = {}          # message id -> the language's line, for the lines its catalogue has
    used = None           # message ids tr() gave while an image() drawing ran
    kept = []             # (asset, how it is made, how it is written) of image() and texts()


_DRAWN_IDS = {english for _, who, english in LINES if who == DRAWN}
_DRAWN_IN = {}
for _asset, _who, _english in LINES:
    if _who == DRAWN:
        _DRAWN_IN.setdefault(_english, set()).add(_asset)


def tr(english):
    """A text drawn into an image, in the language being written. Only the table's drawn texts."""
    if english not in _DRAWN_IDS:
        raise SystemExit("assetgen: the drawn text %r is not in the table of lines (lines.py)" % english)
    if _State.used is not None:
        _State.used.add(english)
    return _State.strings.get(english, english)


def use(code, strings):
    _State.code, _State.strings = code, strings


def reset():
    use(languages.SOURCE, {})
    _State.kept = []


def _keep(out, asset, make, write):
    _State.used = set()
    try:
        made = make()
    finally:
        used, _State.used = _State.used, None
    strays = sorted(e for e in used if asset not in _DRAWN_IN[e])
    if strays:
        raise SystemExit("assetgen: %s shows %s, which the table of lines gives to other files" % (asset, strays))
    write(out, asset, made)
    _State.kept.append((asset, make, write))


def image(out, asset, drawing, **kw):
    """Writes the image `drawing()` makes, and keeps the drawing for the other languages. Every text
    it draws must come through tr() and be in the table for this asset."""
    _keep(out, asset, drawing, lambda o, a, surface: o.write_png(a, surface, **kw))


def texts(out, asset, make):
    """The same for texts the program draws itself: `make()` gives a JSON object of them."""
    _keep(out, asset, make, lambda o, a, obj: o.write_json(a, obj))


def write_images(out, code):
    """The kept drawings and texts again, in language `code`, into its folder."""
    for asset, make, write in _State.kept:
        write(out, languages.folder(code) + asset, make())


def check_images():
    """The files written through image() and texts() are those the table gives drawn texts to."""
    made = {asset for asset, _, _ in _State.kept}
    table = {asset for assets in _DRAWN_IN.values() for asset in assets}
    if made != table:
        raise SystemExit("assetgen: the table of lines names files that are not made through lines.image or "
                         "lines.texts (%s) "
                         "or the other way round (%s)" % (sorted(table - made), sorted(made - table)))


# ---- catalogues ---------------------------------------------------------------------------------

def check_template():
    with open(languages.catalogue_path(languages.SOURCE), encoding="utf-8") as f:
        committed = f.read()
    if committed != template():
        raise SystemExit("assetgen: po/en.po is not the table of lines; write it again with "
                         "`assetgen.py --po-template` and bring the other catalogues up to it (msgmerge)")


def translations(code):
    """The language's lines {English: line}; reports each line its catalogue lacks (English is
    used for it) and each entry the table does not have."""
    if code == languages.SOURCE:
        return {}
    strings = languages.load_catalogue(code)
    ids = message_ids()
    for english in ids:
        if english not in strings:
            print("assetgen: %s: no translation of %r in po/%s.po; English is used" % (code, english, code),
                  file=sys.stderr)
    for english in sorted(set(strings) - set(ids)):
        print("assetgen: %s: po/%s.po translates %r, which the table of lines does not have" % (code, code, english),
              file=sys.stderr)
    return {k: v for k, v in strings.items() if k in ids}


def font_characters(path):
    """The characters a TrueType/OpenType font maps to glyphs (its Unicode cmap subtables, formats 4
    and 12)."""
    with open(path, "rb") as f:
        data = f.read()
    n = struct.unpack(">H", data[4:6])[0]
    cmap = None
    for i in range(n):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        if tag == b"cmap":
            cmap = offset
    if cmap is None:
        raise SystemExit("assetgen: %s has no character map" % path)
    chars = set()
    for i in range(struct.unpack(">H", data[cmap + 2:cmap + 4])[0]):
        platform, encoding, off = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
        if not (platform == 0 or (platform == 3 and encoding in (1, 10))):
            continue
        t = cmap + off
        fmt = struct.unpack(">H", data[t:t + 2])[0]
        if fmt == 4:
            segs = struct.unpack(">H", data[t + 6:t + 8])[0] // 2
            ends = struct.unpack(">%dH" % segs, data[t + 14:t + 14 + 2 * segs])
            p = t + 16 + 2 * segs
            starts = struct.unpack(">%dH" % segs, data[p:p + 2 * segs])
            deltas = struct.unpack(">%dh" % segs, data[p + 2 * segs:p + 4 * segs])
            ro = p + 4 * segs
            offsets = struct.unpack(">%dH" % segs, data[ro:ro + 2 * segs])
            for s in range(segs):
                for c in range(starts[s], ends[s] + 1):
                    if c == 0xFFFF:
                        continue
                    if offsets[s] == 0:
                        glyph = (c + deltas[s]) & 0xFFFF
                    else:
                        at = ro + 2 * s + offsets[s] + 2 * (c - starts[s])
                        glyph = struct.unpack(">H", data[at:at + 2])[0]
                        glyph = (glyph + deltas[s]) & 0xFFFF if glyph else 0
                    if glyph:
                        chars.add(chr(c))
        elif fmt == 12:
            groups = struct.unpack(">I", data[t + 12:t + 16])[0]
            for g in range(groups):
                start, end, glyph = struct.unpack(">III", data[t + 16 + 12 * g:t + 28 + 12 * g])
                chars.update(chr(c) for c in range(start, end + 1) if glyph + c - start)
    return chars


def check_font(path, texts):
    """Stops the generator when a text uses a character the font has no glyph for (it would be
    drawn as an empty box)."""
    have = font_characters(path)
    lacking = sorted({ch for s in texts for ch in s if not ch.isspace() and ch not in have})
    if lacking:
        raise SystemExit("assetgen: the font %s has no glyph for %s" % (os.path.basename(path), " ".join(
            "%r (U+%04X)" % (ch, ord(ch)) for ch in lacking)))
