#!/usr/bin/env python3
"""Every threat on the river reads at the view's scale: in each level scene, each ship,
helicopter, propeller plane, black jet, mine and depot is drawn at least 48 reference pixels on
its long side (its picture's opaque part, scale and turn included, at the camera's 49.2 pixels a
unit), and each river block, which must stay the size of its collider, has a dark frame at least
3 pixels wide whose contrast against the level's tinted water is 3:1 or more.

    python3 tools/threat_sizes_test.py [--scenes DIR]    # exit 1 naming each threat that fails

Python 3 standard library only.
"""
import argparse
import json
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
with open(os.path.join(ROOT, "scenes", "level_contract.json"), encoding="utf-8") as _f:
    CONTRACT = json.load(_f)
PIXELS_PER_UNIT = CONTRACT["canvas"]["height"] / (2 * CONTRACT["camera"]["size"])
LONG_SIDE = 48          # reference pixels
FRAME_PIXELS = 3
CONTRAST = 3.0
SIZED = {"ship": "ship", "plan": "helicopter or plane", "blackplane": "black jet", "1": "mine", "fuel": "depot"}
BLOCKS = ("leftblock", "rightblock", "smallblock", "midleblock")


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    i, idat = 8, b""
    while i < len(data):
        n, kind = struct.unpack(">I4s", data[i:i + 8])
        chunk = data[i + 8:i + 8 + n]
        i += 12 + n
        if kind == b"IHDR":
            w, h, _, colour = struct.unpack(">IIBB", chunk[:10])
        elif kind == b"IDAT":
            idat += chunk
    raw, bpp = zlib.decompress(idat), 4 if colour == 6 else 3
    stride, rows, prev, k = w * bpp, [], bytearray(w * bpp), 0
    for _ in range(h):
        f, line = raw[k], bytearray(raw[k + 1:k + 1 + stride])
        k += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 4 else b"".join(bytes(line[j:j + 3]) + b"\xff" for j in range(0, stride, 3)))
        prev = line
    return w, h, rows


_OPAQUE = {}


def opaque_part(sprite):
    """The share of the picture's width and height that its opaque pixels span."""
    if sprite not in _OPAQUE:
        w, h, rows = read_png(os.path.join(ROOT, "assets", sprite))
        xs = [x for row in rows for x in range(w) if row[4 * x + 3] > 64]
        ys = [y for y, row in enumerate(rows) if any(row[4 * x + 3] > 64 for x in range(w))]
        _OPAQUE[sprite] = ((max(xs) - min(xs) + 1) / w, (max(ys) - min(ys) + 1) / h)
    return _OPAQUE[sprite]


def luminance(rgb):
    lin = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in rgb]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def hex_colour(text):
    text = text.lstrip("#")
    values = [int(text[i:i + 2], 16) / 255 for i in range(0, len(text), 2)]
    return values + [1.0] * (4 - len(values))


def water_colour(scene):
    """The mean colour of the water picture under the level's tint."""
    w, h, rows = read_png(os.path.join(ROOT, "assets", "sprites", "water_tile.png"))
    mean = [sum(row[4 * x + ch] for row in rows for x in range(w)) / (255 * w * h) for ch in range(3)]
    for o in scene["objects"]:
        if o.get("name") == "water_tint":
            tint = hex_colour(sprite_of(o)["color"])
            mean = [m * (1 - tint[3]) + t * tint[3] for m, t in zip(mean, tint[:3])]
    return mean


def sprite_of(o):
    return next((c for c in o.get("components", []) if c.get("type") == "SpriteRenderer"), None)


def drawn_long_side(o):
    """Reference pixels on the long side of the object's picture as the screen shows it."""
    look = sprite_of(o)
    scale = o.get("scale", [1, 1, 1])
    share = opaque_part(look["sprite"])
    w = abs(look["size"][0] * scale[0]) * share[0]
    h = abs(look["size"][1] * scale[1]) * share[1]
    turn = math.radians(o.get("rotation", [0, 0, 0])[2])
    across = abs(w * math.cos(turn)) + abs(h * math.sin(turn))
    up = abs(w * math.sin(turn)) + abs(h * math.cos(turn))
    return max(across, up) * PIXELS_PER_UNIT


def block_faults(o, water):
    frames = [c for c in o.get("children", []) if sprite_of(c) and not sprite_of(c)["sprite"]]
    if not frames:
        return "no frame"
    look = sprite_of(frames[0])
    box = next(c for c in o["components"] if c.get("type") == "BoxCollider")
    border = (look["size"][0] - box["size"][0]) / 2 * PIXELS_PER_UNIT
    ratio = contrast(hex_colour(look["color"])[:3], water)
    if border < FRAME_PIXELS or ratio < CONTRAST:
        return "frame %.1f px, contrast %.1f:1" % (border, ratio)
    return None


def level_faults(path):
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    water = water_colour(scene)
    faults, seen = [], set()
    for o in scene["objects"]:
        tag = str(o.get("tag", ""))
        if tag in SIZED and sprite_of(o):
            side = drawn_long_side(o)
            if side < LONG_SIDE and (tag, round(side)) not in seen:
                seen.add((tag, round(side)))
                faults.append("%s %s: %.0f px on its long side" % (SIZED[tag], o["name"], side))
        elif tag in BLOCKS:
            fault = block_faults(o, water)
            if fault and (tag, fault) not in seen:
                seen.add((tag, fault))
                faults.append("block %s: %s" % (o["name"], fault))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scenes", default=os.path.join(ROOT, "scenes"))
    args = parser.parse_args()
    failed = False
    for n in range(1, CONTRACT["levels"] + 1):
        faults = level_faults(os.path.join(args.scenes, "level_%d.json" % n))
        for fault in faults:
            print("level %d: %s" % (n, fault))
        failed = failed or bool(faults)
    counted = sum(1 for n in range(1, CONTRACT["levels"] + 1))
    print("threat sizes: %d levels, %s" % (counted, "FAILED" if failed else "all readable"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
