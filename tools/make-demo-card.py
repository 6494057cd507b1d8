#!/usr/bin/env python3
"""Writes a demo memory card: DCIM picture folders with face pictures that carry Exif data.

    tools/make-demo-card.py CARD_FOLDER
    tools/make-demo-card.py --pupils   # prints WIDTH HEIGHT X1 Y1 X2 Y2 of the newest picture

Each picture is a simple face with two visible pupils, drawn by ImageMagick at a camera's size
(4000x3000), with an Exif segment directly after SOI: camera make and model, a shooting date, exposure
values, and an IFD1 that holds a JPEG thumbnail. File times follow the shooting dates, alternating between two picture folders, so the
catalogue's order by file time crosses folders. A folder that is no picture folder (MISC) is there too.
"""
import datetime
import math
import os
import struct
import subprocess
import sys
from pathlib import Path

ASCII, SHORT, LONG, RATIONAL, SRATIONAL = 2, 3, 4, 5, 10
TYPE_SIZE = {ASCII: 1, SHORT: 2, LONG: 4, RATIONAL: 8, SRATIONAL: 8}


def pack_value(kind, value):
    if kind == ASCII:
        data = value.encode("ascii") + b"\0"
        return data, len(data)
    if kind == SHORT:
        return struct.pack("<H", value), 1
    if kind == LONG:
        return struct.pack("<I", value), 1
    if kind == RATIONAL:
        return struct.pack("<II", *value), 1
    if kind == SRATIONAL:
        return struct.pack("<ii", *value), 1
    raise ValueError(kind)


def build_ifd(entries, start, next_ifd):
    """entries: (tag, type, value); returns the IFD bytes placed at TIFF offset start."""
    entries = sorted(entries)
    table_size = 2 + 12 * len(entries) + 4
    data_offset = start + table_size
    table = struct.pack("<H", len(entries))
    data = b""
    for tag, kind, value in entries:
        raw, count = pack_value(kind, value)
        if len(raw) <= 4:
            field = raw.ljust(4, b"\0")
        else:
            field = struct.pack("<I", data_offset + len(data))
            data += raw
            if len(data) % 2:
                data += b"\0"
        table += struct.pack("<HHI", tag, kind, count) + field
    table += struct.pack("<I", next_ifd)
    return table + data


def exif_segment(shot, width, height, thumbnail):
    date = shot.strftime("%Y:%m:%d %H:%M:%S")
    exif_entries = [
        (33434, RATIONAL, (1, 125)),        # ExposureTime
        (33437, RATIONAL, (28, 10)),        # FNumber
        (34855, SHORT, 100),                # ISOSpeedRatings
        (36867, ASCII, date),               # DateTimeOriginal
        (37380, SRATIONAL, (2, 3)),         # ExposureBiasValue
        (37381, RATIONAL, (95, 32)),        # MaxApertureValue
        (37385, SHORT, 1),                  # Flash
        (37386, RATIONAL, (5800, 1000)),    # FocalLength
        (40962, LONG, width),               # PixelXDimension
        (40963, LONG, height),              # PixelYDimension
    ]
    # Sizes first, offsets second: each IFD's size does not depend on where it lands.
    ifd0_entries = [(271, ASCII, "DemoCam"), (272, ASCII, "DC-100 Face"), (306, ASCII, date), (34665, LONG, 0)]
    ifd0_size = len(build_ifd(ifd0_entries, 8, 0))
    exif_start = 8 + ifd0_size
    exif_ifd = build_ifd(exif_entries, exif_start, 0)
    ifd1_start = exif_start + len(exif_ifd)
    ifd1_entries = [(259, SHORT, 6), (513, LONG, 0), (514, LONG, len(thumbnail))]
    ifd1_size = len(build_ifd(ifd1_entries, ifd1_start, 0))
    thumb_start = ifd1_start + ifd1_size
    ifd1_entries[1] = (513, LONG, thumb_start)
    ifd0_entries[3] = (34665, LONG, exif_start)
    tiff = b"II*\0" + struct.pack("<I", 8)
    tiff += build_ifd(ifd0_entries, 8, ifd1_start)
    tiff += exif_ifd
    tiff += build_ifd(ifd1_entries, ifd1_start, 0)
    tiff += thumbnail
    payload = b"Exif\0\0" + tiff
    return b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload


def strip_app_segments(jpeg):
    """The JPEG without the APPn segments that follow SOI, so the Exif segment can come first."""
    assert jpeg[:2] == b"\xff\xd8"
    pos = 2
    while jpeg[pos] == 0xFF and 0xE0 <= jpeg[pos + 1] <= 0xEF:
        length = struct.unpack(">H", jpeg[pos + 2:pos + 4])[0]
        pos += 2 + length
    return jpeg[pos:]


# A camera's size: the face is laid out on a 640x480 grid and drawn SCALE times as large, so the
# magnifier finds detail to show (the iris's fibres, the light in the pupil) that the fitted view hides.
WIDTH, HEIGHT = 4000, 3000
SCALE = WIDTH / 640
PICTURES = 12


def at(*values):
    """Lengths of the 640x480 grid in pixels of the picture, as the numbers ImageMagick reads."""
    return [round(value * SCALE) for value in values]


def face_centre(index):
    return 320 + (index % 3 - 1) * 20, 250


def pupils_on_grid(index):
    cx, cy = face_centre(index)
    eye_dx = 58 + (index % 4) * 4
    eye_y = cy - 45
    return (cx - eye_dx, eye_y), (cx + eye_dx, eye_y)


def pupils(index):
    """The centres of the two pupils of picture index, left one first, in pixels of the picture."""
    return [tuple(at(x, y)) for x, y in pupils_on_grid(index)]


def eye(x, y):
    """One eye on the grid: the white, an iris with fibres, the pupil and a light reflected in it."""
    draw = ["-fill", "white", "-draw", "ellipse {},{} {},{} 0,360".format(*at(x, y, 36, 18)),
            "-fill", "#4a6a8a", "-draw", "circle {},{} {},{}".format(*at(x, y, x + 13, y))]
    fibres = []
    for step in range(36):
        angle = math.radians(step * 10)
        fibres.append("line {},{} {},{}".format(*at(x + 7 * math.cos(angle), y + 7 * math.sin(angle),
                                                 x + 12.5 * math.cos(angle), y + 12.5 * math.sin(angle))))
    draw += ["-stroke", "#2c4860", "-strokewidth", str(round(SCALE / 2)), "-draw", " ".join(fibres),
             "-stroke", "none",
             "-fill", "black", "-draw", "circle {},{} {},{}".format(*at(x, y, x + 6, y)),
             # Off the pupil's centre, which the demo finds by its dark colour.
             "-fill", "white", "-draw", "circle {},{} {},{}".format(*at(x + 2.5, y - 2.5, x + 3.5, y - 2.5))]
    return draw


def draw_face(index):
    hues = ["#8fb0d0", "#a8c8a0", "#d0b090", "#b0a0d0", "#90c0c0", "#d0a0a0"]
    background = hues[index % len(hues)]
    cx, cy = face_centre(index)
    (left, eye_y), (right, _) = pupils_on_grid(index)
    draw = [
        "-fill", "#f1c9a5", "-draw", "ellipse {},{} {},{} 0,360".format(*at(cx, cy, 150, 190)),
        "-fill", "#5a3a20", "-draw", "ellipse {},{} {},{} 180,360".format(*at(cx, cy - 150, 140, 70)),
        *eye(left, eye_y), *eye(right, eye_y),
        "-fill", "#e0a888", "-draw", "ellipse {},{} {},{} 0,360".format(*at(cx, cy + 15, 14, 30)),
        "-fill", "none", "-stroke", "#a04040", "-strokewidth", str(at(6)[0]),
        "-draw", "arc {},{} {},{} 20,160".format(*at(cx - 50, cy + 50, cx + 50, cy + 100)),
        "-stroke", "none", "-fill", "#303030", "-pointsize", str(at(22)[0]),
        "-draw", "text {},{} 'DEMO {:02d}'".format(*at(20, 460), index + 1),
    ]
    command = ["convert", "-size", f"{WIDTH}x{HEIGHT}", f"xc:{background}", *draw, "-quality", "88", "jpg:-"]
    picture = subprocess.run(command, check=True, capture_output=True).stdout
    thumbnail = subprocess.run(["convert", "jpg:-", "-resize", "160x120", "-strip", "-quality", "75", "jpg:-"],
                               input=picture, check=True, capture_output=True).stdout
    return picture, thumbnail


def main():
    if sys.argv[1] == "--pupils":
        # The program starts on the newest picture, the last one written.
        (x1, y1), (x2, y2) = pupils(PICTURES - 1)
        print(WIDTH, HEIGHT, x1, y1, x2, y2)
        return
    card = Path(sys.argv[1])
    dcim = card / "DCIM"
    folders = [dcim / "100DEMO_", dcim / "101DEMO_"]
    for folder in folders:
        folder.mkdir(parents=True, exist_ok=True)
    (dcim / "MISC").mkdir(parents=True, exist_ok=True)
    first_shot = datetime.datetime(2026, 12, 1, 9, 30, 0)
    for index in range(PICTURES):
        shot = first_shot + datetime.timedelta(minutes=7 * index)
        folder = folders[index % 2]
        path = folder / f"IMG_{index + 1:04d}.JPG"
        picture, thumbnail = draw_face(index)
        path.write_bytes(b"\xff\xd8" + exif_segment(shot, WIDTH, HEIGHT, thumbnail)
                         + strip_app_segments(picture))
        stamp = shot.timestamp()
        os.utime(path, (stamp, stamp))


if __name__ == "__main__":
    main()
