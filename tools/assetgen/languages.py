"""The table of languages: each language the game speaks and shows, the voice that speaks it, and
how its translations are read (a gettext catalogue, tools/assetgen/po/<code>.po, compiled and
checked by msgfmt).

English is the source language: its lines are the message ids of the table of lines (lines.py)
and its assets are the common folders. Every other language's assets go to lang/<code>/ under
the asset root, with the same relative names as the English ones; the game looks there first.

A voice is the most natural one Debian ships for the language: a Festival voice where the
distribution has one (the US English HTS voice, the Italian diphone voice), else espeak-ng with
the language's own voice. The text is handed to the synthesiser in the encoding it reads.

Depends on the programs msgfmt (gettext), festival's text2wave and espeak-ng.
"""
import gettext
import os
import subprocess
import tempfile
from collections import namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
PO_DIR = os.path.join(HERE, "po")

# engine: "festival" (voice: the Scheme voice function) or "espeak" (voice: espeak-ng's voice name,
# with the female variant the narrator uses). encoding: what the synthesiser reads.
Voice = namedtuple("Voice", "engine name encoding")
Language = namedtuple("Language", "code name voice")

SOURCE = "en"
LANGUAGES = [
    Language("en", "English", Voice("festival", "voice_cmu_us_slt_arctic_hts", "utf-8")),
    Language("es", "Español", Voice("espeak", "es+f3", "utf-8")),
    Language("fr", "Français", Voice("espeak", "fr+f3", "utf-8")),
    Language("de", "Deutsch", Voice("espeak", "de+f3", "utf-8")),
    Language("it", "Italiano", Voice("festival", "voice_lp_diphone", "latin-1")),
    Language("pt_BR", "Português do Brasil", Voice("espeak", "pt-br+f3", "utf-8")),
]
BY_CODE = {lang.code: lang for lang in LANGUAGES}


def folder(code):
    """Where a language's assets go under the asset root: "" for the source language."""
    return "" if code == SOURCE else "lang/%s/" % code


def catalogue_path(code):
    return os.path.join(PO_DIR, code + ".po")


def load_catalogue(code):
    """The language's translations {msgid: msgstr}, read from its catalogue after msgfmt has
    checked it (format, header, plural forms). Untranslated and fuzzy entries are left out, as
    msgfmt leaves them out; a catalogue that does not pass is an error."""
    po = catalogue_path(code)
    with tempfile.TemporaryDirectory() as tmp:
        mo = os.path.join(tmp, code + ".mo")
        r = subprocess.run(["msgfmt", "--check", "-o", mo, po], capture_output=True, text=True)
        if r.returncode != 0:
            raise SystemExit("assetgen: %s does not pass msgfmt --check:\n%s" % (po, r.stderr))
        with open(mo, "rb") as f:
            catalogue = gettext.GNUTranslations(f)
    # The header's entry has the empty message id; contexts are not used.
    return {k: v for k, v in catalogue._catalog.items() if isinstance(k, str) and k}
