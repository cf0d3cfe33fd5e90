#!/usr/bin/env python3
"""Writes an 8-bit RGBA PNG at half its size, each pixel the mean of a 2x2 block:
halve-png.py IN.png OUT.png"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "host"))
from png_pixels import read_png  # noqa: E402

width, height, rows = read_png(sys.argv[1])
w, h = width // 2, height // 2
raw = bytearray()
for y in range(h):
    top, bottom = rows[2 * y], rows[2 * y + 1]
    raw.append(0)
    for x in range(w):
        for c in range(4):
            i, j = 8 * x + c, 8 * x + 4 + c
            raw.append((top[i] + top[j] + bottom[i] + bottom[j] + 2) // 4)


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


with open(sys.argv[2], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n")
    out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
    out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
    out.write(chunk(b"IEND", b""))
