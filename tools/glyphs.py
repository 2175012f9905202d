"""A small stroke font: each glyph is a few polylines on a 4 x 6 grid (y down).

Drawn with a round pen, the letters look like clean rounded vector type at any
size. Only what the game's labels need is here: A-Z, 0-9 and a few signs.
"""

import raster

GLYPH_W, GLYPH_H = 4.0, 6.0

_O = [(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]
_P = [(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]
_S = [(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6),
      (0, 5)]

GLYPHS = {
    "A": [[(0, 6), (0, 1.5), (1.5, 0), (2.5, 0), (4, 1.5), (4, 6)], [(0, 3.6), (4, 3.6)]],
    "B": [[(0, 3), (3, 3), (4, 4), (4, 5), (3, 6), (0, 6), (0, 0), (2.8, 0), (3.8, 1),
           (3.8, 2), (2.8, 3)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "D": [[(0, 0), (0, 6), (2.5, 6), (4, 4.5), (4, 1.5), (2.5, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.5),
           (2.2, 3.5)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(2, 0), (2, 6)], [(1, 0), (3, 0)], [(1, 6), (3, 6)]],
    "J": [[(4, 0), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3.6)], [(1.4, 2.6), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [_O],
    "P": [_P],
    "Q": [_O, [(2.6, 4.6), (4, 6)]],
    "R": [_P, [(2, 3), (4, 6)]],
    "S": [_S],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 2.5), (3, 6), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    "0": [_O, [(3.2, 1.4), (0.8, 4.6)]],
    "1": [[(0.8, 1.2), (2, 0), (2, 6)], [(0.8, 6), (3.2, 6)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (0, 6), (4, 6)]],
    "3": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6),
           (0, 5)], [(1.6, 3), (3, 3)]],
    "4": [[(3, 6), (3, 0), (0, 4), (4, 4)]],
    "5": [[(4, 0), (0, 0), (0, 3), (3, 3), (4, 4), (4, 5), (3, 6), (0, 6)]],
    "6": [[(3.6, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)]],
    "7": [[(0, 0), (4, 0), (1.5, 6)]],
    "8": [[(1, 3), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1, 3), (0, 4),
           (0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (3, 3)]],
    "9": [[(0.4, 6), (3, 6), (4, 5), (4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (4, 3)]],
    "$": [_S, [(2, -0.9), (2, 6.9)]],
    "/": [[(0.3, 6), (3.7, 0)]],
    "-": [[(0.8, 3), (3.2, 3)]],
    "+": [[(0.6, 3), (3.4, 3)], [(2, 1.6), (2, 4.4)]],
    ".": [[(2, 6), (2, 6)]],
    "!": [[(2, 0), (2, 4.2)], [(2, 6), (2, 6)]],
    # One half, as a small 1 over a small 2 with a slash between.
    "½": [[(0, 0.8), (0.8, 0), (0.8, 2.6)], [(0.3, 6), (3.7, 0)],
          [(2.2, 3.9), (2.7, 3.4), (3.5, 3.4), (4, 3.9), (4, 4.4), (2.2, 6), (4, 6)]],
    "_": [[(0, 6.4), (4, 6.4)]],
    " ": [],
}


def text_paths(text, x, y, height, spacing=1.5, slant=0.0):
    """The polylines of a line of text whose top-left is (x, y), letters height px tall.

    slant shears the letters to the right (0.2 is a gentle italic)."""
    unit = height / GLYPH_H
    paths = []
    pen = x
    for char in text.upper():
        for line in GLYPHS.get(char, []):
            paths.append([(pen + (gx + slant * (GLYPH_H - gy)) * unit, y + gy * unit)
                          for gx, gy in line])
        pen += (GLYPH_W + spacing) * unit
    return paths


def text_width(text, height, spacing=1.5):
    unit = height / GLYPH_H
    return (len(text) * (GLYPH_W + spacing) - spacing) * unit


def text_contours(text, x, y, height, weight, spacing=1.5, slant=0.0):
    """Contours whose union is the text drawn with a pen weight px wide."""
    contours = []
    for path in text_paths(text, x, y, height, spacing, slant):
        contours.extend(raster.stroke_contours(path, weight))
    return contours


def draw_text(canvas, text, cx, cy, height, weight, colour, outline=None, outline_width=0.0,
              spacing=1.5, slant=0.0):
    """Text centred on (cx, cy), optionally with a dark outline around the strokes."""
    width = text_width(text, height, spacing) + slant * height
    x, y = cx - width / 2.0, cy - height / 2.0
    if outline is not None:
        canvas.fill(text_contours(text, x, y, height, weight + 2 * outline_width, spacing, slant),
                    outline)
    return canvas.fill(text_contours(text, x, y, height, weight, spacing, slant), colour)
