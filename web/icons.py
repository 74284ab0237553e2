#!/usr/bin/python3
"""The app's icons, drawn from the game's vector icon at their sizes, and a
maskable one with the drawing inside the safe circle on the icon's own blue.
The favicon is inside the page.

    icons.py ICONS OUTDIR
"""
import io
import subprocess
import sys
from pathlib import Path

from PIL import Image

BLUE = (0x2A, 0x5B, 0xD7)


def render(svg, size):
    png = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), str(svg)], check=True,
                         stdout=subprocess.PIPE).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


def main(icons, outdir):
    icons, outdir = Path(icons), Path(outdir)
    svg = icons / "rivanelle.svg"
    for size in (180, 192, 512):
        render(svg, size).save(outdir / ("icon-%d.png" % size), optimize=True)
    # The safe zone is the middle 80 %: the drawing at 80 %, the rest its blue.
    maskable = Image.new("RGBA", (512, 512), BLUE + (255,))
    inner = render(svg, 410)
    maskable.alpha_composite(inner, (51, 51))
    maskable.convert("RGB").save(outdir / "icon-maskable-512.png", optimize=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
