#!/usr/bin/env python3
"""Draws the program's icon (two eyes with a measuring line between the pupils) into res/image_loader.ico.

Run it again after changing the drawing; the icon file is kept in the repository so that a build needs
no Python.
"""
import struct
import sys
import zlib
from pathlib import Path

# Every size the shell asks for between 100 % and 200 % display scaling (small icons 16 to 32, large
# ones 32 to 64) and the 256-pixel image of the largest views, so that none is scaled from another.
SIZES = [16, 20, 24, 32, 40, 48, 64, 256]
# Larger images go in as PNG, as the platform allows from 256 pixels on; a bitmap would be 270 KB.
PNG_FROM = 256


def pixel(x, y, size):
    # Work in a unit square so that every size is the same drawing.
    u = (x + 0.5) / size
    v = (y + 0.5) / size
    # Rounded square background.
    r = 0.18
    dx = max(abs(u - 0.5) - (0.5 - r), 0.0)
    dy = max(abs(v - 0.5) - (0.5 - r), 0.0)
    if dx * dx + dy * dy > r * r:
        return (0, 0, 0, 0)
    colour = (40, 70, 140, 255)
    for cx in (0.3, 0.7):
        ex = (u - cx) / 0.17
        ey = (v - 0.45) / 0.11
        if ex * ex + ey * ey <= 1.0:
            colour = (250, 250, 250, 255)
            if (u - cx) ** 2 + (v - 0.45) ** 2 <= 0.06 ** 2:
                colour = (20, 20, 20, 255)
    # The measured distance: a red line from pupil to pupil with end ticks.
    if 0.3 <= u <= 0.7 and abs(v - 0.72) <= 0.035:
        colour = (220, 40, 40, 255)
    for cx in (0.3, 0.7):
        if abs(u - cx) <= 0.035 and 0.62 <= v <= 0.82:
            colour = (220, 40, 40, 255)
    return colour


def png(size):
    raw = b""
    for y in range(size):  # PNG rows run top-down
        raw += b"\x00" + b"".join(struct.pack("BBBB", *pixel(x, y, size)) for x in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def image(size):
    if size >= PNG_FROM:
        return png(size)
    rows = []
    for y in reversed(range(size)):  # bitmaps are stored bottom-up
        row = b"".join(struct.pack("BBBB", b, g, r, a) for (r, g, b, a) in (pixel(x, y, size) for x in range(size)))
        rows.append(row)
    xor = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    and_mask = bytes(mask_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask


def main():
    sizes = SIZES
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        # A width or height of 256 is written as 0 in the one byte the directory has for it.
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "res" / "image_loader.ico"
    target.write_bytes(out)


if __name__ == "__main__":
    main()
