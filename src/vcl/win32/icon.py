#!/usr/bin/env python3
"""icon.py OUT.ico PNG...: the program's icon for Windows from the Linux
icon's pictures, one entry each of 16, 20, 24, 32, 40, 48, 64, 128 and 256
pixels (Explorer, the taskbar and the title bar at every display scale). A
size without its own picture is drawn from the next larger one. Entries up
to 64 pixels are bitmaps, which the system draws without a decoder (a PNG
title-bar icon costs Wine's start-up a PNG decoder); 128 and 256 are PNG,
as Windows takes them. The same pictures give the same bytes."""
import io
import struct
import sys

from PIL import Image

SIZES = (16, 20, 24, 32, 40, 48, 64, 128, 256)
LARGEST_BITMAP = 64

out, sources = sys.argv[1], sys.argv[2:]
pictures = sorted((Image.open(p).convert("RGBA") for p in sources), key=lambda im: im.width)
if not pictures or pictures[-1].width < max(SIZES):
    sys.exit("icon.py: a picture of at least 256 pixels is needed")


def picture(size):
    larger = next(im for im in pictures if im.width >= size)
    return larger if larger.width == size else larger.resize((size, size), Image.LANCZOS)


def bitmap(im):
    """A 32-bit bitmap entry: its header (twice the height: picture and
    mask), the rows bottom-up in B G R A, then the 1-bit mask (all drawn:
    the alpha channel decides)."""
    w, h = im.size
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0)
    r, g, b, a = im.split()
    rows = Image.merge("RGBA", (b, g, r, a)).transpose(Image.FLIP_TOP_BOTTOM).tobytes()
    mask = bytes(((w + 31) // 32) * 4 * h)
    return header + rows + mask


def png(im):
    data = io.BytesIO()
    im.save(data, format="PNG", optimize=True)
    return data.getvalue()


images = [bitmap(picture(s)) if s <= LARGEST_BITMAP else png(picture(s)) for s in SIZES]
directory = struct.pack("<HHH", 0, 1, len(SIZES))
at = 6 + 16 * len(SIZES)
for size, data in zip(SIZES, images):
    directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), at)
    at += len(data)
with open(out, "wb") as f:
    f.write(directory + b"".join(images))
