#!/usr/bin/env python3
"""Checks the frozen CSB files apart from the library: header fields worked out from A, B, M, N
here, the sample widths, and the perimeter table recomputed from the stored data block."""
import math
import struct
import sys
from pathlib import Path


def ext_gcd(a, b):
    # m * a + n * b = g, the larger of the two worked down first
    if a >= b:
        r0, r1, s0, s1, t0, t1 = a, b, 1, 0, 0, 1
    else:
        r0, r1, s0, s1, t0, t1 = b, a, 1, 0, 0, 1
    while r1:
        q = r0 // r1
        r0, r1 = r1, r0 - q * r1
        s0, s1 = s1, s0 - q * s1
        t0, t1 = t1, t0 - q * t1
    return (r0, s0, t0) if a >= b else (r0, t0, s0)


def expected_header(A, B, M, N, maxlevel, peri, bytes_per_sample):
    g, m, n = ext_gcd(A, B)
    W = (A * A + B * B) // g
    band = (n * A - m * B) % W
    closing = W - (((A + B) // g - 1) * band) % W
    dots = M * M + N * N
    length = bytes_per_sample * g * W
    trunc = lambda x, d: int(x / d) if x * d >= 0 else -int(-x / d)
    ev = trunc((N - M) * B - (M + N) * A, 2 * dots)
    eh = trunc((N - M) * A + (M + N) * B, 2 * dots)
    return [A, B, N, M, g, W, maxlevel, (A * A + B * B) // dots, 3 if peri else 0,
            int(10000 / math.sqrt((A * A + B * B) / dots) + 0.5),
            A, 0, B, 0, 0, B, A + B, B, ev, eh, -ev, eh, band, closing, 0,
            int(math.degrees(math.atan2(A, B)) + 0.5), 1, length, 256,
            20 * maxlevel if peri else 0, 256 + length if peri else 0, 9999]


CORNER = [(0, 0, 0, 0, 0), (1, 1, 1, 0, 1), (0, 0, 1, 0, 1), (1, 1, 0, 0, 0), (0, 1, 0, 0, 1), (1, 0, 1, 0, 0),
          (0, 1, 1, 2, 0), (1, 0, 0, 1, 0), (0, 0, 0, 0, 1), (1, 1, 1, 2, 0), (0, 0, 1, 0, 0), (1, 1, 0, 1, 0),
          (0, 1, 0, 0, 0), (1, 0, 1, 1, 0), (0, 1, 1, 1, 0), (1, 0, 0, 0, 0)]


def perimeter(values, rows, width, band, maxlevel):
    def value(r, c):
        if r < 0:
            r, c = rows - 1, c + band
        return values[r * width + c % width]
    table = []
    for level in range(1, maxlevel + 1):
        total = [0] * 5
        for r in range(rows):
            for c in range(width):
                code = sum(bit for bit, (rr, cc) in ((1, (r - 1, c - 1)), (2, (r - 1, c)), (4, (r, c - 1)), (8, (r, c)))
                           if value(rr, cc) <= level)
                total = [t + x for t, x in zip(total, CORNER[code])]
        table.append(tuple(total))
    return table


def check(path, maxlevel, peri, width_bytes, flags):
    data = Path(path).read_bytes()
    kind, version, got_flags = struct.unpack_from('<HHI', data, 0)
    fields = list(struct.unpack_from('<32i', data, 8))
    want = expected_header(3, 4, 1, 2, maxlevel, peri, width_bytes)
    errors = []
    if (kind, version, got_flags) != (0x3150, 19, flags):
        errors.append(f'{path}: kind/version/flags {kind:#x} {version} {got_flags}')
    for k, (g, w) in enumerate(zip(fields, want)):
        if g != w:
            errors.append(f'{path}: offset {8 + 4 * k}: {g} != {w}')
    if any(data[136:192]) or not data[192:].startswith(b'dottavel outcsb small\0'):
        errors.append(f'{path}: reserved bytes or name')
    fmt = {1: 'B', 2: 'H', 4: 'I'}[width_bytes]
    samples = struct.unpack_from('<%d%s' % (25, fmt), data, 256)
    if max(samples) != maxlevel + 1 or min(samples) < 1:
        errors.append(f'{path}: samples run {min(samples)} .. {max(samples)}')
    if peri:
        stored = [struct.unpack_from('<5i', data, 256 + 25 * width_bytes + 20 * k) for k in range(maxlevel)]
        if stored != perimeter(samples, 1, 25, fields[22], maxlevel):
            errors.append(f'{path}: perimeter table')
    return errors


def main():
    folder = Path(sys.argv[1])
    errors = []
    errors += check(folder / 't3412_ml254_peri.csb', 254, True, 1, 1)
    errors += check(folder / 't3412_ml255.csb', 255, False, 2, 3)
    errors += check(folder / 't3412_ml65535.csb', 65535, False, 4, 5)
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
