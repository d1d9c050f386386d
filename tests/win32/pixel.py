"""pixel.py FILE.xwd X Y [X Y ...]: the colours of an X window dump at the
given places, one "R G B" line each (24-bit TrueColor dumps, as xwd writes
them of Xvfb's screens)."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header_size, width, height = h[0], h[4], h[5]
byte_order, bits_per_pixel, bytes_per_line = h[7], h[11], h[12]
masks, ncolors = h[14:17], h[19]
start = header_size + 12 * ncolors
step = bits_per_pixel // 8


def channel(v, mask):
    shift = (mask & -mask).bit_length() - 1
    return (v & mask) >> shift


args = [int(a) for a in sys.argv[2:]]
for x, y in zip(args[0::2], args[1::2]):
    if not (0 <= x < width and 0 <= y < height):
        print("outside")
        continue
    at = start + y * bytes_per_line + x * step
    v = int.from_bytes(data[at:at + step], "little" if byte_order == 0 else "big")
    print(" ".join(str(channel(v, m)) for m in masks))
