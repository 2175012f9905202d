"""Bullets, explosions, the wreck and the shield bubbles."""

import math

import raster
import style

FIRE_LINE = (0.36, 0.09, 0.04)
SMOKE = (0.32, 0.31, 0.33)
CHAR = (0.35, 0.22, 0.12)


def bullet():
    """A bright tracer pointing up; nearly white so that a tint colours it."""
    c = raster.Canvas(32, 64)
    c.paint(raster.blurred(c.mask(raster.ellipse(16, 30, 7, 22, 32)), 3, 32, 64),
            (1.0, 0.95, 0.65, 0.7))
    body = raster.ellipse(16, 18, 6, 12, 24, math.pi, 2 * math.pi) + [(22, 44), (16, 50), (10, 44)]
    c.shape(body, raster.linear((0, 6), (0, 50), [(0.0, (1, 1, 1)), (1.0, (1.0, 0.85, 0.45))]),
            (0.55, 0.32, 0.08), 2.0)
    c.fill(raster.ellipse(14.5, 20, 2, 8, 12), (1, 1, 1, 0.9))
    return c


def short_bullet():
    c = raster.Canvas(32, 32)
    c.paint(raster.blurred(c.mask(raster.ellipse(16, 16, 10, 10, 24)), 2, 32, 32),
            (1.0, 0.7, 0.3, 0.7))
    ball = raster.ellipse(16, 16, 7, 7, 24)
    c.shape(ball, raster.radial((14, 14), 9, [(1, 1, 0.9), (1.0, 0.55, 0.15)]), FIRE_LINE, 2.0)
    c.fill(raster.ellipse(14, 13.5, 2.5, 2, 10), (1, 1, 1, 0.9))
    return c


def _cluster(cx, cy, radius, count, rng, spread=0.55, size=(0.35, 0.55)):
    """Blobs around a centre whose union makes a puffy cloud."""
    blobs = [style.wobbly_circle(cx, cy, radius * 0.6, rng, 0.12)]
    for i in range(count):
        a = 2 * math.pi * i / count + rng.uniform(-0.3, 0.3)
        d = radius * rng.uniform(spread * 0.7, spread)
        r = radius * rng.uniform(*size)
        blobs.append(style.wobbly_circle(cx + d * math.cos(a), cy + d * math.sin(a), r, rng, 0.15))
    return blobs


def _burst(canvas, cx, cy, radius, rng, points=10):
    """A spiky star of heat behind the fireball."""
    star = []
    for i in range(points * 2):
        a = math.pi * i / points + rng.uniform(-0.08, 0.08)
        r = radius * (1.0 if i % 2 == 0 else 0.55) * rng.uniform(0.85, 1.1)
        star.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    canvas.shape(star, (1.0, 0.85, 0.25), FIRE_LINE, 2.5)


def _fireball(canvas, cx, cy, radius, rng, heat):
    """Layers of fire: red-orange outside, yellow, then a white core (heat 0..1)."""
    canvas.shape(_cluster(cx, cy, radius, 8, rng), style.lit((0.95, 0.35, 0.10),
                 (cx - radius, cy - radius, cx + radius, cy + radius)), FIRE_LINE, 3.0)
    canvas.fill(_cluster(cx - radius * 0.06, cy - radius * 0.06, radius * 0.7, 7, rng),
                (1.0, 0.62, 0.12))
    canvas.fill(_cluster(cx - radius * 0.1, cy - radius * 0.1, radius * 0.45 * (0.5 + heat), 6,
                         rng), (1.0, 0.9, 0.35))
    if heat > 0.3:
        canvas.fill(style.wobbly_circle(cx - radius * 0.12, cy - radius * 0.12,
                                        radius * 0.22 * heat, rng), (1.0, 1.0, 0.9))


def _smoke_ring(canvas, cx, cy, radius, rng, count, opacity):
    for i in range(count):
        a = 2 * math.pi * i / count + rng.uniform(-0.25, 0.25)
        d = radius * rng.uniform(0.75, 1.0)
        puff = style.wobbly_circle(cx + d * math.cos(a), cy + d * math.sin(a),
                                   radius * rng.uniform(0.22, 0.32), rng, 0.2)
        canvas.shape(puff, style.lit(SMOKE, puff, 1.4, 0.8), (0.12, 0.12, 0.14, opacity), 2.5)


def _debris(canvas, cx, cy, radius, rng, count, colours):
    for _ in range(count):
        a, d = rng.uniform(0, 2 * math.pi), radius * rng.uniform(0.8, 1.15)
        x, y = cx + d * math.cos(a), cy + d * math.sin(a)
        s = rng.uniform(2.5, 5.0)
        corners = [(-s, -s * 0.6), (s, -s * 0.4), (s * 0.6, s), (-s * 0.7, s * 0.5)]
        chunk = raster.transformed(corners, x, y, angle=rng.uniform(0, 360))
        canvas.shape(chunk, rng.choice(colours), style.OUTLINE, 1.5)


def explosion_frame(number):
    """Frame 1 to 4 of an explosion: flash, fireball, fire and smoke, fading smoke."""
    c = raster.Canvas(128, 128)
    rng = style.seeded(f"explosion{number}")
    if number == 1:
        _burst(c, 64, 64, 34, rng)
        _fireball(c, 64, 64, 20, rng, 1.0)
    elif number == 2:
        _burst(c, 64, 64, 54, rng, 12)
        _fireball(c, 64, 64, 36, rng, 0.9)
        _debris(c, 64, 64, 50, rng, 6, [style.DARK_GREY, (0.9, 0.5, 0.1)])
    elif number == 3:
        _smoke_ring(c, 64, 64, 38, rng, 9, 1.0)
        _fireball(c, 64, 64, 36, rng, 0.5)
        _debris(c, 64, 64, 56, rng, 7, [style.DARK_GREY, CHAR])
    else:
        layer = raster.Canvas(128, 128)
        _smoke_ring(layer, 64, 64, 30, rng, 10, 1.0)
        layer.fill(style.wobbly_circle(64, 64, 30, rng), style.lit(SMOKE, (30, 30, 98, 98), 1.3))
        for _ in range(5):
            x, y = rng.uniform(46, 82), rng.uniform(46, 82)
            layer.fill(raster.ellipse(x, y, 3, 3, 10), (1.0, 0.55, 0.15))
        c.draw(layer, opacity=0.7)
    return c


def explosion():
    """A single-picture explosion (the fireball of frame 2 with some smoke)."""
    c = raster.Canvas(128, 128)
    rng = style.seeded("explosion")
    _smoke_ring(c, 64, 64, 40, rng, 8, 1.0)
    _burst(c, 64, 64, 50, rng, 11)
    _fireball(c, 64, 64, 34, rng, 0.9)
    return c


def fuel_explosion():
    """The depot going up: a larger blast with red and white pieces of the tank."""
    c = raster.Canvas(160, 160)
    rng = style.seeded("fuel_explosion")
    _smoke_ring(c, 80, 80, 52, rng, 11, 1.0)
    _burst(c, 80, 80, 72, rng, 14)
    _fireball(c, 80, 80, 46, rng, 1.0)
    _debris(c, 80, 80, 64, rng, 10, [style.RED, style.WHITE, style.DARK_GREY])
    return c


def wreck():
    """A burnt wreck on the water: oil slick, charred pieces, embers and a wisp of smoke."""
    c = raster.Canvas(128, 128)
    rng = style.seeded("wreck")
    c.fill(style.wobbly_circle(64, 66, 50, rng, 0.25, 6), (0.05, 0.05, 0.08, 0.45))
    pieces = [[(30, 56), (70, 44), (86, 54), (64, 72), (34, 70)],
              [(72, 66), (98, 58), (104, 74), (84, 88), (70, 80)],
              [(40, 78), (58, 80), (56, 96), (38, 92)]]
    for piece in pieces:
        style.part(c, piece, (0.22, 0.20, 0.20), 2.5, 1.5, 0.7)
    for path in ([(40, 60), (66, 52)], [(78, 70), (96, 64)]):
        c.stroke(path, 2, (0.45, 0.30, 0.20, 0.9))
    for _ in range(9):
        x, y = rng.uniform(36, 96), rng.uniform(50, 90)
        c.fill(raster.ellipse(x, y, 2.2, 2.2, 10), (1.0, 0.55, 0.12))
        c.fill(raster.ellipse(x - 0.5, y - 0.5, 1, 1, 8), (1.0, 0.95, 0.5))
    flame = style.wobbly_circle(62, 58, 9, rng, 0.3)
    c.shape(flame, (1.0, 0.6, 0.12), FIRE_LINE, 2)
    c.fill(style.wobbly_circle(61, 58, 4.5, rng), (1.0, 0.92, 0.4))
    smoke = raster.Canvas(128, 128)
    for i, (x, y, r) in enumerate([(58, 40, 10), (50, 26, 12), (44, 12, 10)]):
        puff = style.wobbly_circle(x, y, r, rng, 0.2)
        smoke.shape(puff, style.lit(SMOKE, puff, 1.4), (0.12, 0.12, 0.14), 2)
    c.draw(smoke, opacity=0.6)
    return c


def shield(colour):
    """A translucent bubble around the aircraft, lit from the top left."""
    def draw():
        c = raster.Canvas(192, 192)
        bubble = raster.ellipse(96, 96, 88, 88, 96)
        c.fill(bubble, raster.radial((96, 96), 88, [(0.0, (*colour, 0.06)), (0.7, (*colour, 0.16)),
                                                    (1.0, (*colour, 0.55))]))
        c.stroke(bubble, 4.0, (*raster.shade(colour, 1.45)[:3], 0.9), closed=True)
        c.stroke(bubble, 1.5, (*raster.shade(colour, 0.55)[:3], 0.9), closed=True)
        arc = raster.ellipse(96, 96, 72, 72, 40, math.radians(195), math.radians(255))
        c.stroke(arc, 7.0, (1, 1, 1, 0.55))
        c.fill(raster.ellipse(58, 128, 5, 5, 12), (1, 1, 1, 0.45))
        arc2 = raster.ellipse(96, 96, 78, 78, 30, math.radians(20), math.radians(60))
        c.stroke(arc2, 3.0, (1, 1, 1, 0.3))
        return c
    return draw


PICTURES = {
    "bullet.png": bullet,
    "short_bullet.png": short_bullet,
    **{f"explosion_{n}.png": (lambda n=n: explosion_frame(n)) for n in range(1, 5)},
    "explosion.png": explosion,
    "fuel_explosion.png": fuel_explosion,
    "wreck.png": wreck,
    "shield_red.png": shield((1.0, 0.25, 0.20)),
    "shield_yellow.png": shield((1.0, 0.85, 0.15)),
    "shield_blue.png": shield((0.25, 0.62, 1.0)),
}
