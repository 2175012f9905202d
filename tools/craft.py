"""Aircraft and other craft seen from above: the player's jets, enemies, boat, helicopter.

A jet is described by the right half of its outline on a 0..1 box, nose at the
top; drawing mirrors it, adds a canopy, panel lines and nozzles, and can turn it.
"""

import math

import raster
import style
from style import OUTLINE

JETS = {
    # The player's aircraft: a clean delta-ish fighter.
    "standard": {
        "half": [(0.50, 0.02), (0.535, 0.10), (0.555, 0.22), (0.565, 0.40), (0.93, 0.66),
                 (0.93, 0.73), (0.575, 0.70), (0.575, 0.80), (0.76, 0.91), (0.76, 0.96),
                 (0.56, 0.95), (0.545, 0.99)],
        "canopy": (0.50, 0.25, 0.034, 0.085),
        "nozzles": [(0.50, 0.975, 0.042)],
        "panel": [[(0.60, 0.50), (0.86, 0.66)], [(0.60, 0.685), (0.88, 0.705)]],
    },
    # Bought type 1: heavy fighter with canards and twin engines.
    "canard": {
        "half": [(0.50, 0.02), (0.54, 0.10), (0.56, 0.20), (0.72, 0.30), (0.72, 0.34),
                 (0.58, 0.34), (0.59, 0.45), (0.95, 0.70), (0.95, 0.76), (0.60, 0.74),
                 (0.62, 0.84), (0.80, 0.95), (0.80, 0.99), (0.60, 0.97)],
        "canopy": (0.50, 0.20, 0.034, 0.075),
        "nozzles": [(0.555, 0.975, 0.036)],
        "panel": [[(0.63, 0.55), (0.88, 0.71)]],
    },
    # Bought type 2: swept wings with wing-tip missiles.
    "swept": {
        "half": [(0.50, 0.01), (0.53, 0.10), (0.55, 0.28), (0.57, 0.42), (0.86, 0.66),
                 (0.88, 0.64), (0.90, 0.64), (0.90, 0.78), (0.86, 0.78), (0.86, 0.74),
                 (0.58, 0.70), (0.58, 0.80), (0.72, 0.93), (0.72, 0.97), (0.545, 0.97)],
        "canopy": (0.50, 0.26, 0.030, 0.08),
        "nozzles": [(0.50, 0.965, 0.040)],
        "panel": [[(0.61, 0.52), (0.82, 0.67)]],
    },
    # Bought type 3: a tailless delta with a long nose.
    "delta": {
        "half": [(0.50, 0.00), (0.53, 0.12), (0.55, 0.30), (0.60, 0.42), (0.97, 0.86),
                 (0.97, 0.90), (0.64, 0.90), (0.60, 0.96), (0.55, 0.96), (0.54, 0.99)],
        "canopy": (0.50, 0.30, 0.034, 0.09),
        "nozzles": [(0.50, 0.975, 0.040)],
        "panel": [[(0.62, 0.52), (0.86, 0.80)], [(0.60, 0.70), (0.60, 0.88)]],
    },
    # Bought type 4: a broad twin-tail strike jet.
    "twin": {
        "half": [(0.50, 0.03), (0.54, 0.10), (0.57, 0.24), (0.62, 0.36), (0.96, 0.60),
                 (0.96, 0.70), (0.66, 0.70), (0.66, 0.76), (0.84, 0.86), (0.84, 0.96),
                 (0.66, 0.93), (0.64, 0.99), (0.52, 0.99)],
        "canopy": (0.50, 0.22, 0.040, 0.085),
        "nozzles": [(0.585, 0.975, 0.04)],
        "panel": [[(0.66, 0.45), (0.90, 0.62)], [(0.72, 0.78), (0.80, 0.90)]],
        "fins": [(0.70, 0.72, 0.74, 0.94)],
    },
    # The dark enemy jet: angular, stealthy.
    "stealth": {
        "half": [(0.50, 0.03), (0.56, 0.16), (0.60, 0.34), (0.95, 0.70), (0.95, 0.74),
                 (0.78, 0.80), (0.70, 0.76), (0.66, 0.88), (0.80, 0.98), (0.60, 0.97),
                 (0.55, 0.92), (0.50, 0.94)],
        "canopy": (0.50, 0.27, 0.036, 0.08),
        "nozzles": [(0.545, 0.93, 0.03)],
        "panel": [[(0.62, 0.42), (0.90, 0.70)]],
    },
}


def _mapper(box, angle):
    """Maps 0..1 design points into a box (x, y, size), turned by angle degrees."""
    bx, by, size = box
    cx, cy = bx + size / 2.0, by + size / 2.0
    def to_px(points):
        return raster.transformed([(bx + x * size, by + y * size) for x, y in points],
                                  angle=angle, cx=cx, cy=cy)
    return to_px


def draw_jet(canvas, design, box, colour, angle=0.0, line=style.LINE, accent=None,
             glass=style.GLASS):
    """A jet of the named design filling box = (x, y, size), nose up unless turned."""
    d = JETS[design]
    px = _mapper(box, angle)
    size = box[2]
    outline = px(raster.mirrored(d["half"], 0.5))
    for nx, ny, nr in d["nozzles"]:
        for sx in {nx, 1.0 - nx}:
            style.part(canvas, px(raster.ellipse(sx, ny, nr, nr * 0.8, 20)), style.DARK_GREY,
                       line)
    canvas.shape(outline, style.lit(colour, outline, 1.3, 0.72), OUTLINE, line)
    for fx0, fy0, fx1, fy1 in d.get("fins", []):
        for flip in (False, True):
            x0, x1 = (1 - fx0, 1 - fx1) if flip else (fx0, fx1)
            canvas.stroke(px([(x0, fy0), (x1, fy1)]), line * 1.6, raster.shade(colour, 0.7))
    # A light ridge down the fuselage and darker right half give the body some volume.
    spine = px(raster.ellipse(0.485, 0.55, 0.018, 0.38, 24))
    canvas.fill(spine, (1, 1, 1, 0.45))
    right = px([(0.5, 0.0), (1.0, 0.0), (1.0, 1.0), (0.5, 1.0)])
    canvas.paint(canvas.mask(right), (0.0, 0.0, 0.05, 0.10), mode="atop")
    for path in d["panel"]:
        for mirror in (False, True):
            pts = [(1 - x, y) if mirror else (x, y) for x, y in path]
            canvas.stroke(px(pts), max(1.0, line * 0.45), (*raster.shade(colour, 0.62)[:3], 0.8))
    if accent is not None:
        for mirror in (False, True):
            tip = d["half"][4]
            x = 1 - tip[0] if mirror else tip[0]
            canvas.fill(px(raster.ellipse(x + (0.03 if mirror else -0.03), tip[1] + 0.03,
                                          0.025, 0.025, 12)), accent)
    cx, cy, rx, ry = d["canopy"]
    glass_shape = px(raster.ellipse(cx, cy, rx, ry, 28))
    canvas.shape(glass_shape, style.lit(glass, glass_shape, 1.5, 0.6), OUTLINE, line * 0.8)
    canvas.fill(px(raster.ellipse(cx - rx * 0.35, cy - ry * 0.35, rx * 0.3, ry * 0.35, 14)),
                (1, 1, 1, 0.75))
    return outline


def aircraft():
    c = raster.Canvas(128, 128)
    draw_jet(c, "standard", (0, 0, 128), style.WHITE, glass=(0.55, 0.62, 0.72))
    return c


def aircraft_shadow():
    c = raster.Canvas(128, 128)
    shape = c.mask(_mapper((8, 8, 112), 0)(raster.mirrored(JETS["standard"]["half"], 0.5)))
    c.paint(raster.blurred(shape, 2, 128, 128), (0.0, 0.02, 0.08, 0.38))
    return c


def propeller():
    c = raster.Canvas(64, 64)
    for angle in (0, 180):
        blade = raster.transformed(
            [(32, 32), (35, 24), (37, 12), (35, 4), (32, 2), (29, 4), (27, 12), (29, 24)],
            angle=angle + 20, cx=32, cy=32)
        style.part(c, blade, style.MID_GREY, 2.5)
        tip = raster.transformed([(29.5, 4.5), (32, 2.6), (34.5, 4.5), (35.3, 8), (28.7, 8)],
                                 angle=angle + 20, cx=32, cy=32)
        c.fill(tip, style.YELLOW)
    style.part(c, raster.ellipse(32, 32, 7, 7, 24), style.RED, 2.5)
    c.fill(raster.ellipse(30, 30, 2.5, 2.5, 12), (1, 1, 1, 0.7))
    return c


def ship():
    """A patrol boat, bow to the right."""
    c = raster.Canvas(192, 96)
    hull = [(8, 30), (120, 24), (160, 30), (186, 48), (160, 66), (120, 72), (8, 66), (4, 48)]
    style.part(c, hull, (0.55, 0.60, 0.68))
    deck = [(16, 36), (118, 32), (152, 37), (170, 48), (152, 59), (118, 64), (16, 60)]
    c.fill(deck, style.lit((0.78, 0.72, 0.60), deck, 1.15, 0.85))
    c.stroke(deck + [deck[0]], 2.0, (0.30, 0.30, 0.33, 0.8))
    c.fill(raster.rect(10, 44, 170, 8), (0.85, 0.20, 0.18, 0.9))  # red stripe on deck
    cabin = raster.rounded_rect(44, 34, 54, 28, 6)
    style.part(c, cabin, style.WHITE)
    for wx in (50, 62, 74, 86):
        c.fill(raster.rounded_rect(wx, 36, 8, 5, 1.5), style.GLASS)
    style.part(c, raster.ellipse(70, 48, 7, 7, 20), style.MID_GREY, 2.5)   # radar mast
    c.stroke([(63, 48), (77, 48)], 3, OUTLINE)
    turret = raster.ellipse(134, 48, 11, 11, 28)
    style.part(c, [(134, 45), (172, 45), (172, 51), (134, 51)], style.DARK_GREY, 2.5)
    style.part(c, turret, style.MID_GREY, 3)
    c.fill(raster.ellipse(131, 45, 4, 4, 12), (1, 1, 1, 0.5))
    style.part(c, raster.rounded_rect(14, 38, 22, 20, 4), style.DARK_GREY, 2.5)  # engine hatch
    return c


def helicopter():
    """A helicopter body, nose to the right; the rotor mast is at the picture's centre."""
    c = raster.Canvas(160, 96)
    body_colour = (0.35, 0.58, 0.30)
    for y in (18, 78):  # landing skids
        style.part(c, raster.rounded_rect(50, y - 3, 80, 6, 3), style.DARK_GREY, 2.5)
        c.stroke([(68, y), (72, 48)], 4, style.DARK_GREY)
        c.stroke([(112, y), (108, 48)], 4, style.DARK_GREY)
    boom = [(6, 44), (60, 40), (60, 56), (6, 52)]
    style.part(c, boom, body_colour)
    fin = [(4, 30), (18, 32), (20, 64), (4, 66)]
    style.part(c, fin, raster.shade(body_colour, 0.8))
    c.fill([(6, 35), (16, 36), (16, 40), (6, 40)], style.YELLOW)
    c.fill([(6, 56), (16, 56), (16, 60), (6, 61)], style.YELLOW)
    body = raster.ellipse(92, 48, 46, 22, 48)
    style.part(c, body, body_colour)
    c.fill(raster.ellipse(90, 40, 34, 7, 28), (1, 1, 1, 0.25))
    glass = raster.ellipse(120, 48, 16, 15, 32, -math.pi / 2, math.pi / 2) + [(112, 60), (112, 36)]
    c.shape(glass, style.lit((0.45, 0.75, 0.90), glass, 1.4, 0.6), OUTLINE, 2.5)
    c.fill(raster.ellipse(124, 42, 5, 4, 12), (1, 1, 1, 0.7))
    c.fill(raster.rounded_rect(72, 44, 18, 8, 3), style.YELLOW)
    style.part(c, raster.ellipse(80, 48, 6, 6, 20), style.DARK_GREY, 2.5)  # mast
    return c


def rotor():
    """Four rotor blades about the picture's centre."""
    c = raster.Canvas(160, 160)
    for angle in (0, 90, 180, 270):
        blade = raster.transformed([(80, 75), (152, 73), (156, 76), (156, 84), (152, 87),
                                    (80, 85)], angle=angle + 10, cx=80, cy=80)
        style.part(c, blade, (0.35, 0.37, 0.42), 2.5, 1.4, 0.8)
        stripe = raster.transformed([(138, 74), (146, 74), (146, 86), (138, 86)],
                                    angle=angle + 10, cx=80, cy=80)
        c.fill(stripe, style.YELLOW)
    style.part(c, raster.ellipse(80, 80, 10, 10, 24), style.MID_GREY, 2.5)
    c.fill(raster.ellipse(77, 77, 3, 3, 12), (1, 1, 1, 0.7))
    return c


def plan():
    """An enemy propeller plane, nose down."""
    c = raster.Canvas(128, 128)
    body = (0.95, 0.45, 0.12)
    style.part(c, raster.rounded_rect(38, 8, 52, 16, 6), raster.shade(body, 0.85))
    wing = raster.rounded_rect(4, 60, 120, 26, 12)
    style.part(c, wing, body)
    for x in (18, 98):
        c.fill(raster.rect(x, 61, 12, 24), (1.0, 0.93, 0.75))
    fuselage = raster.ellipse(64, 62, 13, 56, 48)
    style.part(c, fuselage, body)
    c.fill(raster.ellipse(61, 58, 4, 44, 24), (1, 1, 1, 0.35))
    glass = raster.ellipse(64, 70, 8, 12, 24)
    c.shape(glass, style.lit(style.GLASS, glass, 1.5, 0.6), OUTLINE, 2.5)
    c.fill(raster.ellipse(61.5, 66, 2.5, 4, 10), (1, 1, 1, 0.7))
    # The propeller blurs into a disc in front of the nose.
    c.fill(raster.ellipse(64, 117, 26, 5, 32), (0.25, 0.25, 0.3, 0.35))
    style.part(c, raster.ellipse(64, 116, 6, 6, 20), style.YELLOW, 2.5)
    return c


def blackplane():
    """The dark enemy jet, nose down."""
    c = raster.Canvas(128, 128)
    draw_jet(c, "stealth", (0, 0, 128), (0.24, 0.25, 0.30), angle=180,
             accent=(0.95, 0.15, 0.15), glass=(0.85, 0.35, 0.20))
    return c
