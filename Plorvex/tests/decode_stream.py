#!/usr/bin/env python3
"""Decodes a preview data stream independently: ASCII85 through base64.a85decode, hex and
run-length by the small decoders below. Usage: decode_stream.py (<encoding> <compression> <in> <out>)...
with encoding binary|hex|a85 and compression none|rle."""
import base64
import sys


def hex_decode(text):
    text = bytes(c for c in text if c not in b" \t\r\n\f\0")
    end = text.index(b">")
    digits = text[:end]
    if len(digits) % 2:
        digits += b"0"
    return bytes.fromhex(digits.decode("ascii"))


def run_length_decode(data):
    out = bytearray()
    i = 0
    while i < len(data):
        n = data[i]
        i += 1
        if n == 128:
            return bytes(out)
        if n < 128:
            out += data[i:i + n + 1]
            i += n + 1
        else:
            out += bytes([data[i]]) * (257 - n)
            i += 1
    raise ValueError("no end-of-data byte")


def decode(encoding, compression, data):
    if encoding == "a85":
        data = base64.a85decode(data, adobe=True)
    elif encoding == "hex":
        data = hex_decode(data)
    if compression == "rle":
        data = run_length_decode(data)
    return data


if __name__ == "__main__":
    args = sys.argv[1:]
    for i in range(0, len(args), 4):
        encoding, compression, source, target = args[i:i + 4]
        with open(source, "rb") as f:
            raw = f.read()
        with open(target, "wb") as f:
            f.write(decode(encoding, compression, raw))
