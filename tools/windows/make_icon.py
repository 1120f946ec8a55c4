#!/usr/bin/env python3
"""Draws the programs' icon and writes it as a Windows .ico file: a green square with rounded
corners, the oval of a race track, and the gold line of a pace that rises to the finish, at
16, 24, 32, 48 and 64 pixels (32-bit bitmaps with their masks) and 256 pixels (PNG). With
--png SIZE it writes one PNG of that size instead (the Linux package's icon).

Each pixel is the mean of 4 x 4 samples of the drawing in the unit square, so the small sizes
are smoothed rather than jagged. Python's standard library alone.
  tools/windows/make_icon.py OUTPUT.ico
  tools/windows/make_icon.py --png 256 OUTPUT.png
"""
import math
import struct
import sys
import zlib

GREEN_TOP = (0x2E, 0x7D, 0x4F)
GREEN_BOTTOM = (0x1B, 0x4D, 0x30)
TRACK = (0xEE, 0xE3, 0xC8)
GOLD = (0xF2, 0xB7, 0x05)
PACE_LINE = [(0.17, 0.74), (0.38, 0.52), (0.55, 0.60), (0.83, 0.27)]


def in_rounded_square(x, y, margin=0.04, radius=0.2):
    lo, hi = margin + radius, 1 - margin - radius
    dx = max(lo - x, 0, x - hi)
    dy = max(lo - y, 0, y - hi)
    return dx * dx + dy * dy <= radius * radius and margin <= x <= 1 - margin \
        and margin <= y <= 1 - margin


def on_track(x, y):
    # An ellipse ring: the normalized radius between two bounds.
    r = math.hypot((x - 0.5) / 0.37, (y - 0.52) / 0.25)
    return 0.80 <= r <= 1.0


def segment_distance(x, y, a, b):
    (ax, ay), (bx, by) = a, b
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - ax - t * vx, y - ay - t * vy)


def on_pace_line(x, y):
    near = min(segment_distance(x, y, a, b) for a, b in zip(PACE_LINE, PACE_LINE[1:]))
    ex, ey = PACE_LINE[-1]
    return near <= 0.045 or math.hypot(x - ex, y - ey) <= 0.085


def sample(x, y):
    """The colour (r, g, b, a) of the drawing at a point of the unit square, y downwards."""
    if not in_rounded_square(x, y):
        return (0, 0, 0, 0)
    if on_pace_line(x, y):
        return GOLD + (255,)
    if on_track(x, y):
        return TRACK + (255,)
    return tuple(round(t + (b - t) * y) for t, b in zip(GREEN_TOP, GREEN_BOTTOM)) + (255,)


def draw(size):
    """Rows of (r, g, b, a) pixels, top row first, colours not premultiplied."""
    n = 4
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            total = [0, 0, 0, 0]
            for sj in range(n):
                for si in range(n):
                    r, g, b, a = sample((i + (si + 0.5) / n) / size, (j + (sj + 0.5) / n) / size)
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            alpha = total[3]
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(c / alpha) for c in total[:3]) + (round(alpha / (n * n)),))
        rows.append(row)
    return rows


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) \
        + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def bitmap(rows):
    """An icon's bitmap: the header (height doubled for the mask), BGRA rows bottom first, then
    the 1-bit mask (set where the pixel is transparent), each mask row padded to 32 bits."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    stride = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for i, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[i // 8] |= 0x80 >> (i % 8)
        mask += line
    return header + colours + bytes(mask)


def icon(sizes=(16, 24, 32, 48, 64, 256)):
    images = [png(draw(s)) if s >= 256 else bitmap(draw(s)) for s in sizes]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                                 offset)
        offset += len(image)
    return directory + b"".join(images)


def main(argv):
    if len(argv) == 4 and argv[1] == "--png":
        data = png(draw(int(argv[2])))
        output = argv[3]
    elif len(argv) == 2:
        data = icon()
        output = argv[1]
    else:
        sys.exit("usage: make_icon.py OUTPUT.ico | make_icon.py --png SIZE OUTPUT.png")
    with open(output + ".part", "wb") as f:
        f.write(data)
    import os
    os.replace(output + ".part", output)


if __name__ == "__main__":
    main(sys.argv)
