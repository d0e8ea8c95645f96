#!/usr/bin/env python3
"""Draws the program's pictures: the splash image and the overview icons into data/resources/,
and the pictures the widget libraries ask of the program into Halvic/Halvorn/resources/images/.
Plain RGBA PNGs written with zlib; run again after changing a drawing."""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            rows += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def coverage(distance, half_width):
    return max(0.0, min(1.0, half_width + 0.5 - distance))


def icon(strokes, color, size=24, width=1.6, discs=()):
    """strokes: line segments in a 0..1 square; discs: (cx, cy, r) filled circles."""
    def pixel(x, y):
        u, v = x / size, y / size
        c = 0.0
        for (ax, ay, bx, by) in strokes:
            c = max(c, coverage(segment_distance(u * size, v * size, ax * size, ay * size, bx * size, by * size), width))
        for (cx, cy, r) in discs:
            c = max(c, coverage(math.hypot(u - cx, v - cy) * size - r * size, 0.0))
        return color + (int(round(255 * c)),)
    return pixel


CHECK = [(0.18, 0.52, 0.42, 0.76), (0.42, 0.76, 0.84, 0.26)]
PENCIL = [(0.22, 0.78, 0.72, 0.28), (0.30, 0.86, 0.80, 0.36), (0.72, 0.28, 0.80, 0.36), (0.14, 0.86, 0.26, 0.82)]
PRINTER = [(0.20, 0.40, 0.80, 0.40), (0.20, 0.40, 0.20, 0.70), (0.80, 0.40, 0.80, 0.70), (0.20, 0.70, 0.80, 0.70),
           (0.32, 0.40, 0.32, 0.16), (0.68, 0.40, 0.68, 0.16), (0.32, 0.16, 0.68, 0.16), (0.32, 0.62, 0.32, 0.88),
           (0.68, 0.62, 0.68, 0.88), (0.32, 0.88, 0.68, 0.88)]
DROP = [(0.50, 0.12, 0.28, 0.52), (0.50, 0.12, 0.72, 0.52)]
PLUS = [(0.50, 0.18, 0.50, 0.82), (0.18, 0.50, 0.82, 0.50)]
MINUS = [(0.18, 0.50, 0.82, 0.50)]
TWO_SHEETS = [(0.14, 0.30, 0.60, 0.30), (0.14, 0.30, 0.14, 0.86), (0.14, 0.86, 0.60, 0.86), (0.60, 0.30, 0.60, 0.86),
              (0.36, 0.14, 0.86, 0.14), (0.86, 0.14, 0.86, 0.68), (0.36, 0.14, 0.36, 0.30), (0.60, 0.68, 0.86, 0.68)]

DARK = (40, 60, 80)
WHITE = (255, 255, 255)
GREEN = (40, 140, 60)
RED = (190, 50, 40)


def splash(x, y, width=480, height=280):
    t = y / height
    r, g, b = int(20 + 30 * t), int(50 + 40 * t), int(90 + 60 * t)
    # Three overlapping ink dots of the press colours.
    for (cx, cy, colour) in ((150, 150, (0, 170, 230)), (200, 150, (230, 0, 140)), (175, 110, (250, 220, 0))):
        if math.hypot(x - cx, y - cy) < 46:
            r, g, b = (r + colour[0]) // 2, (g + colour[1]) // 2, (b + colour[2]) // 2
    return (r, g, b, 255)


def main():
    resources = os.path.join(ROOT, "data", "resources")
    write_png(os.path.join(resources, "splashscreenTQZ.png"), 480, 280, splash)
    small = {
        "check.png": icon(CHECK, GREEN, width=2.0),
        "check_white.png": icon(CHECK, WHITE, width=2.0),
        "edit_white.png": icon(PENCIL, WHITE),
        "edit.png": icon(PENCIL, DARK),
        "print.png": icon(PRINTER, DARK, width=1.2),
        "drop.png": icon(DROP, (0, 120, 200), discs=((0.5, 0.62, 0.24),)),
        "Printing_Condition_New.png": icon(PLUS, GREEN, width=2.0),
        "Printing_Condition_Remove.png": icon(MINUS, RED, width=2.0),
        "Printing_Condition_Duplicate.png": icon(TWO_SHEETS, DARK, width=1.2),
        "Printing_Condition_Edit.png": icon(PENCIL, DARK),
    }
    for name, pixel in small.items():
        write_png(os.path.join(resources, name), 24, 24, pixel)

    images = os.path.join(ROOT, "Halvic", "Halvorn", "resources", "images")
    os.makedirs(images, exist_ok=True)
    grey = (128, 128, 128)
    host = {
        "DisclosureTriangleClosedIcon.png": icon([(0.35, 0.2, 0.7, 0.5), (0.7, 0.5, 0.35, 0.8)], DARK, 12, 1.0),
        "DisclosureTriangleOpenIcon.png": icon([(0.2, 0.35, 0.5, 0.7), (0.5, 0.7, 0.8, 0.35)], DARK, 12, 1.0),
        "HeaderDropDown.png": icon([(0.2, 0.4, 0.5, 0.7), (0.5, 0.7, 0.8, 0.4)], DARK, 12, 1.0),
        "HeaderDropDownMouseOver.png": icon([(0.2, 0.4, 0.5, 0.7), (0.5, 0.7, 0.8, 0.4)], (0, 90, 180), 12, 1.0),
        "MiniDropDown.png": icon([(0.25, 0.4, 0.5, 0.65), (0.5, 0.65, 0.75, 0.4)], DARK, 10, 0.8),
        "MiniDropDown_Hover.png": icon([(0.25, 0.4, 0.5, 0.65), (0.5, 0.65, 0.75, 0.4)], (0, 90, 180), 10, 0.8),
        "MoveDownArrow.png": icon([(0.5, 0.15, 0.5, 0.85), (0.2, 0.55, 0.5, 0.85), (0.8, 0.55, 0.5, 0.85)], DARK, 12, 0.9),
        "MoveUpArrow.png": icon([(0.5, 0.15, 0.5, 0.85), (0.2, 0.45, 0.5, 0.15), (0.8, 0.45, 0.5, 0.15)], DARK, 12, 0.9),
        "PlusMinus_MinusIcon.png": icon(MINUS, DARK, 12, 1.0),
        "PlusMinus_PlusIcon.png": icon(PLUS, DARK, 12, 1.0),
        "ScaleBiggerIcon.png": icon([(0.1, 0.1, 0.9, 0.1), (0.9, 0.1, 0.9, 0.9), (0.9, 0.9, 0.1, 0.9), (0.1, 0.9, 0.1, 0.1)], DARK, 14, 0.9),
        "ScaleSmallerIcon.png": icon([(0.3, 0.3, 0.7, 0.3), (0.7, 0.3, 0.7, 0.7), (0.7, 0.7, 0.3, 0.7), (0.3, 0.7, 0.3, 0.3)], DARK, 14, 0.9),
        "SmallRemoveIcon_light.png": icon([(0.25, 0.25, 0.75, 0.75), (0.75, 0.25, 0.25, 0.75)], grey, 12, 1.0),
        "SmallRemoveIcon_light_pressed.png": icon([(0.25, 0.25, 0.75, 0.75), (0.75, 0.25, 0.25, 0.75)], DARK, 12, 1.0),
        "WarningIcon.png": icon([(0.5, 0.1, 0.1, 0.9), (0.1, 0.9, 0.9, 0.9), (0.9, 0.9, 0.5, 0.1), (0.5, 0.35, 0.5, 0.62)], (220, 150, 0), 16, 1.0, discs=((0.5, 0.77, 0.05),)),
        "GroupBackgroundIcon.png": lambda x, y: (225, 230, 238, 255),
    }
    # The heavy selection frame: eight border parts of 6 pixels, dark towards the outside.
    def frame(alpha_of):
        return lambda x, y: (0, 90, 180, alpha_of(x, y))
    edge = lambda d: int(255 * max(0.0, 1.0 - d / 6.0))
    host["HeavySelectionRectangle_N.png"] = frame(lambda x, y: edge(y))
    host["HeavySelectionRectangle_S.png"] = frame(lambda x, y: edge(6 - y))
    host["HeavySelectionRectangle_W.png"] = frame(lambda x, y: edge(x))
    host["HeavySelectionRectangle_E.png"] = frame(lambda x, y: edge(6 - x))
    host["HeavySelectionRectangle_NW.png"] = frame(lambda x, y: edge(min(x, y)))
    host["HeavySelectionRectangle_NE.png"] = frame(lambda x, y: edge(min(6 - x, y)))
    host["HeavySelectionRectangle_SW.png"] = frame(lambda x, y: edge(min(x, 6 - y)))
    host["HeavySelectionRectangle_SE.png"] = frame(lambda x, y: edge(min(6 - x, 6 - y)))
    host["HeavySelectionRectangle_NW_Grey.png"] = lambda x, y: (128, 128, 128, edge(min(x, y)))
    for name, pixel in host.items():
        side = 6 if name.startswith("HeavySelection") else 16
        write_png(os.path.join(images, name), side, side, pixel)
    with open(os.path.join(ROOT, "Halvic", "Halvorn", "resources", "HalvornImages.qrc"), "w") as qrc:
        qrc.write("<RCC>\n  <qresource prefix=\"/\">\n")
        for name in sorted(host):
            qrc.write(f"    <file alias=\"{name}\">images/{name}</file>\n")
        qrc.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    sys.exit(main())
