#!/usr/bin/env python3
"""Low-frequency power of binary dot patterns against white noise of the same coverage.

Each argument is a binary PGM (P5, 8 bit: 0 paper, anything else a dot). The radial power
spectrum of the pattern minus its mean is averaged over the frequencies below a quarter of the
principal frequency (sqrt(p) cycles per pixel for a coverage p up to 0.5, sqrt(1 - p) above) and
compared with p (1 - p), the flat spectrum of white noise of that coverage. Prints one line per
file with the ratio; the exit code is 1 when any ratio is not below 0.5.
"""
import sys

import numpy as np


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] not in (b"\n", b""):
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    if fields[0] != b"P5" or int(fields[3]) > 255:
        raise ValueError(path + ": not an 8-bit binary PGM")
    width, height = int(fields[1]), int(fields[2])
    return np.frombuffer(data[pos:pos + width * height], dtype=np.uint8).reshape(height, width)


def low_frequency_ratio(image):
    dots = (image > 0).astype(float)
    p = dots.mean()
    power = np.abs(np.fft.fft2(dots - p)) ** 2 / dots.size
    fy = np.fft.fftfreq(dots.shape[0])[:, None]
    fx = np.fft.fftfreq(dots.shape[1])[None, :]
    radius = np.sqrt(fy * fy + fx * fx)
    principal = np.sqrt(p if p <= 0.5 else 1 - p)
    band = (radius > 0) & (radius < principal / 4)
    return p, power[band].mean() / (p * (1 - p))


def main(paths):
    failed = False
    for path in paths:
        p, ratio = low_frequency_ratio(read_pgm(path))
        print("%s coverage %.3f low-frequency ratio %.4f" % (path, p, ratio))
        failed = failed or not ratio < 0.5
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
