#!/usr/bin/env python3
"""Writes a demo memory card: DCIM picture folders with face pictures that carry Exif data.

    tools/make-demo-card.py --faces               # prints WIDTH HEIGHT and DemoFaces' orders for every picture
    tools/make-demo-card.py CARD_FOLDER FACES     # the card, from the pictures DemoFaces drew into FACES
    tools/make-demo-card.py --pupils              # prints WIDTH HEIGHT X1 Y1 X2 Y2 of the newest picture

Each picture is a face at a camera's size (4000x3000) framed as a measuring camera frames it, its eyes
drawn by the tests' eye renderer (DemoFaces.exe) so that a click near a pupil snaps onto it; one face has
its eyes closed. Each gets an Exif segment directly after SOI: camera make and model, a shooting date,
exposure values, and an IFD1 that holds a JPEG thumbnail. File times follow the shooting dates,
alternating between two picture folders, so the catalogue's order by file time crosses folders. A
folder that is no picture folder (MISC) is there too.
"""
import datetime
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


# A camera's size, the face framed as a measuring camera frames it: the eyes a third of the picture's
# width apart, the head filling the height.
WIDTH, HEIGHT = 4000, 3000
PICTURES = 12
# The one picture whose eyes are closed, where a click finds no pupil (IMG_0006.JPG).
CLOSED = 5
# The iris's radius against the distance between the pupils: 11.7 mm across against about 63 mm.
IRIS_PER_DISTANCE = 5.85 / 63


def pupils(index):
    """The centres of the two pupils of picture index, left one first, in pixels of the picture."""
    cx = 2000 + (index % 3 - 1) * 60
    y = 1350 + (index % 2) * 40
    apart = 1250 + (index % 4) * 40
    return (cx - apart / 2, y), (cx + apart / 2 + 0.37, y + 0.61)


def iris_radius(index):
    (x1, _), (x2, _) = pupils(index)
    return round((x2 - x1) * IRIS_PER_DISTANCE, 2)


def face_orders():
    """The arguments that have DemoFaces draw every picture of the card."""
    orders = []
    for index in range(PICTURES):
        (x1, y1), (x2, y2) = pupils(index)
        look = "closed" if index == CLOSED else "open"
        orders.append(f"{index},{x1:.2f},{y1:.2f},{x2:.2f},{y2:.2f},{iris_radius(index)},{look}")
    return orders


def face_picture(faces, index):
    picture = (faces / f"face{index:02d}.jpg").read_bytes()
    thumbnail = subprocess.run(["convert", "jpg:-", "-resize", "160x120", "-strip", "-quality", "75", "jpg:-"],
                               input=picture, check=True, capture_output=True).stdout
    return picture, thumbnail


def main():
    if sys.argv[1] == "--pupils":
        # The program starts on the newest picture, the last one written, whose marks the demo looks for.
        (x1, y1), (x2, y2) = pupils(PICTURES - 1)
        print(WIDTH, HEIGHT, round(x1), round(y1), round(x2), round(y2))
        return
    if sys.argv[1] == "--faces":
        print(WIDTH, HEIGHT, *face_orders())
        return
    card = Path(sys.argv[1])
    faces = Path(sys.argv[2])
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
        picture, thumbnail = face_picture(faces, index)
        path.write_bytes(b"\xff\xd8" + exif_segment(shot, WIDTH, HEIGHT, thumbnail)
                         + strip_app_segments(picture))
        stamp = shot.timestamp()
        os.utime(path, (stamp, stamp))


if __name__ == "__main__":
    main()
