#!/usr/bin/python3
"""The page's icons from the game's: the favicon as it is, larger ones scaled.

    icons.py ICONS OUTDIR
"""
import shutil
import sys
from pathlib import Path

from PIL import Image


def main(icons, outdir):
    icons, outdir = Path(icons), Path(outdir)
    shutil.copyfile(icons / "32.png", outdir / "icon-32.png")
    with Image.open(icons / "256.png") as big:
        big.convert("RGBA").resize((192, 192), Image.Resampling.LANCZOS).save(outdir / "icon-192.png", optimize=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
