"""The shared look: palette, outline widths and a few drawing habits.

Every picture is flat colour with a dark outline, lit from the top left: a shape's
fill runs from a lighter tone at its top-left to a darker one at its bottom-right.
"""

import math
import random

import raster

OUTLINE = (0.08, 0.09, 0.13)
LINE = 3.0          # outline width of world sprites (128 px per world unit)
UI_LINE = 5.0       # outline width of UI pictures

WHITE = (1.0, 1.0, 1.0)
LIGHT_GREY = (0.86, 0.88, 0.91)
MID_GREY = (0.62, 0.65, 0.70)
DARK_GREY = (0.30, 0.32, 0.37)
GLASS = (0.22, 0.45, 0.70)
RED = (0.90, 0.18, 0.16)
ORANGE = (1.0, 0.55, 0.10)
YELLOW = (1.0, 0.84, 0.16)
GREEN = (0.25, 0.72, 0.25)
BLUE = (0.20, 0.55, 0.95)
NAVY = (0.10, 0.14, 0.26)
GOLD = (1.0, 0.78, 0.20)


def bounds(contours):
    """The box (x0, y0, x1, y1) of a contour or contours; a box is returned as it is."""
    if len(contours) == 4 and all(isinstance(v, (int, float)) for v in contours):
        return tuple(contours)
    if isinstance(contours[0][0], (int, float)):
        contours = [contours]
    xs = [x for c in contours for x, _ in c]
    ys = [y for c in contours for _, y in c]
    return min(xs), min(ys), max(xs), max(ys)


def lit(colour, contour, light=1.25, dark=0.78):
    """A gradient paint for the shape: lighter at its top-left, darker at its bottom-right."""
    x0, y0, x1, y1 = bounds(contour)
    return raster.linear((x0, y0), (x1, y1), [(0.0, raster.shade(colour, light)),
                                              (0.55, colour),
                                              (1.0, raster.shade(colour, dark))])


def part(canvas, contour, colour, width=LINE, light=1.25, dark=0.78, rule="nonzero"):
    """One outlined, lit piece of a picture."""
    return canvas.shape(contour, lit(colour, contour, light, dark), OUTLINE, width, rule)


def wobbly_circle(cx, cy, r, rng, amount=0.18, lobes=9, segments=48):
    """A rounded blob: a circle whose radius swells and shrinks a little around it."""
    phases = [rng.uniform(0, 2 * math.pi) for _ in range(3)]
    weights = [rng.uniform(0.4, 1.0) for _ in range(3)]
    points = []
    for i in range(segments):
        a = 2 * math.pi * i / segments
        wobble = sum(w * math.sin(a * (lobes // (k + 1) + 1) + p)
                     for k, (w, p) in enumerate(zip(weights, phases)))
        rr = r * (1.0 + amount * wobble / 2.0)
        points.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return points


def seeded(name):
    """A random source that depends only on the picture's name, so every run agrees."""
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))
