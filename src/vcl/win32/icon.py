#!/usr/bin/env python3
"""icon.py OUT.ico PNG...: the program's icon for Windows from the Linux
icon's pictures, one entry each of 16, 20, 24, 32, 40, 48, 64, 128 and 256
pixels (Explorer, the taskbar and the title bar at every display scale). A
size without its own picture is drawn from the next larger one. The same
pictures give the same bytes."""
import sys

from PIL import Image

SIZES = (16, 20, 24, 32, 40, 48, 64, 128, 256)

out, sources = sys.argv[1], sys.argv[2:]
pictures = sorted((Image.open(p).convert("RGBA") for p in sources), key=lambda im: im.width)
if not pictures or pictures[-1].width < max(SIZES):
    sys.exit("icon.py: a picture of at least 256 pixels is needed")


def entry(size):
    larger = next(im for im in pictures if im.width >= size)
    return larger if larger.width == size else larger.resize((size, size), Image.LANCZOS)


entries = [entry(s) for s in SIZES]
largest = entries[-1]
largest.save(out, format="ICO", sizes=[(s, s) for s in SIZES], append_images=entries[:-1])
