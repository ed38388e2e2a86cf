#!/usr/bin/env python3
"""Writes the sample catalogue's pictures: one PNG per game and language,
made with zlib and struct only (no imaging library). Each game gets its own
colours and pattern; the Turkish picture carries a red band so the two are
easy to tell apart on screen.

    python3 make_sample_pictures.py [--data DIR] [--size N]
"""
import argparse
import json
import os
import struct
import zlib

# Warm café colours, one pair per game in catalogue order.
PALETTE = [
    ((214, 150, 72), (120, 62, 28)),
    ((178, 34, 34), (250, 235, 215)),
    ((46, 110, 80), (240, 220, 170)),
    ((70, 90, 140), (245, 200, 120)),
    ((230, 120, 160), (255, 245, 200)),
    ((90, 60, 140), (200, 230, 250)),
]


def png(width, height, pixel):
    """A truecolour PNG of width x height pixels; pixel(x, y) gives (r, g, b)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def picture(index, size, lang):
    a, b = PALETTE[index % len(PALETTE)]
    pattern = index % 3
    c = size / 2

    def pixel(x, y):
        if lang == "tr" and y > size * 0.82:
            return (200, 16, 46)
        dx, dy = x - c, y - c
        if pattern == 0:    # rings
            inside = int((dx * dx + dy * dy) ** 0.5 / (size / 10)) % 2 == 0
        elif pattern == 1:  # checks
            inside = (x * 8 // size + y * 8 // size) % 2 == 0
        else:               # diagonal stripes
            inside = ((x + y) * 6 // size) % 2 == 0
        k = y / size  # a soft vertical shade
        base = a if inside else b
        return tuple(int(v * (1 - 0.25 * k)) for v in base)

    return png(size, size, pixel)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--data", default=os.path.join(here, "sample"))
    ap.add_argument("--size", type=int, default=128)
    args = ap.parse_args()
    with open(os.path.join(args.data, "catalogue.json"), encoding="utf-8") as f:
        games = json.load(f)
    images = os.path.join(args.data, "images")
    os.makedirs(images, exist_ok=True)
    for index, game in enumerate(games):
        for lang in game.get("data", {}):
            path = os.path.join(images, "%s_%s.png" % (game["_id"], lang))
            with open(path, "wb") as out:
                out.write(picture(index, args.size, lang))
            print(path)


if __name__ == "__main__":
    main()
