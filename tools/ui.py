"""Interface pictures sized for a 720 x 1280 screen: button, sticks, panel, fuel gauge,
title, level banner, and the application icon."""

import math

import craft
import glyphs
import raster
import scenery
import style
from style import OUTLINE, UI_LINE


def button_base():
    """A neutral rounded button with a lip at the bottom; tint it for colour."""
    c = raster.Canvas(160, 160)
    lip = raster.rounded_rect(8, 10, 144, 142, 34)
    c.shape(lip, (0.62, 0.63, 0.66), OUTLINE, UI_LINE)
    face = raster.rounded_rect(8, 8, 144, 132, 34)
    c.fill(face, raster.linear((0, 8), (0, 140), [(1, 1, 1), (0.84, 0.85, 0.88)]))
    c.stroke(face, 2.5, (0.45, 0.46, 0.50, 0.6), closed=True)
    c.fill(raster.rounded_rect(22, 16, 116, 44, 20), (1, 1, 1, 0.55))
    return c


def _chevron(c, cx, cy, angle, colour):
    arrow = raster.transformed([(-12, 6), (0, -6), (12, 6)], cx, cy, angle=angle)
    c.stroke(arrow, 6, colour)


def stick_base(faint=False):
    c = raster.Canvas(256, 256)
    ring = raster.ellipse(128, 128, 118, 118, 120)
    c.fill(ring, raster.radial((128, 128), 118, [(0.0, (0.05, 0.07, 0.14, 0.25)),
                                                  (1.0, (0.05, 0.07, 0.14, 0.55))]))
    c.stroke(ring, 6, (1, 1, 1, 0.75), closed=True)
    c.stroke(ring, 2, (*OUTLINE, 0.8), closed=True)
    c.stroke(raster.ellipse(128, 128, 70, 70, 80), 3, (1, 1, 1, 0.25), closed=True)
    for angle in (0, 90, 180, 270):
        cx = 128 + 92 * math.sin(math.radians(angle))
        cy = 128 - 92 * math.cos(math.radians(angle))
        _chevron(c, cx, cy, angle, (1, 1, 1, 0.8))
    if faint:
        faded = raster.Canvas(256, 256)
        faded.draw(c, opacity=0.5)
        return faded
    return c


def stick_knob(faint=False):
    c = raster.Canvas(128, 128)
    knob = raster.ellipse(64, 64, 54, 54, 72)
    c.shape(knob, raster.radial((50, 46), 70, [(1, 1, 1), (0.62, 0.64, 0.70)]), OUTLINE, UI_LINE)
    for r in (34, 22):
        c.stroke(raster.ellipse(64, 64, r, r, 48), 3, (0.40, 0.42, 0.48, 0.6), closed=True)
    c.fill(raster.ellipse(48, 42, 16, 10, 24), (1, 1, 1, 0.7))
    if faint:
        faded = raster.Canvas(128, 128)
        faded.draw(c, opacity=0.45)
        return faded
    return c


def panel():
    """A dialog panel: dark, slightly see-through, with a light rim."""
    c = raster.Canvas(560, 720)
    outer = raster.rounded_rect(4, 4, 552, 712, 40)
    c.fill(outer, raster.linear((0, 4), (0, 716), [(0.12, 0.17, 0.30, 0.9),
                                                     (0.05, 0.07, 0.14, 0.9)]))
    c.stroke(outer, 7, (*OUTLINE, 1.0), closed=True)
    c.stroke(raster.rounded_rect(8, 8, 544, 704, 36), 4, (0.50, 0.68, 0.98, 0.95), closed=True)
    c.stroke(raster.rounded_rect(22, 22, 516, 676, 26), 2, (1, 1, 1, 0.12), closed=True)
    c.fill(raster.rounded_rect(24, 24, 512, 90, 24), (1, 1, 1, 0.06))
    return c


GAUGE_TRACK = (30, 18, 360, 36)  # where fuel_bar.png goes inside gauge.png (x, y, w, h)


def gauge():
    """The fuel gauge: a track for the bar, ticks, and E, 1/2, F under it (empty at left)."""
    c = raster.Canvas(420, 120)
    frame = raster.rounded_rect(4, 4, 412, 112, 22)
    c.shape(frame, raster.linear((0, 4), (0, 116), [(0.20, 0.23, 0.32, 0.95),
                                                      (0.08, 0.09, 0.14, 0.95)]), OUTLINE, UI_LINE)
    x, y, w, h = GAUGE_TRACK
    track = raster.rounded_rect(x - 2, y - 2, w + 4, h + 4, 10)
    c.shape(track, (0.03, 0.03, 0.05), (0.55, 0.60, 0.70), 3)
    c.fill(raster.rounded_rect(x, y, w, h, 8), raster.linear((x, 0), (x + w, 0), [
        (0.0, (0.9, 0.15, 0.1, 0.35)), (0.5, (1.0, 0.85, 0.2, 0.25)), (1.0, (0.3, 0.9, 0.3, 0.3))]))
    for k in range(9):
        tx = x + w * k / 8
        major = k % 4 == 0
        c.stroke([(tx, 60), (tx, 72 if major else 66)], 4 if major else 2.5, (0.9, 0.92, 0.96))
    for text, tx, colour in (("E", x, (1.0, 0.35, 0.3)), ("½", x + w / 2, (1, 1, 1)),
                             ("F", x + w, (0.45, 0.95, 0.45))):
        glyphs.draw_text(c, text, tx, 93, 24, 4.5, colour, OUTLINE, 2)
    return c


def needle():
    """The gauge needle, pointing up; its pivot is the bottom centre (8, 64). Standing with
    its foot on the tick line of gauge.png (y = 72) it covers the track and the ticks."""
    c = raster.Canvas(16, 64)
    shape = [(8, 2), (10.5, 8), (13.5, 62), (2.5, 62), (5.5, 8)]
    c.shape(shape, raster.linear((2, 0), (14, 0), [(1.0, 0.45, 0.4), (0.8, 0.1, 0.08)]),
            OUTLINE, 2.5)
    c.stroke([(7.4, 11), (6.4, 58)], 1.3, (1, 1, 1, 0.7))
    return c


def fuel_bar():
    """The bar that fills the gauge track from the left: red when low, green when full."""
    x, y, w, h = GAUGE_TRACK
    c = raster.Canvas(w, h)
    bar = raster.rounded_rect(1, 1, w - 2, h - 2, 8)
    colours = [(0.0, (0.92, 0.18, 0.12)), (0.35, (1.0, 0.75, 0.15)), (0.7, (0.55, 0.88, 0.22)),
               (1.0, (0.25, 0.80, 0.30))]
    c.shape(bar, raster.linear((0, 0), (w, 0), colours), OUTLINE, 2)
    c.fill(raster.rounded_rect(6, 4, w - 12, h * 0.35, 5), (1, 1, 1, 0.4))
    c.fill(raster.rect(2, h - 9, w - 4, 6), (0, 0, 0, 0.12))
    return c


def title():
    """The menu title, ZORVATEL, in gold letters with a blue rim over a river swoosh."""
    c = raster.Canvas(640, 200)
    swoosh_top = [(40 + t * 5.6, 160 - 18 * math.sin(math.pi * t / 100) - 6 * t / 100)
                  for t in range(101)]
    swoosh_bottom = [(x + 6, y + 6 + 16 * math.sin(math.pi * i / 100))
                     for i, (x, y) in enumerate(reversed(swoosh_top))]
    swoosh = swoosh_top + swoosh_bottom
    c.shape(swoosh, raster.linear((0, 140), (0, 180), [(0.45, 0.80, 1.0), (0.12, 0.40, 0.85)]),
            OUTLINE, UI_LINE)
    c.stroke(swoosh_top[8:92], 2.5, (1, 1, 1, 0.7))
    text, height, weight, spacing, slant = "ZORVATEL", 78, 15, 1.7, 0.15
    width = glyphs.text_width(text, height, spacing) + slant * height
    x, y = 320 - width / 2, 82 - height / 2
    def letters(extra, dx=0.0, dy=0.0):
        return glyphs.text_contours(text, x + dx, y + dy, height, weight + extra, spacing, slant)
    c.fill(letters(16, 5, 7), (0, 0, 0.05, 0.45))
    c.fill(letters(16), OUTLINE)
    c.fill(letters(9), (0.22, 0.55, 0.98))
    c.fill(letters(0), raster.linear((0, y - 6), (0, y + height + 6),
                                     [(0.0, (1.0, 0.97, 0.55)), (0.5, (1.0, 0.78, 0.18)),
                                      (1.0, (0.98, 0.45, 0.08))]))
    shine = raster.intersect(c.mask(letters(0)), c.mask(raster.rect(0, 0, 640, y + height * 0.38)))
    c.paint(shine, (1, 1, 1, 0.35))
    return c


def banner():
    """The level banner: a blue ribbon with gold trim; the game writes LEVEL N on it."""
    c = raster.Canvas(640, 160)
    dark = (0.10, 0.30, 0.65)
    for flip in (False, True):
        tail = [(10, 56), (110, 56), (110, 140), (10, 140), (40, 98)]
        fold = [(70, 120), (110, 140), (110, 120)]
        if flip:
            tail = [(640 - px, py) for px, py in tail]
            fold = [(640 - px, py) for px, py in fold]
        style.part(c, tail, dark, UI_LINE, 1.2, 0.8)
        c.shape(fold, raster.shade(dark, 0.6), OUTLINE, 3)
    band = raster.rounded_rect(70, 20, 500, 100, 18)
    c.shape(band, raster.linear((0, 20), (0, 120), [(0.35, 0.65, 1.0), (0.12, 0.38, 0.85)]),
            OUTLINE, UI_LINE)
    c.stroke(raster.rounded_rect(82, 31, 476, 78, 12), 4, style.GOLD, closed=True)
    c.fill(raster.rounded_rect(90, 36, 460, 30, 10), (1, 1, 1, 0.18))
    for sx in (104, 536):
        star = [(sx + (11 if i % 2 == 0 else 4.5) * math.sin(math.pi * i / 5),
                 70 - (11 if i % 2 == 0 else 4.5) * math.cos(math.pi * i / 5)) for i in range(10)]
        c.shape(star, style.GOLD, OUTLINE, 2.5)
    return c


def ad_placeholder():
    """Stands in for a banner advert where none is shown (320 x 50 at twice the size)."""
    c = raster.Canvas(640, 100)
    box = raster.rounded_rect(3, 3, 634, 94, 12)
    c.shape(box, (0.82, 0.83, 0.86), (0.35, 0.36, 0.40), 4)
    for x in range(16, 624, 24):
        c.stroke([(x, 12), (x + 12, 12)], 2, (0.55, 0.56, 0.60))
        c.stroke([(x, 88), (x + 12, 88)], 2, (0.55, 0.56, 0.60))
    glyphs.draw_text(c, "AD", 320, 50, 40, 7, (0.45, 0.46, 0.50))
    return c


def app_icon(size=256, maskable=False):
    """The application icon: the jet climbing a river between green banks, drawn at `size`
    pixels. The maskable one (for phones that cut icons to their own shape) covers the whole
    square and keeps the jet inside the middle circle that every such shape leaves."""
    k = size / 256.0
    c = raster.Canvas(size, size)
    frame = raster.rect(0, 0, size, size) if maskable else \
        raster.rounded_rect(4 * k, 4 * k, 248 * k, 248 * k, 52 * k)
    tile = int(round(128 * k))
    land = scenery.land_tile()
    water = scenery.water_tile()
    if tile != land.width:
        land, water = land.scaled_to(tile, tile), water.scaled_to(tile, tile)
    ground = raster.Canvas(size, size)
    wet = raster.Canvas(size, size)
    for ty in range(0, size, tile):
        for tx in range(0, size, tile):
            ground.draw(land, tx, ty)
            wet.draw(water, tx, ty)
    river = ([((80 + 14 * math.sin(y / 40.0)) * k, y * k) for y in range(-4, 262, 6)] +
             [((176 + 14 * math.sin(y / 40.0 + 0.8)) * k, y * k) for y in range(262, -4, -6)])
    river_mask = ground.mask(river)
    for p in range(size * size):
        cov = river_mask.at(p % size, p // size)
        if cov > 0:
            for ch in range(4):
                ground.pixels[p * 4 + ch] = (wet.pixels[p * 4 + ch] * cov +
                                             ground.pixels[p * 4 + ch] * (1 - cov))
    ground.stroke(river[:len(river) // 2], 4 * k, (0.93, 0.84, 0.58))
    ground.stroke(river[len(river) // 2:], 4 * k, (0.93, 0.84, 0.58))
    frame_mask = c.mask(frame)
    for p in range(size * size):
        cov = frame_mask.at(p % size, p // size)
        for ch in range(4):
            c.pixels[p * 4 + ch] = ground.pixels[p * 4 + ch] * cov
    # The jet's box (x, y, side) on the 256 grid; the maskable icon's is four fifths of it
    # about the same middle.
    jx, jy, js = (60.0, 55.0, 136.0) if maskable else (43.0, 38.0, 170.0)
    shadow = raster.Canvas(size, size)
    craft.draw_jet(shadow, "standard", ((jx + 9 * js / 170) * k, (jy + 22 * js / 170) * k, js * k),
                   (0, 0, 0), line=0.1)
    c.draw(shadow, opacity=0.3, tint=(0, 0, 0.1))
    craft.draw_jet(c, "standard", (jx * k, jy * k, js * k), style.WHITE, line=5 * k * js / 170,
                   accent=style.RED)
    if not maskable:
        c.stroke(frame, 6 * k, OUTLINE, closed=True)
    return c


PICTURES = {
    "button_base.png": button_base,
    "stick_base.png": stick_base,
    "stick_knob.png": stick_knob,
    "touch_base.png": lambda: stick_base(faint=True),
    "touch_knob.png": lambda: stick_knob(faint=True),
    "panel.png": panel,
    "gauge.png": gauge,
    "needle.png": needle,
    "fuel_bar.png": fuel_bar,
    "title.png": title,
    "banner.png": banner,
    "ad_placeholder.png": ad_placeholder,
}
