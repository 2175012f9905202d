#!/usr/bin/env python3
"""Wraps a PNG picture (up to 256 pixels a side) in a Windows icon file: one image, stored as
PNG, which Windows reads since Vista. Usage: png_to_ico.py ICON.png OUT.ico"""
import struct
import sys


def main():
    source, target = sys.argv[1], sys.argv[2]
    png = open(source, "rb").read()
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"png_to_ico: {source} is not a PNG file")
    width, height = struct.unpack(">II", png[16:24])
    if width > 256 or height > 256:
        sys.exit(f"png_to_ico: {source} is {width}x{height}; an icon holds 256x256 at most")
    header = struct.pack("<HHH", 0, 1, 1)
    # 0 in the size bytes means 256.
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
    open(target, "wb").write(header + entry + png)


if __name__ == "__main__":
    main()
