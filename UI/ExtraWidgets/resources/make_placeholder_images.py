#!/usr/bin/env python3
"""Writes the placeholder artwork of the image package: one PNG per name at its stated size.

Each picture is a flat tile with a one-pixel darker frame in a colour derived from its name, so
the pictures differ from each other. Run from this folder; it rewrites Tessary/*.png and Tessary.qrc.
"""
import hashlib
import struct
import zlib

IMAGES = [
    (("AddItem", "AddItem_Over", "AddItem_Pressed"), 16, 16),
    (("RemoveItem", "RemoveItem_Over", "RemoveItem_Pressed"), 16, 16),
    (("BottomBar_plus", "BottomBar_minus"), 6, 6),
    (("BottomBar_new",), 12, 12),
    (("BottomBar_delete",), 11, 12),
    (("BottomBar_actions",), 28, 14),
    (("BottomBar_hamburger",), 16, 16),
    (("BottomBar_menu",), 5, 4),
    (tuple("Busy_%d" % i for i in range(8)), 16, 16),
    (("DisclosureButton_Closed", "DisclosureButton_Disclosed"), 21, 21),
    (("DoSearch", "CancelSearch"), 16, 16),
    (("DoSearchWithDropDown",), 16, 16),
    (("DropDownIndicator",), 9, 6),
    (("ErrorIcon", "InfoIcon"), 15, 15),
    (("OkIcon",), 13, 13),
    (("WarningIcon",), 14, 13),
    (("GradientFill",), 1, 22),
    (("Pointer_select_plus",), 18, 18),
    (("LevelR_On", "LevelR_Off", "LevelG_On", "LevelG_Off"), 5, 11),
    (("LevelB_On", "LevelB_Off"), 7, 16),
    (("Lock_Normal", "Lock_Disabled", "LockOpen_Normal", "LockOpen_Disabled"), 9, 15),
    (("Scaler_Small", "Scaler_Large"), 11, 12),
    (("SplitterHandle",), 4, 4),
    (("StatusDialog_Close_Normal", "StatusDialog_Close_Over"), 13, 13),
    (("StatusDialog_Info", "StatusDialog_Warning"), 27, 27),
    (("StatusDialog_Ok",), 29, 23),
    (("TokenfieldButton_Normal", "TokenfieldButton_Over", "TokenfieldButton_Pressed"), 24, 16),
]

# Two pictures are stored zlib-compressed inside the package; their PNG data is left
# uncompressed so that the package's compression pays.
COMPRESSED = ("StatusDialog_Info", "StatusDialog_Warning")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(name, width, height, level):
    digest = hashlib.sha1(name.encode()).digest()
    fill = (digest[0] | 0x40, digest[1] | 0x40, digest[2] | 0x40, 255)
    frame = tuple(c // 2 for c in fill[:3]) + (255,)
    rows = b""
    for y in range(height):
        row = b"\x00"
        for x in range(width):
            edge = x in (0, width - 1) or y in (0, height - 1)
            row += bytes(frame if edge else fill)
        rows += row
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, level)) + chunk(b"IEND", b"")


def main():
    entries = []
    for names, width, height in IMAGES:
        for name in names:
            with open("Tessary/%s.png" % name, "wb") as out:
                out.write(png(name, width, height, 0 if name in COMPRESSED else 9))
            if name in COMPRESSED:
                entries.append('    <file compress="9" compress-algo="zlib" threshold="0">Tessary/%s.png</file>' % name)
            else:
                entries.append('    <file compress-algo="none">Tessary/%s.png</file>' % name)
    with open("Tessary.qrc", "w") as qrc:
        qrc.write("<!DOCTYPE RCC><RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n")
        qrc.write("\n".join(entries) + "\n")
        qrc.write("  </qresource>\n</RCC>\n")
    print(len(entries), "images")


if __name__ == "__main__":
    main()
