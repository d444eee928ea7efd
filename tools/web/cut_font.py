#!/usr/bin/env python3
"""Cuts a font down to the characters the browser build can show.

  cut_font.py SOURCE OUTPUT [--face N] [--unicodes RANGES] [--text-file FILE]...
              [--rename "Family Name"] [--origin TEXT]

The page's text engine (FreeType through SDL_ttf, no shaping) reads only outlines, metrics and the
old kern table, so layout tables, vertical metrics and hinting go. Every name record stays, the
copyright, licence and licence address among them. With --rename, the names that call the font
by its family (family, full, unique and PostScript names, typographic family) take the new name:
some licences forbid a modified font to carry the original's name. --origin adds a line saying
what the cut was made from to the description.
"""
import argparse
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Name records that name the font itself rather than describe it.
FAMILY_IDS = (1, 4, 16, 21)
UNIQUE_ID, POSTSCRIPT_ID, DESCRIPTION_ID, SUBFAMILY_ID, TYPO_SUBFAMILY_ID = 3, 6, 10, 2, 17


def rename(font, family, origin):
    names = font["name"]
    subfamily = names.getDebugName(TYPO_SUBFAMILY_ID) or names.getDebugName(SUBFAMILY_ID) or "Regular"
    full = family if subfamily == "Regular" else f"{family} {subfamily}"
    version = (names.getDebugName(5) or "").replace("Version ", "").split(";")[0].strip()
    postscript = "".join(ch for ch in full.replace(" ", "-", 1) if ch.isalnum() or ch == "-")[:63]
    for record in list(names.names):
        if record.nameID in (1, 16, 21):
            names.setName(family, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 4:
            names.setName(full, 4, record.platformID, record.platEncID, record.langID)
        elif record.nameID == UNIQUE_ID:
            names.setName(f"{postscript} {version}".strip(), UNIQUE_ID, record.platformID,
                          record.platEncID, record.langID)
        elif record.nameID == POSTSCRIPT_ID:
            names.setName(postscript, POSTSCRIPT_ID, record.platformID, record.platEncID, record.langID)
    if origin:
        for record in [r for r in names.names if r.nameID == 1]:
            old = names.getName(DESCRIPTION_ID, record.platformID, record.platEncID, record.langID)
            text = origin if old is None else f"{old.toUnicode()}\n{origin}"
            names.setName(text, DESCRIPTION_ID, record.platformID, record.platEncID, record.langID)
    # A CFF font also names itself inside its outlines.
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        for key in ("FullName", "FamilyName"):
            if hasattr(top, key):
                setattr(top, key, full if key == "FullName" else family)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("source")
    p.add_argument("output")
    p.add_argument("--face", type=int, default=0, help="face number in a collection")
    p.add_argument("--unicodes", default="", help="ranges such as U+0020-007E,U+3000-30FF")
    p.add_argument("--text-file", action="append", default=[], help="keep every character of this file")
    p.add_argument("--rename", help="the cut's family name")
    p.add_argument("--origin", help="a line for the description: what the cut was made from")
    a = p.parse_args()

    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.desubroutinize = True
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "BASE", "JSTF", "vhea", "vmtx", "VORG", "DSIG"]
    options.font_number = a.face

    text = ""
    for path in a.text_file:
        with open(path, encoding="utf-8", errors="replace") as f:
            text += f.read()
    unicodes = subset.parse_unicodes(a.unicodes) if a.unicodes else []

    # The same input gives the same bytes: the header keeps the source's date.
    font = TTFont(a.source, fontNumber=a.face, lazy=False, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text, unicodes=unicodes)
    subsetter.subset(font)
    if a.rename:
        rename(font, a.rename, a.origin)
    font.save(a.output, reorderTables=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
