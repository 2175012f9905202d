"""The background tracks: 16 bars at 128 beats a minute (exactly 30 s), A minor,
chords Am F C G; each place of the river (places.py) plays the same tune in its own key and
tempo. Bass and drums throughout, an arpeggio, a lead from bar 5 and a
soft pad in the second half. Every note that rings past the end is folded back to
the beginning, and the echo runs round the loop too, so the file repeats seamlessly."""

import math

import synth
from synth import RATE

PEAK_DB = -6.0
BPM = 128
BARS = 16
STEP = 60.0 / BPM / 4          # one sixteenth note, in seconds
LENGTH = synth.count(BARS * 16 * STEP)

CHORDS = [(57, 60, 64), (53, 57, 60), (55, 60, 64), (55, 59, 62)]  # Am, F, C/G, G
ROOTS = [45, 41, 48, 43]                                            # A2, F2, C3, G2

# The lead: (bar, sixteenth, length in sixteenths, MIDI note), for bars 1 to 8 of the tune.
TUNE_A = [
    (0, 0, 4, 76), (0, 4, 2, 74), (0, 6, 2, 72), (0, 8, 4, 74), (0, 12, 4, 76),
    (1, 0, 6, 77), (1, 6, 2, 76), (1, 8, 4, 72), (1, 12, 4, 69),
    (2, 0, 4, 67), (2, 4, 4, 72), (2, 8, 4, 76), (2, 12, 4, 79),
    (3, 0, 6, 77), (3, 6, 2, 76), (3, 8, 8, 74),
    (4, 0, 4, 76), (4, 4, 4, 81), (4, 8, 2, 79), (4, 10, 2, 76), (4, 12, 4, 74),
    (5, 0, 4, 72), (5, 4, 2, 74), (5, 6, 2, 76), (5, 8, 4, 77), (5, 12, 4, 81),
    (6, 0, 6, 79), (6, 6, 2, 76), (6, 8, 4, 72), (6, 12, 4, 76),
    (7, 0, 8, 74), (7, 8, 4, 71), (7, 12, 4, 74),
]
# The climb of the last four bars.
TUNE_B = [
    (0, 0, 2, 81), (0, 2, 2, 76), (0, 4, 2, 81), (0, 6, 4, 84), (0, 10, 2, 83), (0, 12, 4, 81),
    (1, 0, 4, 81), (1, 4, 4, 77), (1, 8, 2, 81), (1, 10, 4, 84), (1, 14, 2, 81),
    (2, 0, 4, 79), (2, 4, 2, 76), (2, 6, 2, 79), (2, 8, 4, 84), (2, 12, 4, 88),
    (3, 0, 4, 86), (3, 4, 4, 83), (3, 8, 6, 79),
]

_cache = {}


TRANSPOSE = 0                  # semitones the pitched parts are moved, set per place


def _hz(midi):
    return 440.0 * 2 ** ((midi + TRANSPOSE - 69) / 12.0)


def _set_place(transpose, bpm, bars):
    """Key, tempo and length of the track to render; the cached notes belong to the old ones."""
    global TRANSPOSE, BPM, STEP, LENGTH, BARS
    TRANSPOSE, BPM, BARS = transpose, bpm, bars
    STEP = 60.0 / BPM / 4
    LENGTH = synth.count(BARS * 16 * STEP)
    _cache.clear()


def _at(bar, sixteenth):
    return synth.count((bar * 16 + sixteenth) * STEP)


def _cached(kind, *key):
    """Notes repeat a lot; each distinct one is rendered once."""
    if (kind, key) not in _cache:
        _cache[(kind, key)] = INSTRUMENTS[kind](*key)
    return _cache[(kind, key)]


# ----------------------------------------------------------------------------
# Instruments: each renders one note of a given length (in sixteenths)

def bass(midi, steps):
    length = steps * STEP
    tone = synth.add((0.7, synth.osc("saw", _hz(midi), length)),
                     (0.5, synth.osc("square", _hz(midi - 12), length)))
    tone = synth.svf(tone, synth.sweep(2200, 380, length), 0.35)
    return synth.times(tone, synth.adsr(length, 0.003, 0.08, 0.65, 0.03))


def arp(midi, steps):
    length = steps * STEP + 0.15
    tone = synth.osc("square", _hz(midi), length, duty=0.25)
    return synth.times(synth.lowpass(tone, 6000), synth.decay(length, 0.09))


def lead(midi, steps):
    length = steps * STEP
    n = synth.count(length)
    wobble = [_hz(midi) * 2 ** (0.25 / 12 * math.sin(2 * math.pi * 5.5 * i / RATE) *
                                 min(1.0, max(0.0, (i / RATE - 0.12) * 4))) for i in range(n)]
    tone = synth.add((0.55, synth.osc("square", wobble, length)),
                     (0.6, synth.osc("triangle", wobble, length)))
    return synth.times(synth.lowpass(tone, 4500), synth.adsr(length, 0.01, 0.12, 0.7, 0.06))


def pad(chord, steps):
    length = steps * STEP
    voices = []
    for midi in chord:
        for detune in (-0.12, 0.12):
            voices.append((0.2, synth.osc("saw", _hz(midi) * 2 ** (detune / 12), length,
                                          phase=0.37 * (midi % 5))))
    tone = synth.lowpass(synth.lowpass(synth.add(*voices), 1100), 1600)
    return synth.times(tone, synth.adsr(length, 0.25, 0.3, 0.8, 0.35))


def kick():
    length = 0.32
    body = synth.osc("sine", synth.sweep(140, 42, 0.12) + [42.0] * synth.count(0.2), length)
    return synth.times(body, synth.decay(length, 0.11, 0.001))


def snare():
    length = 0.22
    rng = synth.rng_for("snare")
    rattle = synth.svf(synth.noise(length, rng), 3500, 0.2, "band")
    tone = synth.osc("triangle", synth.sweep(240, 170, length), length)
    return synth.add((1.4, synth.times(rattle, synth.decay(length, 0.07))),
                     (0.6, synth.times(tone, synth.decay(length, 0.04))))


def hat(open_hat):
    length = 0.25 if open_hat else 0.05
    sizzle = synth.highpass(synth.noise(length, synth.rng_for("hat")), 7000)
    return synth.times(sizzle, synth.decay(length, 0.09 if open_hat else 0.02))


INSTRUMENTS = {"bass": bass, "arp": arp, "lead": lead, "pad": pad, "kick": kick,
               "snare": snare, "hat": hat}


# ----------------------------------------------------------------------------
# The arrangement

def _bass_line(track):
    pattern = [0, 0, 12, 0, 0, 12, 7, 12]  # eighth notes: root, octave and fifth
    for bar in range(BARS):
        root = ROOTS[bar % 4]
        for k, step in enumerate(pattern):
            synth.mix_into(track, _cached("bass", root + step, 2), _at(bar, 2 * k), wrap=True)


def _arpeggio(track, first_bar):
    order = [0, 1, 2, 3, 4, 5, 4, 3]
    for bar in range(first_bar, BARS):
        chord = CHORDS[bar % 4]
        tones = [chord[0], chord[1], chord[2], chord[0] + 12, chord[1] + 12, chord[2] + 12]
        for s in range(16):
            midi = tones[order[s % 8]] + 12
            gain = 1.0 if s % 4 == 0 else 0.7
            synth.mix_into(track, _cached("arp", midi, 1), _at(bar, s), gain, wrap=True)


def _melody(track, tune, first_bar):
    for bar, s, steps, midi in tune:
        synth.mix_into(track, _cached("lead", midi, steps), _at(first_bar + bar, s), wrap=True)


def _drums(track):
    for bar in range(BARS):
        for beat in range(4):
            synth.mix_into(track, _cached("kick"), _at(bar, beat * 4), 1.0, wrap=True)
            if bar >= 2 and beat in (1, 3):
                synth.mix_into(track, _cached("snare"), _at(bar, beat * 4), 0.8, wrap=True)
        for s in range(16):  # hats: strong on the off-beats, light sixteenths between
            open_hat = s == 14 and bar % 2 == 1
            gain = 1.0 if s % 4 == 2 else 0.35 if s % 2 else 0.5
            synth.mix_into(track, _cached("hat", open_hat), _at(bar, s), gain, wrap=True)
        if bar % 4 == 3:  # a snare fill into the next phrase
            for s in (13, 14, 15):
                synth.mix_into(track, _cached("snare"), _at(bar, s), 0.5 + 0.1 * (s - 12),
                               wrap=True)


def music(transpose=0, bpm=128, bars=16):
    """The track: 16 bars (the lead from bar 5, its climb in the last four, the pad in the second
    half), or a shorter loop of 8 (the lead from the start, the pad in its second half)."""
    _set_place(transpose, bpm, bars)
    def track():
        return [0.0] * LENGTH
    bass_track, arp_track, lead_track, pad_track, drum_track = (track() for _ in range(5))
    _bass_line(bass_track)
    _arpeggio(arp_track, 0)
    if BARS >= 16:
        _melody(lead_track, TUNE_A, 4)
        _melody(lead_track, TUNE_B, 12)
    else:
        _melody(lead_track, TUNE_A, 0)
    for bar in range(BARS // 2, BARS):
        synth.mix_into(pad_track, _cached("pad", CHORDS[bar % 4], 16), _at(bar, 0), wrap=True)
    _drums(drum_track)
    echo_time = 3 * STEP
    arp_track = synth.echo(arp_track, echo_time, 0.35, 0.35)
    lead_track = synth.echo(lead_track, echo_time, 0.3, 0.25)
    mix = [0.0] * LENGTH
    for gain, part in ((0.45, bass_track), (0.20, arp_track), (0.34, lead_track),
                       (0.22, pad_track), (0.75, drum_track)):
        for i, v in enumerate(part):
            mix[i] += gain * v
    # Gentle saturation rounds off the few loudest drum hits by about 2 dB.
    drive = 1.6 / max(abs(v) for v in mix)
    return [math.tanh(drive * v) for v in mix]
