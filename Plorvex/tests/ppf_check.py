#!/usr/bin/env python3
"""Reads a PPF file independently and checks it against the TIFF files of its separations.

Usage: ppf_check.py <ppf> [<tiff> ...] [-- <ppf> [<tiff> ...] ...]   (each file with the
separations' TIFF files in file order, or "-" for a separation checked only for its size).

Checks the header lines, the directory (offsets on the "C" of "CIP3BeginSheet", lengths ending
after the empty line that follows "CIP3EndSheet"), the block structure and each preview: its
width, height and resolution are those of its TIFF, and its data decoded through the declared
filters is the TIFF's lightness (read with PIL). Then Ghostscript runs the file behind a
prologue that defines the CIP3 operators and copies every preview through its own filters;
those bytes must be the same. Prints what differs and exits 1, or exits 0.
"""
import base64
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image

HEADER = b"%!PS-Adobe-3.0\n%%CIP3-File Version 3.0\n%\xe2\xe3\xcf\xd3\n\n"
errors = []


def fail(message):
    errors.append(message)


def lightness(path):
    image = Image.open(path)
    photometric = image.tag_v2.get(262)
    # PIL shows MinIsWhite images inverted; take the stored values back first.
    shown = image.tobytes()
    stored = shown if photometric == 1 else bytes(255 - b for b in shown)
    light = stored if photometric == 1 else bytes(255 - b for b in stored)
    dpi = image.info.get("dpi", (72, 72))
    return image.size, (float(dpi[0]), float(dpi[1])), light


def hex_stream(data, pos):
    end = data.index(b">", pos)
    digits = re.sub(rb"\s", b"", data[pos:end])
    if len(digits) % 2:
        digits += b"0"
    return bytes.fromhex(digits.decode("ascii")), end + 1


def a85_stream(data, pos):
    end = data.index(b"~>", pos) + 2
    return base64.a85decode(data[pos:end], adobe=True), end


def run_length(data, size_hint=None):
    out = bytearray()
    i = 0
    while i < len(data):
        n = data[i]
        i += 1
        if n == 128:
            return bytes(out), i
        if n < 128:
            out += data[i:i + n + 1]
            i += n + 1
        else:
            out += bytes([data[i]]) * (257 - n)
            i += 1
    raise ValueError("run-length data without end-of-data byte")


def read_preview(data, pos, keys):
    width, height = int(keys[b"CIP3PreviewImageWidth"]), int(keys[b"CIP3PreviewImageHeight"])
    encoding = keys[b"CIP3PreviewImageEncoding"]
    compression = keys[b"CIP3PreviewImageCompression"]
    if encoding == b"/ASCIIHexDecode":
        raw, pos = hex_stream(data, pos)
    elif encoding == b"/ASCII85Decode":
        raw, pos = a85_stream(data, pos)
    elif encoding == b"/Binary":
        raw = None
    else:
        raise ValueError("unknown encoding %r" % encoding)
    if compression == b"/RunLengthDecode":
        if raw is None:
            image, used = run_length(data[pos:])
            pos += used
        else:
            image, _ = run_length(raw)
    elif compression == b"/None":
        if raw is None:
            image = data[pos:pos + width * height]
            pos += width * height
        else:
            image = raw
    else:
        raise ValueError("unknown compression %r" % compression)
    return image, pos


def parse(data):
    """Walks the file; returns the previews (keys, image bytes) and the sheet blocks."""
    if not data.startswith(HEADER):
        fail("header lines differ")
    pos = len(HEADER)
    entries = []
    if data.startswith(b"CIP3BeginPPFDirectory\n", pos):
        pos += len(b"CIP3BeginPPFDirectory\n")
        while not data.startswith(b"CIP3EndPPFDirectory\n", pos):
            line = data[pos:pos + 256]
            if len(line) != 256 or not line.endswith(b" CIP3PPFDirEntry \n"):
                fail("directory entry is not 256 bytes ending in CIP3PPFDirEntry: %r" % line)
                return [], []
            entries.append((int(line[0:10]), int(line[11:21]), line[22:238].rstrip(b" ")))
            pos += 256
        pos += len(b"CIP3EndPPFDirectory\n")
        if data[pos:pos + 1] != b"\n":
            fail("no empty line after the directory")
        pos += 1
    previews, sheets = [], []
    keys = {}
    while pos < len(data):
        end = data.index(b"\n", pos)
        line = data[pos:end]
        if line == b"CIP3BeginSheet":
            sheets.append([pos, None])
        if line == b"CIP3EndSheet":
            if data[end + 1:end + 2] != b"\n":
                fail("no empty line after CIP3EndSheet")
            sheets[-1][1] = end + 2
        if line == b"CIP3BeginSeparation":
            keys = {}
        match = re.match(rb"^/(CIP3PreviewImage\w+) (.*) def$", line)
        if match:
            keys[match.group(1)] = match.group(2)
        if line.startswith(b"CIP3PreviewImage ") or line == b"CIP3PreviewImage":
            image, after = read_preview(data, pos + len(b"CIP3PreviewImage "), keys)
            previews.append((dict(keys), image))
            if not data.startswith(b"\nCIP3EndSeparation\n\n", after):
                fail("separation does not end with CIP3EndSeparation and an empty line")
            pos = after + 1
            continue
        pos = end + 1
    if not data.endswith(b"%%CIP3EndOfFile\n"):
        fail("no trailer line")
    if entries:
        if len(entries) < len(sheets):
            fail("fewer directory entries than sheets")
        for (offset, length, name), (start, stop) in zip(entries, sheets):
            if offset != start or offset + length != stop:
                fail("directory entry %d+%d, sheet block %d..%d" % (offset, length, start, stop))
            if not data.startswith(b"CIP3BeginSheet\n", offset):
                fail("offset %d does not land on CIP3BeginSheet" % offset)
            if name != b"(" + name[1:-1] + b")":
                fail("directory name not parenthesised: %r" % name)
            sheet_name = re.search(rb"\n/CIP3AdmSheetName \((.*)\) def\n", data[offset:offset + length])
            if sheet_name and b"(" + sheet_name.group(1) + b")" != name:
                fail("directory name %r, sheet name %r" % (name, sheet_name.group(1)))
    return previews, sheets


PROLOGUE = b"""
/out (%s) (w) file def
/inch { 72 mul } def /mm { 72 mul 25.4 div } def /cm { 72 mul 2.54 div } def /point { } def
/CIP3PPFDirEntry { pop pop pop } def
/CIP3BeginPPFDirectory { } def /CIP3EndPPFDirectory { } def
/CIP3BeginSheet { } def /CIP3EndSheet { } def
/CIP3BeginFront { } def /CIP3EndFront { } def /CIP3BeginBack { } def /CIP3EndBack { } def
/CIP3BeginPreviewImage { } def /CIP3EndPreviewImage { } def
/CIP3BeginSeparation { } def /CIP3EndSeparation { } def
/CIP3PreviewImage {
  currentfile
  CIP3PreviewImageEncoding /Binary ne { CIP3PreviewImageEncoding filter } if
  CIP3PreviewImageCompression /None ne { CIP3PreviewImageCompression filter } if
  /src exch def
  CIP3PreviewImageWidth CIP3PreviewImageHeight mul dup 0 gt {
    string src exch readstring pop out exch writestring
  } { pop } ifelse
  CIP3PreviewImageEncoding /Binary ne CIP3PreviewImageCompression /None ne or {
    { src read { pop } { exit } ifelse } loop
  } if
} def
"""


def ghostscript(path, workdir):
    out = os.path.join(workdir, "gs.out")
    program = os.path.join(workdir, "prologue.ps")
    with open(program, "wb") as f:
        f.write(PROLOGUE % out.encode())
    result = subprocess.run(["gs", "-q", "-dNODISPLAY", "-dBATCH", "-dNOPAUSE", "-dNOSAFER", program, path,
                             "-c", "out closefile quit"], capture_output=True)
    if result.returncode != 0:
        fail("ghostscript failed: %s %s" % (result.stdout[-400:], result.stderr[-400:]))
        return b""
    with open(out, "rb") as f:
        return f.read()


def check(path, tiffs):
    with open(path, "rb") as f:
        data = f.read()
    try:
        previews, _ = parse(data)
    except Exception as e:  # a structure the walk cannot follow
        fail("parse: %r" % e)
        previews = []
    if len(previews) != len(tiffs):
        fail("%d previews, %d TIFF files" % (len(previews), len(tiffs)))
    expected_all = b""
    for index, ((keys, image), tiff) in enumerate(zip(previews, tiffs)):
        width, height = int(keys[b"CIP3PreviewImageWidth"]), int(keys[b"CIP3PreviewImageHeight"])
        if len(image) != width * height:
            fail("preview %d: %d bytes for %dx%d" % (index, len(image), width, height))
        if keys.get(b"CIP3PreviewImageMatrix") != b"[%d 0 0 %d 0 %d]" % (width, -height, height):
            fail("preview %d: matrix %r" % (index, keys.get(b"CIP3PreviewImageMatrix")))
        if tiff == "-":
            expected_all += image
            continue
        (tw, th), dpi, light = lightness(tiff)
        if (tw, th) != (width, height):
            fail("preview %d: header %dx%d, TIFF %dx%d" % (index, width, height, tw, th))
        resolution = keys.get(b"CIP3PreviewImageResolution", b"")
        if resolution != b"[%s %s]" % (b"%g" % dpi[0], b"%g" % dpi[1]):
            fail("preview %d: resolution %r, TIFF %g x %g dpi" % (index, resolution, dpi[0], dpi[1]))
        if image != light:
            fail("preview %d differs from the lightness of %s" % (index, tiff))
        expected_all += light
    with tempfile.TemporaryDirectory() as workdir:
        if ghostscript(path, workdir) != expected_all:
            fail("ghostscript's previews differ")


def main():
    groups = [[]]
    for arg in sys.argv[1:]:
        if arg == "--":
            groups.append([])
        else:
            groups[-1].append(arg)
    for group in groups:
        before = len(errors)
        check(group[0], group[1:])
        for e in errors[before:]:
            print("%s: %s" % (os.path.basename(group[0]), e))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
