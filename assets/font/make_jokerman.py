#!/usr/bin/python3
"""Writes JOKERMAN.TTF: Leckerli One (SIL OFL 1.1) renamed to the family "Jokerman".

Usage: make_jokerman.py SOURCE.ttf OUTPUT.ttf
"""
import sys

from fontTools.ttLib import TTFont

FAMILY = "Jokerman"
STYLE = "Regular"
POSTSCRIPT_NAME = "Jokerman-Regular"

# The OFL keeps the original's reserved names off a modified font, so every name the
# system shows is replaced; the copyright and licence records stay as they are.
NEW_NAMES = {
    1: FAMILY,
    2: STYLE,
    3: "Orvalde: " + POSTSCRIPT_NAME,
    4: FAMILY,
    6: POSTSCRIPT_NAME,
    18: FAMILY,
}
DROPPED_NAMES = {7, 16, 17, 21, 22}


def main(source, output):
    font = TTFont(source)
    names = font["name"]
    names.names = [r for r in names.names if r.nameID not in DROPPED_NAMES]
    for record in names.names:
        if record.nameID in NEW_NAMES:
            record.string = NEW_NAMES[record.nameID]
    # A changed font no longer matches the original's signature.
    if "DSIG" in font:
        del font["DSIG"]
    # Keeping the stored timestamp makes the build reproducible.
    font.recalcTimestamp = False
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    main(sys.argv[1], sys.argv[2])
