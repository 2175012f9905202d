"""A small synthesiser: oscillators, noise, envelopes and filters on lists of floats,
written as 22050 Hz mono 16-bit WAV."""

import math
import random
import struct
import wave

RATE = 22050


def count(seconds):
    return int(round(seconds * RATE))


# ----------------------------------------------------------------------------
# Oscillators. freq is a number or a list with one value per sample.

def _freqs(freq, n):
    return freq if isinstance(freq, list) else [freq] * n


def _polyblep(t, dt):
    """The band-limited step correction that keeps saw and square edges from aliasing."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(kind, freq, seconds, duty=0.5, phase=0.0):
    n = count(seconds)
    freqs = _freqs(freq, n)
    out = [0.0] * n
    t = phase
    for i in range(n):
        dt = freqs[i] / RATE
        if kind == "sine":
            out[i] = math.sin(2 * math.pi * t)
        elif kind == "triangle":
            out[i] = 4.0 * abs(t - 0.5) - 1.0
        elif kind == "saw":
            out[i] = 2.0 * t - 1.0 - _polyblep(t, dt)
        elif kind == "square":
            v = 1.0 if t < duty else -1.0
            out[i] = v + _polyblep(t, dt) - _polyblep((t - duty) % 1.0, dt)
        t += dt
        t -= math.floor(t)
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(count(seconds))]


def sweep(start, end, seconds, curve="exp"):
    """Per-sample values moving from start to end (exponentially by default)."""
    n = max(1, count(seconds))
    if curve == "exp":
        ratio = end / start
        return [start * ratio ** (i / (n - 1 or 1)) for i in range(n)]
    return [start + (end - start) * i / (n - 1 or 1) for i in range(n)]


# ----------------------------------------------------------------------------
# Envelopes

def adsr(seconds, attack=0.005, decay=0.05, sustain=0.7, release=0.05):
    """Attack, decay to the sustain level, hold, and release inside the given length."""
    n = count(seconds)
    a, d, r = max(1, count(attack)), max(1, count(decay)), max(1, count(release))
    out = [0.0] * n
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / d
        else:
            v = sustain
        if i >= n - r:
            v *= (n - i) / r
        out[i] = v
    return out


def decay(seconds, tau, attack=0.002):
    """A quick rise then an exponential fall with time constant tau, ending at zero."""
    n = count(seconds)
    a = max(1, count(attack))
    tail = max(1, count(min(0.01, seconds / 4)))
    out = [0.0] * n
    for i in range(n):
        v = min(1.0, i / a) * math.exp(-(i / RATE) / tau)
        if i >= n - tail:
            v *= (n - i) / tail
        out[i] = v
    return out


def times(*signals):
    """The samplewise product of signals (trimmed to the shortest)."""
    n = min(len(s) for s in signals)
    out = list(signals[0][:n])
    for s in signals[1:]:
        for i in range(n):
            out[i] *= s[i]
    return out


def add(*parts):
    """The sum of (gain, signal) pairs, as long as the longest."""
    n = max(len(s) for _, s in parts)
    out = [0.0] * n
    for gain, s in parts:
        for i, v in enumerate(s):
            out[i] += gain * v
    return out


# ----------------------------------------------------------------------------
# Filters. cutoff is a number or a list with one value per sample.

def lowpass(samples, cutoff):
    """A one-pole low-pass (6 dB per octave)."""
    cut = _freqs(cutoff, len(samples))
    out, y = [0.0] * len(samples), 0.0
    for i, x in enumerate(samples):
        k = 1.0 - math.exp(-2.0 * math.pi * cut[i] / RATE)
        y += k * (x - y)
        out[i] = y
    return out


def looped(filter_fn, samples, *args):
    """A filter run as if the signal repeated for ever: it runs over two copies and keeps
    the second, so the filter's state at the start matches the end."""
    n = len(samples)
    return filter_fn(samples + samples, *args)[n:]


def highpass(samples, cutoff):
    """A 12 dB per octave high-pass (the state-variable filter's high output)."""
    return svf(samples, cutoff, 0.3, "high")


def svf(samples, cutoff, resonance=0.5, mode="low"):
    """A state-variable filter (12 dB per octave) with a sweepable cutoff; the
    trapezoidal form stays stable at any cutoff."""
    cut = _freqs(cutoff, len(samples))
    k = 2.0 - 1.9 * resonance
    ic1 = ic2 = 0.0
    out = [0.0] * len(samples)
    last, a1, a2, a3 = None, 0.0, 0.0, 0.0
    for i, x in enumerate(samples):
        if cut[i] != last:
            last = cut[i]
            g = math.tan(math.pi * min(last, 0.45 * RATE) / RATE)
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
        v3 = x - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        out[i] = v2 if mode == "low" else v1 if mode == "band" else x - k * v1 - v2
    return out


# ----------------------------------------------------------------------------
# Mixing, levels and files

def mix_into(buffer, samples, start, gain=1.0, wrap=False):
    """Adds samples into buffer at start; with wrap, what runs past the end continues at
    the beginning (for seamless loops)."""
    n = len(buffer)
    for i, v in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buffer[j] += gain * v


def echo(samples, delay_seconds, feedback, wet):
    """A feedback delay that treats the signal as a loop: echoes from the end arrive at
    the beginning, so a looped track stays seamless."""
    n = len(samples)
    d = count(delay_seconds)
    line = [0.0] * n
    for _ in range(3):  # the first echoes of the start come from the previous pass
        for i in range(n):
            j = (i - d) % n
            line[i] = samples[j] + feedback * line[j]
    return [x + wet * y for x, y in zip(samples, line)]


def without_dc(samples, loops=False):
    """The signal with its constant offset and sub-audio drift removed (a 20 Hz high-pass);
    a loop is filtered as a loop, a one-shot sound returns to zero at its end."""
    if loops:
        return looped(highpass, samples, 20)
    out = highpass(samples, 20)
    tail = min(len(out), count(0.005))
    for i in range(tail):
        out[len(out) - 1 - i] *= i / tail
    return out


def levels(samples):
    """(peak, RMS) in dBFS."""
    peak = max(abs(v) for v in samples) or 1e-9
    rms = math.sqrt(sum(v * v for v in samples) / len(samples)) or 1e-9
    return 20 * math.log10(peak), 20 * math.log10(rms)


def listen_level(samples, window=0.4):
    """dBFS of the loudest `window` seconds (the whole sound if it is shorter): how loud an ear
    finds it, where the RMS of a whole file would count a long fade as quietness."""
    n = max(1, min(len(samples), int(window * RATE)))
    power = sum(v * v for v in samples[:n])
    best = power
    for i in range(n, len(samples)):
        power += samples[i] * samples[i] - samples[i - n] * samples[i - n]
        best = max(best, power)
    return 10 * math.log10(max(best / n, 1e-12))


def at_listen_level(samples, level_db, peak_ceiling_db):
    """Scaled to sound at `level_db`; peaks that would pass `peak_ceiling_db` are rounded off
    below it (a soft clip: the loud crack of a blast, not its body), and the level is made up
    again once."""
    ceiling = 10 ** (peak_ceiling_db / 20.0)
    out = samples
    for _ in range(2):
        gain = 10 ** ((level_db - listen_level(out)) / 20.0)
        out = [ceiling * math.tanh(v * gain / ceiling) for v in out]
    return out


def normalised(samples, peak_db):
    peak = max(abs(v) for v in samples) or 1.0
    gain = 10 ** (peak_db / 20.0) / peak
    return [v * gain for v in samples]


def write_wav(path, samples):
    frames = bytearray()
    for v in samples:
        frames += struct.pack("<h", max(-32767, min(32767, int(round(v * 32767.0)))))
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(bytes(frames))


def rng_for(name):
    """A random source fixed by the sound's name, so every run makes the same file."""
    return random.Random("zorvatel-" + name)
