"""The sound effects, each a short synthesised signal. SOUNDS maps a file name to its
maker, how it is levelled and whether it loops.

Every effect is levelled to one listening level, so that none drowns the others or the music
(which plays at about the same level with the default settings): the loudest 0.4 s of each sits
at LISTEN_DB. A peak never passes PEAK_CEILING_DB, so an explosion over the low-fuel alarm and
the music stays below -1 dBFS."""

import math

import synth
from synth import RATE


def shoot():
    """The shot: a bright falling zap with a click of noise at its start."""
    length = 0.18
    zap = synth.osc("square", synth.sweep(1500, 320, length), length, duty=0.35)
    zap = synth.lowpass(zap, 5000)
    tick = synth.highpass(synth.noise(0.02, synth.rng_for("shoot")), 2500)
    return synth.add((0.8, synth.times(zap, synth.decay(length, 0.06))),
                     (0.6, synth.times(tick, synth.decay(0.02, 0.006))))


def fire():
    """A heavier second shot: a thump with a burst of filtered noise."""
    length = 0.30
    thump = synth.osc("sine", synth.sweep(180, 55, length), length)
    burst = synth.svf(synth.noise(length, synth.rng_for("fire")), synth.sweep(3000, 300, length),
                      0.3)
    return synth.add((0.9, synth.times(thump, synth.decay(length, 0.08))),
                     (0.8, synth.times(burst, synth.decay(length, 0.06))))


def _rumble(length, tau, top, bottom, name):
    """Explosion noise: low-passed noise whose cutoff falls as it dies away."""
    rng = synth.rng_for(name)
    body = synth.svf(synth.noise(length, rng), synth.sweep(top, bottom, length), 0.2)
    crackle = [v if rng.random() < 0.04 else 0.0 for v in synth.noise(length, rng)]
    crackle = synth.times(synth.highpass(crackle, 1500), synth.decay(length, tau * 0.4))
    boom = synth.osc("sine", [f * (1 + 0.1 * math.sin(i / 900.0)) for i, f in
                              enumerate(synth.sweep(110, 45, length))], length)
    # Phone speakers hardly play the boom, so the noise carries most of the blast.
    return synth.add((1.6, synth.times(body, synth.decay(length, tau))),
                     (0.3, crackle),
                     (0.4, synth.times(boom, synth.decay(length, tau * 1.2, 0.01))))


def explosion():
    return _rumble(1.4, 0.35, 3200, 160, "explosion")


def explosion_enemy():
    """A shorter, brighter blast with a pitched pop on top."""
    length = 0.8
    pop = synth.osc("triangle", synth.sweep(420, 70, 0.25), 0.25)
    return synth.add((1.0, _rumble(length, 0.16, 5500, 400, "explosion_enemy")),
                     (0.6, synth.times(pop, synth.decay(0.25, 0.07))))


def die():
    """The aircraft's death: a power-down whine falling into a long explosion."""
    length = 1.6
    whine = synth.osc("saw", synth.sweep(1100, 70, 0.9), 0.9)
    whine = synth.times(synth.lowpass(whine, 2500), synth.adsr(0.9, 0.005, 0.2, 0.6, 0.3))
    return synth.add((0.6, whine), (1.0, _rumble(length, 0.45, 2500, 120, "die")))


def fuel():
    """Refuelling: a soft hum that seems to rise for ever (an endless Shepard glide).

    Each partial climbs one octave per loop and at the loop's end takes the place of
    the next one up, so the hand-over fixes every partial's starting phase from the one
    below; the lowest and highest are too faint to matter. The file loops without a seam,
    and the phases come out spread, so no pulse marks the loop point."""
    n = RATE  # one second
    period = n / RATE
    turns = 40.37                       # cycles of the lowest partial over one loop
    base = turns * math.log(2) / period  # 27.98 Hz
    partials = 7
    phases = [0.0]
    for k in range(partials - 1):
        phases.append((phases[k] + turns * 2 ** k) % 1.0)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        u = t / period
        v = 0.0
        for k in range(partials):
            octave = k + u  # position in octaves above the base, 0..partials
            weight = math.exp(-((octave - partials / 2.0) ** 2) / 2.2)
            cycles = turns * 2 ** k * (2 ** u - 1) + phases[k]
            v += weight * math.sin(2 * math.pi * cycles)
        tremolo = 0.85 + 0.15 * math.sin(2 * math.pi * 8 * t)
        out[i] = v * tremolo
    return synth.looped(synth.lowpass, out, 1800)


def fuel_low():
    """The low-fuel alarm: four sharp two-tone beeps a second, loopable."""
    n = RATE
    out = [0.0] * n
    beep = 0.11
    for step, freq in enumerate((1760, 1320, 1760, 1320)):
        tone = synth.osc("square", freq, beep, duty=0.5)
        tone = synth.times(synth.lowpass(tone, 7000), synth.adsr(beep, 0.003, 0.02, 0.85, 0.01))
        synth.mix_into(out, tone, int(step * n / 4))
    return out


def click():
    length = 0.05
    tone = synth.add((1.0, synth.osc("sine", 1900, length)), (0.5, synth.osc("sine", 950, length)))
    tick = synth.highpass(synth.noise(0.006, synth.rng_for("click")), 3000)
    tick = synth.times(tick, synth.decay(0.006, 0.002, 0.0005))
    return synth.add((0.8, synth.times(tone, synth.decay(length, 0.008, 0.0005))), (0.5, tick))


def buble():
    """A bubble pop: two quick upward chirps."""
    out = [0.0] * synth.count(0.25)
    for start, low, high, gain in ((0.0, 380, 1300, 1.0), (0.09, 620, 2000, 0.7)):
        chirp = synth.osc("sine", synth.sweep(low, high, 0.06), 0.06)
        synth.mix_into(out, synth.times(chirp, synth.decay(0.06, 0.02, 0.003)),
                       synth.count(start), gain)
    return out


LISTEN_DB = -21.0
PEAK_CEILING_DB = -9.0


def levelled(samples):
    return synth.at_listen_level(samples, LISTEN_DB, PEAK_CEILING_DB)


# name: (maker, levelling, loops). A looping sound is filtered as a loop.
SOUNDS = {
    "shoot.wav": (shoot, levelled, False),
    "fire.wav": (fire, levelled, False),
    "die.wav": (die, levelled, False),
    "explosion.wav": (explosion, levelled, False),
    "explosion_enemy.wav": (explosion_enemy, levelled, False),
    "fuel.wav": (fuel, levelled, True),
    "fuel_low.wav": (fuel_low, levelled, True),
    "click.wav": (click, levelled, False),
    "buble.wav": (buble, levelled, False),
}
