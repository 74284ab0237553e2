#!/usr/bin/python3
"""Cuts the committed solution animation into what the page stacks: its first
frame whole, then each later frame's change over the one before, at 1x and
2x, as PNG in the animation's own colours. Writes the list the page generator
reads: "file left top width height" a line, in 1x pixels.

    pieces.py PICTURES OUTDIR LIST
"""
import sys
from pathlib import Path

from PIL import Image, ImageChops


def frames(path):
    image = Image.open(path)
    out = []
    for index in range(image.n_frames):
        image.seek(index)
        out.append(image.convert("RGB"))
    return out


def exact_palette(image):
    # A GIF frame has at most 256 colours: keep each one exactly.
    colours = image.getcolors(256)
    if colours is None:
        return image
    palette = Image.new("P", (1, 1))
    flat = [channel for _, colour in colours for channel in colour]
    palette.putpalette(flat + flat[:3] * (256 - len(colours)))
    return image.quantize(palette=palette, dither=Image.Dither.NONE)


def main(pictures, outdir, listing):
    pictures, outdir = Path(pictures), Path(outdir)
    single, dense = frames(pictures / "solution.gif"), frames(pictures / "solution@2x.gif")
    if len(single) != len(dense):
        sys.exit("solution.gif and solution@2x.gif differ in frames")
    lines = []
    for index, (one, two) in enumerate(zip(single, dense)):
        if index == 0:
            box = (0, 0) + one.size
        else:
            box = ImageChops.difference(one, single[index - 1]).getbbox() or (0, 0, 1, 1)
            wide = ImageChops.difference(two, dense[index - 1]).getbbox()
            if wide:
                # Whatever changed at 2x, in whole 1x pixels.
                box = (min(box[0], wide[0] // 2), min(box[1], wide[1] // 2),
                       max(box[2], -(-wide[2] // 2)), max(box[3], -(-wide[3] // 2)))
        name = "solution-%d" % index
        exact_palette(one.crop(box)).save(outdir / (name + ".png"), optimize=True)
        exact_palette(two.crop(tuple(2 * v for v in box))).save(outdir / (name + "@2x.png"), optimize=True)
        lines.append("%s.png %d %d %d %d" % (name, box[0], box[1], box[2] - box[0], box[3] - box[1]))
    Path(listing).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(*sys.argv[1:])
