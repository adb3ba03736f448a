#!/usr/bin/env python3
"""Draws the "items" sprite atlas (items.png + items.json): a coin and a diamond, 64x64 each."""
import json
import math
import struct
import zlib

W, H, CELL = 128, 64, 64


def coin(x, y):
    cx = cy = CELL / 2 - 0.5
    d = math.hypot(x - cx, y - cy)
    if d > 29:
        return (0, 0, 0, 0)
    if d > 25:
        return (196, 140, 20, 255)      # rim
    if abs(x - cx) < 4 and abs(y - cy) < 14:
        return (230, 170, 30, 255)      # stamp
    return (250, 205, 60, 255)


def diamond(x, y):
    cx = cy = CELL / 2 - 0.5
    u, v = abs(x - cx), abs(y - cy)
    if u / 26 + v / 30 > 1:
        return (0, 0, 0, 0)
    if y < cy - 10:
        return (170, 240, 255, 255)     # table facet
    return (60, 190, 235, 255) if x < cx else (40, 150, 210, 255)


def pixel(x, y):
    return coin(x, y) if x < CELL else diamond(x - CELL, y)


def png(width, height, rgba_rows):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rgba_rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    rows = [[pixel(x, y) for x in range(W)] for y in range(H)]
    with open("items.png", "wb") as f:
        f.write(png(W, H, rows))
    atlas = {"texture": "items.png",
             "sprites": {"coin": {"rect": [0, 0, CELL, CELL]}, "diamond": {"rect": [CELL, 0, CELL, CELL]}}}
    with open("items.json", "w") as f:
        json.dump(atlas, f, indent=2)
        f.write("\n")
