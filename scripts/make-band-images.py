#!/usr/bin/env python3
"""Draws the default images of the test sheet bands into data/tamblor/: the header logo
QN_Logo.ct (40 x 20 mm), the footer strip TestSheetFooter.ct (40 x 8 mm, repeated across the
footer band) and the margin strip TestSheetMargin.ct (5 x 100 mm, scaled to the margin band).
Contone files of one channel (level 0) at 254 ppi, 0 no ink ... 255 full ink; run again after
changing a drawing."""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PPI = 254  # 10 pixels per millimetre


def write_ct(path, columns, rows, ink):
    header = bytearray(512)
    struct.pack_into("<H", header, 2, 3)  # version
    struct.pack_into("<H", header, 4, 0)  # level 0: one channel
    struct.pack_into("<I", header, 16, PPI)  # resolution = value at 16 x columns / value at 28
    struct.pack_into("<I", header, 28, columns)
    struct.pack_into("<I", header, 32, rows)
    struct.pack_into("<I", header, 36, columns)
    struct.pack_into("<I", header, 40, 1)
    struct.pack_into("<I", header, 68, 512)  # first pixel row
    data = bytearray()
    for y in range(rows):
        for x in range(columns):
            data.append(max(0, min(255, int(round(ink(x + 0.5, y + 0.5) * 255)))))
    with open(path, "wb") as out:
        out.write(bytes(header) + bytes(data))


def in_box(x, y, left, top, right, bottom):
    return left <= x < right and top <= y < bottom


def logo(x, y):
    # The letters Q and N in full ink over a light ground, a grey ramp underneath.
    if y >= 160:
        return x / 400.0
    stroke = 16
    q = (in_box(x, y, 40, 20, 160, 140) and not in_box(x, y, 40 + stroke, 20 + stroke, 160 - stroke, 140 - stroke)) \
        or (110 <= x < 175 and abs((y - 100) - (x - 110)) < stroke * 0.7 and y < 150)
    n = in_box(x, y, 220, 20, 220 + stroke, 140) or in_box(x, y, 344, 20, 360, 140) \
        or (220 <= x < 360 and abs((y - 20) - (x - 220) * 120.0 / 140.0) < stroke * 0.6)
    return 1.0 if q or n else 0.08


def footer(x, y):
    # Ten patches of 0 to 90 % tint and a full-ink rule along the top.
    if y < 8:
        return 1.0
    return (int(x) // 40) / 10.0


def margin(x, y):
    # A ramp down the strip with a full-ink tick every 10 mm.
    if int(y) % 100 < 6:
        return 1.0
    return y / 1000.0


def main():
    folder = os.path.join(ROOT, "data", "tamblor")
    os.makedirs(folder, exist_ok=True)
    write_ct(os.path.join(folder, "QN_Logo.ct"), 400, 200, logo)
    write_ct(os.path.join(folder, "TestSheetFooter.ct"), 400, 80, footer)
    write_ct(os.path.join(folder, "TestSheetMargin.ct"), 50, 1000, margin)


if __name__ == "__main__":
    main()
