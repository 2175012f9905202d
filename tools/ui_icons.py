"""The 96 x 96 button icons. Plain symbols are white with a dark outline so that they
read on a button of any tint; icons that mean a thing (cash, life, yes, no, shields,
aircraft) carry its colour."""

import math

import craft
import glyphs
import raster
import style
from style import OUTLINE, UI_LINE

SIZE = 96
WHITE_PAINT = raster.linear((0, 10), (0, 86), [(1, 1, 1), (0.82, 0.84, 0.88)])


def _canvas():
    return raster.Canvas(SIZE, SIZE)


def _symbol(c, contour, paint=WHITE_PAINT, rule="nonzero"):
    return c.shape(contour, paint, OUTLINE, UI_LINE + 1, rule)


def _line(c, path, width, colour=(1, 1, 1), closed=False):
    """A thick stroke with a dark outline around it."""
    c.stroke(path, width + 2 * UI_LINE, OUTLINE, closed=closed)
    c.stroke(path, width, colour, closed=closed)


def arrow(angle):
    def draw():
        c = _canvas()
        shape = [(48, 8), (88, 48), (64, 48), (64, 86), (32, 86), (32, 48), (8, 48)]
        _symbol(c, raster.transformed(shape, angle=angle, cx=48, cy=48))
        return c
    return draw


def fire():
    c = _canvas()
    ring = [raster.ellipse(48, 48, 36, 36, 64), raster.ellipse(48, 48, 25, 25, 56)]
    _symbol(c, ring, rule="evenodd")
    for angle in (0, 90, 180, 270):
        tick = raster.transformed([(44, 2), (52, 2), (52, 22), (44, 22)], angle=angle, cx=48, cy=48)
        _symbol(c, tick)
    style.part(c, raster.ellipse(48, 48, 10, 10, 32), style.RED, UI_LINE - 1)
    return c


def pause():
    c = _canvas()
    for x in (22, 56):
        _symbol(c, raster.rounded_rect(x, 16, 18, 64, 5))
    return c


def settings():
    c = _canvas()
    gear = []
    teeth = 8
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / (teeth * 4)
        r = 40 if (i % 4) in (1, 2) else 30
        gear.append((48 + r * math.cos(a), 48 + r * math.sin(a)))
    _symbol(c, [gear, raster.ellipse(48, 48, 12, 12, 32)], rule="evenodd")
    return c


def play():
    c = _canvas()
    _symbol(c, [(28, 12), (84, 48), (28, 84)])
    return c


def resume():
    c = _canvas()
    _line(c, raster.ellipse(48, 48, 38, 38, 64), 7, closed=True)
    _symbol(c, [(38, 26), (70, 48), (38, 70)])
    return c


def restart():
    c = _canvas()
    arc = raster.ellipse(48, 50, 30, 30, 40, math.radians(-60), math.radians(220))
    _line(c, arc, 10)
    # The head sits on the arc's start and points back along it (anticlockwise).
    (ex, ey), (nx, ny) = arc[0], arc[1]
    length = math.hypot(ex - nx, ey - ny)
    tx, ty = (ex - nx) / length, (ey - ny) / length
    bx, by = ex - tx * 4, ey - ty * 4  # the middle of the head's base
    head = [(bx - ty * 15, by + tx * 15), (bx + ty * 15, by - tx * 15),
            (ex + tx * 16, ey + ty * 16)]
    _symbol(c, head)
    return c


def exit_():
    c = _canvas()
    _line(c, [(50, 24), (50, 12), (14, 12), (14, 84), (50, 84), (50, 72)], 8)
    _line(c, [(34, 48), (70, 48)], 9)
    _symbol(c, [(66, 30), (88, 48), (66, 66)])
    return c


def video():
    c = _canvas()
    screen = raster.rounded_rect(6, 16, 80, 58, 10)
    _symbol(c, screen)
    c.fill(raster.rounded_rect(14, 24, 64, 42, 6), style.NAVY)
    c.shape([(38, 32), (58, 45), (38, 58)], style.RED, OUTLINE, 3)
    coin(c, 74, 72, 18)
    return c


def coin(c, cx, cy, r):
    """A gold coin with a dollar sign, drawn onto c."""
    disc = raster.ellipse(cx, cy, r, r, max(24, int(r * 2)))
    style.part(c, disc, style.GOLD, max(3.0, r / 8), 1.35, 0.7)
    c.stroke(raster.ellipse(cx, cy, r * 0.75, r * 0.75, 40), max(1.5, r / 14),
             (0.75, 0.5, 0.05, 0.8), closed=True)
    glyphs.draw_text(c, "$", cx, cy, r * 0.95, max(2.0, r / 6), (0.72, 0.45, 0.02))
    c.fill(raster.ellipse(cx - r * 0.4, cy - r * 0.45, r * 0.22, r * 0.14, 16), (1, 1, 1, 0.7))


def cash():
    c = _canvas()
    coin(c, 48, 48, 40)
    return c


def life():
    c = _canvas()
    heart = []
    for i in range(72):
        t = 2 * math.pi * i / 72
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        heart.append((48 + x * 2.5, 46 - y * 2.5))
    style.part(c, heart, (0.95, 0.15, 0.22), UI_LINE, 1.3, 0.72)
    c.fill(raster.ellipse(32, 30, 8, 6, 20), (1, 1, 1, 0.65))
    return c


def bridge_icon():
    c = _canvas()
    water = raster.rounded_rect(4, 62, 88, 28, 8)
    c.shape(water, (0.2, 0.55, 0.95), OUTLINE, UI_LINE - 1)
    for x in (16, 46, 72):
        c.stroke([(x, 80), (x + 10, 80)], 3, (1, 1, 1, 0.7))
    # The deck walked round as one outline, dipping up through its two arches.
    outline = [(6, 30), (90, 30), (90, 70)]
    for cx in (69, 27):
        outline += raster.ellipse(cx, 70, 13, 24, 32, 0.0, -math.pi)
    outline += [(6, 70)]
    style.part(c, outline, style.LIGHT_GREY, UI_LINE, 1.2, 0.75)
    c.fill(raster.rect(8, 32, 80, 7), (0.45, 0.47, 0.52))
    for x in range(10, 90, 12):
        c.fill(raster.rect(x, 20, 4, 10), OUTLINE)
    c.stroke([(6, 20), (90, 20)], 4, OUTLINE)
    return c


def check():
    c = _canvas()
    _line(c, [(18, 50), (40, 72), (80, 26)], 14, style.GREEN)
    return c


def cross():
    c = _canvas()
    _line(c, [(22, 22), (74, 74)], 14, style.RED)
    _line(c, [(74, 22), (22, 74)], 14, style.RED)
    return c


def shield_icon(colour):
    def draw():
        c = _canvas()
        outline = [(48, 16), (66, 13), (84, 10)]
        side = [(84 - 4 * (t / 10) ** 2, 14 + 36 * t / 10) for t in range(11)]
        point = [(80 - 32 * math.sin(math.pi / 2 * t / 10), 50 + 40 * (t / 10) ** 1.3)
                 for t in range(1, 11)]
        half = outline + side + point
        shape = half + [(96 - x, y) for x, y in reversed(half[1:-1])]
        style.part(c, shape, colour, UI_LINE, 1.35, 0.7)
        inner = raster.transformed(shape, scale=0.72, cx=48, cy=44)
        c.stroke(inner, 3, (1, 1, 1, 0.6), closed=True)
        c.paint(raster.intersect(c.mask(shape), c.mask([(0, 0), (48, 0), (48, 96), (0, 96)])),
                (1, 1, 1, 0.22))
        return c
    return draw


def aircraft_icon(design, colour):
    def draw():
        c = _canvas()
        craft.draw_jet(c, design, (4, 4, 88), colour, line=3.5)
        return c
    return draw


PICTURES = {
    "icon_up.png": arrow(0),
    "icon_right.png": arrow(90),
    "icon_down.png": arrow(180),
    "icon_left.png": arrow(270),
    "icon_fire.png": fire,
    "icon_pause.png": pause,
    "icon_settings.png": settings,
    "icon_play.png": play,
    "icon_resume.png": resume,
    "icon_restart.png": restart,
    "icon_exit.png": exit_,
    "icon_video.png": video,
    "icon_cash.png": cash,
    "icon_life.png": life,
    "icon_bridge.png": bridge_icon,
    "icon_yes.png": check,
    "icon_no.png": cross,
    "icon_shield_red.png": shield_icon((1.0, 0.25, 0.20)),
    "icon_shield_yellow.png": shield_icon((1.0, 0.82, 0.12)),
    "icon_shield_blue.png": shield_icon((0.25, 0.60, 1.0)),
    "icon_aircraft_1.png": aircraft_icon("canard", (1.0, 0.25, 0.22)),
    "icon_aircraft_2.png": aircraft_icon("swept", (1.0, 0.85, 0.18)),
    "icon_aircraft_3.png": aircraft_icon("delta", (0.95, 0.30, 0.90)),
    "icon_aircraft_4.png": aircraft_icon("twin", (0.30, 0.85, 0.30)),
}
