#!/usr/bin/env python3
# Draws the installer's logo: a sheet with text lines on a blue gradient, as an 8-bit palette PNG.
import struct
import zlib

WIDTH, HEIGHT = 120, 260


def palette():
    colours = []
    for i in range(256):
        if i < 200:  # the background gradient
            t = i / 199
            colours.append((int(10 + 40 * t), int(40 + 90 * t), int(110 + 120 * t)))
        else:  # the sheet and its lines
            t = (i - 200) / 55
            colours.append((int(200 + 55 * t), int(210 + 45 * t), int(230 + 25 * t)))
    return colours


def pixel(x, y):
    background = int(199 * y / (HEIGHT - 1))
    if 83 <= x < 95 and 40 <= y < 52 and (x - 83) > (y - 40):
        return background  # the folded corner
    if 25 <= x < 95 and 40 <= y < 140:
        line = (y - 50) // 10
        if 50 <= y < 130 and (y - 50) % 10 < 2 and 33 <= x < (87 if line % 3 else 70):
            return 210
        return 255
    return background


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


rows = b"".join(b"\x00" + bytes(pixel(x, y) for x in range(WIDTH)) for y in range(HEIGHT))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 3, 0, 0, 0))
png += chunk(b"PLTE", b"".join(bytes(c) for c in palette())) + chunk(b"IDAT", zlib.compress(rows, 9))
png += chunk(b"IEND", b"")
with open(__file__.replace("MakeLogo.py", "Logo.png"), "wb") as out:
    out.write(png)
