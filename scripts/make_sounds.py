#!/usr/bin/python3
"""Synthesises every sound of the game from code and writes them under assets/Sounds/ (run from
anywhere; the files are committed, run it after a change). Standard library only.

Effects are mono 16-bit wav at 22.05 kHz, each peaking at PEAK_DB; the tune is a mono 8-bit wav
at 11.025 kHz (to keep the download small) whose last sample runs straight into its first, so a
looping voice plays it without a seam. The same code gives the same bytes on every run (fixed
seeds, no clock)."""

import math
import os
import random
import struct
import sys
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sounds")
SE_RATE = 22050
BGM_RATE = 11025
PEAK_DB = -4.0  # every file's highest sample, below the -3 dBFS ceiling
TWO_PI = 2.0 * math.pi


# --- building blocks ---

def silence(seconds, rate=SE_RATE):
    return [0.0] * int(round(seconds * rate))


def add(dst, src, at=0, gain=1.0, wrap=False):
    """Adds src into dst from sample `at`; with wrap, what runs past the end continues at the
    start (for loops)."""
    n = len(dst)
    for i, v in enumerate(src):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain
    return dst


def envelope(n, attack, decay, rate=SE_RATE, hold=0.0):
    """Linear attack, hold, then exponential decay (time constant `decay` seconds)."""
    a = max(1, int(attack * rate))
    h = int(hold * rate)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-(i - a - h) / (decay * rate)))
    return out


def fade_tail(x, seconds, rate=SE_RATE):
    """Ends the sound at exactly zero with a short cosine fade."""
    n = min(len(x), int(seconds * rate))
    for i in range(n):
        x[len(x) - n + i] *= 0.5 * (1.0 + math.cos(math.pi * (i + 1) / n))
    return x


def partials(freq, n, ratios_gains, rate=SE_RATE, glide=None, phase=0.0):
    """Sum of sine partials at freq * ratio with gain; glide(t) multiplies the frequency."""
    out = [0.0] * n
    for ratio, gain in ratios_gains:
        ph = phase
        for i in range(n):
            f = freq * ratio * (glide(i / rate) if glide else 1.0)
            ph += TWO_PI * f / rate
            out[i] += gain * math.sin(ph)
    return out


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, cutoff, rate=SE_RATE):
    a = 1.0 - math.exp(-TWO_PI * cutoff / rate)
    y, out = 0.0, []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff, rate=SE_RATE):
    low = lowpass(x, cutoff, rate)
    return [v - l for v, l in zip(x, low)]


def bandpass(x, centre, q, rate=SE_RATE):
    """State-variable filter; centre may be a function of time (seconds)."""
    low = band = 0.0
    out = []
    damp = 1.0 / q
    for i, v in enumerate(x):
        fc = centre(i / rate) if callable(centre) else centre
        f = 2.0 * math.sin(math.pi * min(fc, rate / 6.0) / rate)
        high = v - low - damp * band
        band += f * high
        low += f * band
        out.append(band)
    return out


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def normalise(x, peak_db=PEAK_DB):
    peak = max(abs(v) for v in x) or 1.0
    g = 10.0 ** (peak_db / 20.0) / peak
    return [v * g for v in x]


def write_wav16(name, x, rate=SE_RATE):
    path = os.path.join(ROOT, name)
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in x)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data)
    return path


def write_wav8(name, x, rate, rng):
    """Unsigned 8-bit with triangular dither, so the quantisation is a soft hiss, not distortion."""
    path = os.path.join(ROOT, name)
    out = bytearray()
    for v in x:
        d = (rng.random() - rng.random())  # one step, triangular
        out.append(max(1, min(255, int(round(128 + v * 127 + d)))))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(rate)
        w.writeframes(bytes(out))
    return path


def note(name):
    """'C5' -> Hz (A4 = 440)."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2.0 ** ((semis + 12 * (int(rest) - 4)) / 12.0)


# --- effects ---

POP_NOTES = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"]  # rising with the chain


def pop(freq, rng):
    n = int(0.13 * SE_RATE)
    # A round bubble: the pitch falls a fifth in the first 40 ms, three partials decaying apart.
    glide = lambda t: 1.0 + 0.5 * math.exp(-t / 0.012)
    body = partials(freq, n, [(1.0, 1.0), (2.0, 0.35), (3.0, 0.12)], glide=glide)
    body = mul(body, envelope(n, 0.002, 0.035))
    click = mul(bandpass(noise(n, rng), freq * 3.0, 2.0), envelope(n, 0.0005, 0.004))
    return fade_tail(normalise(add(body, click, gain=0.6)), 0.01)


def corn_pops(rng):
    """A handful of small pops at random times and pitches."""
    out = silence(0.32)
    for k in range(5):
        at = 0 if k == 0 else int((k * 0.055 + rng.uniform(0.0, 0.03)) * SE_RATE)  # the first at once
        n = int(0.06 * SE_RATE)
        f = rng.uniform(700.0, 1300.0)
        glide = lambda t: 1.0 + 0.8 * math.exp(-t / 0.006)
        body = mul(partials(f, n, [(1.0, 1.0), (1.5, 0.3), (2.7, 0.15)], glide=glide), envelope(n, 0.001, 0.012))
        burst = mul(bandpass(noise(n, rng), 2500.0, 1.5), envelope(n, 0.0003, 0.005))
        add(out, add(body, burst, gain=0.9), at, gain=rng.uniform(0.6, 1.0))
    return fade_tail(normalise(out), 0.02)


def sizzle(rng):
    """One second of frying that loops: hiss, crackles and a slow swell, wrapped at the end."""
    n = SE_RATE
    hiss = highpass(bandpass(noise(n, rng), 5200.0, 0.8), 1500.0)
    swell = [0.55 + 0.15 * math.sin(TWO_PI * 2.0 * i / n) + 0.1 * math.sin(TWO_PI * 5.0 * i / n) for i in range(n)]
    out = mul(hiss, swell)
    for _ in range(70):  # crackles, wrapped so the loop has no seam
        at = rng.randrange(n)
        m = int(rng.uniform(0.002, 0.008) * SE_RATE)
        c = mul(bandpass(noise(m, rng), rng.uniform(2500.0, 6000.0), 3.0), envelope(m, 0.0002, 0.0015))
        add(out, c, at, gain=rng.uniform(0.6, 1.6), wrap=True)
    # A partial hum of the hot pan under it.
    add(out, partials(110.0, n, [(1.0, 0.05), (2.0, 0.03), (3.0, 0.02)]))
    return normalise(out, PEAK_DB - 2.0)


def whoosh(rng):
    n = int(0.45 * SE_RATE)
    sweep = lambda t: 400.0 + 2600.0 * math.sin(math.pi * min(t / 0.45, 1.0)) ** 2
    air = bandpass(noise(n, rng), sweep, 1.6)
    bell = [math.sin(math.pi * i / n) ** 1.5 for i in range(n)]
    tone = partials(300.0, n, [(1.0, 0.08), (2.0, 0.05), (3.0, 0.03)], glide=lambda t: 1.0 + 1.5 * t)
    return fade_tail(normalise(mul(add(air, tone), bell)), 0.01)


def clack(rng):
    """A lid stamped on: a wooden knock (three damped partials) and a softer second tap."""
    out = silence(0.18)
    for at, gain in ((0.0, 1.0), (0.045, 0.45)):
        n = int(0.12 * SE_RATE)
        body = mul(partials(330.0, n, [(1.0, 1.0), (2.15, 0.6), (3.7, 0.35)]), envelope(n, 0.001, 0.018))
        knock = mul(lowpass(noise(n, rng), 3000.0), envelope(n, 0.0003, 0.004))
        add(out, add(body, knock, gain=1.5), int(at * SE_RATE), gain)
    return fade_tail(normalise(out), 0.01)


def buzz(rng):
    """Sour but soft: two detuned buzzy tones sliding down, rounded by a low-pass."""
    n = int(0.5 * SE_RATE)
    glide = lambda t: 1.0 - 0.18 * t / 0.5
    harm = [(1.0, 1.0), (2.0, 0.5), (3.0, 0.33), (4.0, 0.25), (5.0, 0.2)]
    tone = add(partials(196.0, n, harm, glide=glide), partials(185.0, n, harm, glide=glide), gain=0.8)
    tone = lowpass(tone, 1400.0)
    wobble = [0.75 + 0.25 * math.sin(TWO_PI * 9.0 * i / SE_RATE) for i in range(n)]
    grit = lowpass(noise(n, rng), 900.0)
    out = mul(add(tone, grit, gain=0.4), mul(wobble, envelope(n, 0.01, 0.25, hold=0.12)))
    return fade_tail(normalise(out), 0.05)


def crunch(rng):
    """A bite: a soft thump and a cluster of short noise grains."""
    out = silence(0.2)
    n = int(0.12 * SE_RATE)
    thump = mul(partials(90.0, n, [(1.0, 1.0), (1.6, 0.4), (2.3, 0.2)], glide=lambda t: 1.0 + math.exp(-t / 0.01)),
                envelope(n, 0.001, 0.03))
    add(out, thump, gain=0.8)
    for _ in range(14):
        m = int(rng.uniform(0.003, 0.009) * SE_RATE)
        g = mul(bandpass(noise(m, rng), rng.uniform(1200.0, 3500.0), 1.2), envelope(m, 0.0003, 0.002))
        add(out, g, int(rng.uniform(0.0, 0.12) * SE_RATE), gain=rng.uniform(0.5, 1.2))
    return fade_tail(normalise(lowpass(out, 5000.0)), 0.02)


def bell_note(freq, seconds, decay, rng=None):
    n = int(seconds * SE_RATE)
    tone = partials(freq, n, [(1.0, 1.0), (2.0, 0.4), (3.0, 0.18), (4.01, 0.08)])
    return mul(tone, envelope(n, 0.004, decay))


def jingle_happy(rng):
    out = silence(1.15)
    for k, name in enumerate(["C5", "E5", "G5", "C6"]):
        last = k == 3
        add(out, bell_note(note(name), 0.7 if last else 0.3, 0.3 if last else 0.09), int(k * 0.1 * SE_RATE))
    add(out, bell_note(note("E6"), 0.7, 0.3), int(0.3 * SE_RATE), gain=0.5)
    sparkle = mul(highpass(noise(len(out), rng), 6000.0), envelope(len(out), 0.3, 0.2))
    add(out, sparkle, gain=0.05)
    return fade_tail(normalise(out), 0.1)


def jingle_sour(rng):
    """A falling 'wah wah': soft reedy notes, each bending down, with a slow vibrato."""
    out = silence(1.1)
    names = ["G4", "F#4", "F4", "E4"]
    for k, name in enumerate(names):
        last = k == len(names) - 1
        seconds = 0.55 if last else 0.22
        n = int(seconds * SE_RATE)
        vib = lambda t: (1.0 - 0.02 * t) * (1.0 + 0.012 * math.sin(TWO_PI * 6.0 * t))
        tone = partials(note(name), n, [(1.0, 1.0), (2.0, 0.45), (3.0, 0.3), (4.0, 0.12)], glide=vib)
        tone = mul(lowpass(tone, 1600.0), envelope(n, 0.015, 0.25 if last else 0.08, hold=0.05))
        add(out, tone, int(k * 0.2 * SE_RATE))
    return fade_tail(normalise(out), 0.1)


def star_chime(rng):
    """Two glassy bells a fifth apart with inharmonic partials and a faint shimmer."""
    out = silence(0.9)
    for at, name in ((0.0, "E6"), (0.07, "B6")):
        n = int(0.8 * SE_RATE)
        tone = partials(note(name), n, [(1.0, 1.0), (2.76, 0.35), (5.4, 0.15)])
        add(out, mul(tone, envelope(n, 0.002, 0.22)), int(at * SE_RATE))
    shimmer = mul(bandpass(noise(len(out), rng), 7000.0, 4.0), envelope(len(out), 0.05, 0.15))
    add(out, shimmer, gain=0.3)
    return fade_tail(normalise(out), 0.08)


def click(rng):
    n = int(0.035 * SE_RATE)
    tone = mul(partials(1500.0, n, [(1.0, 1.0), (2.0, 0.3), (3.1, 0.15)]), envelope(n, 0.0005, 0.006))
    tick = mul(bandpass(noise(n, rng), 4000.0, 2.0), envelope(n, 0.0002, 0.0015))
    return fade_tail(normalise(add(tone, tick, gain=0.5)), 0.004)


# --- the tune ---

BPM = 150
BEAT = 60.0 / BPM
BARS = 16
# Chords per bar (root, third, fifth as note names); I vi IV V with a bridge.
CHORDS = [
    ("C", "E", "G"), ("A", "C", "E"), ("F", "A", "C"), ("G", "B", "D"),
    ("C", "E", "G"), ("A", "C", "E"), ("D", "F", "A"), ("G", "B", "D"),
    ("F", "A", "C"), ("G", "B", "D"), ("E", "G", "B"), ("A", "C", "E"),
    ("F", "A", "C"), ("G", "B", "D"), ("C", "E", "G"), ("G", "B", "D"),
]
SCALE = ["C", "D", "E", "F", "G", "A", "B"]


def tune_note(freq, seconds, rate, kind):
    n = int(seconds * rate)
    if kind == "lead":  # a soft square-ish flute: odd partials, gentle vibrato
        vib = lambda t: 1.0 + 0.004 * math.sin(TWO_PI * 5.5 * t) * min(t / 0.15, 1.0)
        tone = partials(freq, n, [(1.0, 1.0), (3.0, 0.18), (5.0, 0.06)], rate=rate, glide=vib)
        return mul(tone, envelope(n, 0.01, 0.35, rate=rate, hold=seconds * 0.3))
    if kind == "bass":  # round plucked bass
        tone = partials(freq, n, [(1.0, 1.0), (2.0, 0.35), (3.0, 0.1)], rate=rate)
        return mul(tone, envelope(n, 0.005, 0.18, rate=rate))
    if kind == "chord":  # a soft marimba-like comp
        tone = partials(freq, n, [(1.0, 1.0), (4.0, 0.12)], rate=rate)
        return mul(tone, envelope(n, 0.003, 0.09, rate=rate))
    raise ValueError(kind)


def drum(kind, rate, rng):
    if kind == "kick":
        n = int(0.18 * rate)
        tone = partials(55.0, n, [(1.0, 1.0)], rate=rate, glide=lambda t: 1.0 + 1.8 * math.exp(-t / 0.02))
        return mul(tone, envelope(n, 0.001, 0.06, rate=rate))
    if kind == "snare":
        n = int(0.15 * rate)
        body = partials(190.0, n, [(1.0, 0.5), (1.5, 0.2)], rate=rate)
        hiss = bandpass(noise(n, rng), 2500.0, 0.9, rate=rate)
        return mul(add(body, hiss, gain=0.9), envelope(n, 0.001, 0.04, rate=rate))
    if kind == "hat":
        n = int(0.05 * rate)
        return mul(highpass(noise(n, rng), 3500.0, rate=rate), envelope(n, 0.0005, 0.01, rate=rate))
    raise ValueError(kind)


def melody(rng):
    """Eighth notes per bar: chord tones on the beats, steps between; a rest now and then, the
    last bar leading back to the first."""
    notes = []  # (start beat, length beats, name)
    prev = SCALE.index("E") + 7 * 5  # index in a seven-note ladder from C0
    for bar, chord in enumerate(CHORDS):
        beat = bar * 4
        pattern = [(0, 1.0), (1, 0.5), (1.5, 0.5), (2, 1.0), (3, 0.5), (3.5, 0.5)]
        if bar % 4 == 3:
            pattern = [(0, 1.5), (1.5, 0.5), (2, 2.0)]
        for k, (offset, length) in enumerate(pattern):
            if offset in (0, 2) or rng.random() < 0.3:
                target = [SCALE.index(c) for c in chord]
            else:
                target = list(range(7))
            # the ladder step nearest to prev among the wanted notes, within C5..C6
            choices = [o * 7 + s for o in (5, 6) for s in target if 35 <= o * 7 + s <= 42]
            choices.sort(key=lambda v: (abs(v - prev), rng.random()))
            pick = choices[0] if rng.random() < 0.7 or len(choices) < 2 else choices[1]
            if bar % 2 == 1 and k == len(pattern) - 1 and rng.random() < 0.4:
                continue  # breathe
            prev = pick
            notes.append((beat + offset, length, SCALE[pick % 7] + str(pick // 7)))
    return notes


def tune(rng):
    rate = BGM_RATE
    total = int(round(BARS * 4 * BEAT * rate))
    out = [0.0] * total
    at = lambda beats: int(round(beats * BEAT * rate))
    for start, length, name in melody(rng):
        add(out, tune_note(note(name), length * BEAT * 1.2, rate, "lead"), at(start), gain=0.32, wrap=True)
    for bar, chord in enumerate(CHORDS):
        root = note(chord[0] + "2")
        fifth = note(chord[2] + ("3" if SCALE.index(chord[2]) < SCALE.index(chord[0]) else "2"))
        for beat, f in ((0, root), (1.5, root * 2), (2, fifth), (3.5, root)):
            add(out, tune_note(f, 0.45, rate, "bass"), at(bar * 4 + beat), gain=0.34, wrap=True)
        for beat in (1, 3):  # off-beat comp
            for c in chord:
                add(out, tune_note(note(c + "4"), 0.3, rate, "chord"), at(bar * 4 + beat + 0.5), gain=0.07, wrap=True)
        for beat in range(4):
            add(out, drum("kick" if beat in (0, 2) else "snare", rate, rng), at(bar * 4 + beat),
                gain=0.45 if beat in (0, 2) else 0.16, wrap=True)
        for eighth in range(8):
            add(out, drum("hat", rate, rng), at(bar * 4 + eighth * 0.5), gain=0.05 if eighth % 2 else 0.08, wrap=True)
    return normalise(out, PEAK_DB)


EFFECTS = {
    "CornPop.wav": corn_pops,
    "Sizzle.wav": sizzle,
    "Whoosh.wav": whoosh,
    "LidClack.wav": clack,
    "BurnBuzz.wav": buzz,
    "Crunch.wav": crunch,
    "JingleHappy.wav": jingle_happy,
    "JingleSour.wav": jingle_sour,
    "StarChime.wav": star_chime,
    "Click.wav": click,
}


def main():
    os.makedirs(os.path.join(ROOT, "SE"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "BGM"), exist_ok=True)
    written = []
    for k, name in enumerate(POP_NOTES):
        written.append(write_wav16(os.path.join("SE", "Pop_%d.wav" % (k + 1)), pop(note(name), random.Random(100 + k))))
    for k, (name, make) in enumerate(sorted(EFFECTS.items())):
        written.append(write_wav16(os.path.join("SE", name), make(random.Random(200 + k))))
    written.append(write_wav8(os.path.join("BGM", "MainTheme.wav"), tune(random.Random(7)), BGM_RATE, random.Random(8)))
    total = sum(os.path.getsize(p) for p in written)
    for p in written:
        print("%-40s %7d bytes" % (os.path.relpath(p, ROOT), os.path.getsize(p)))
    print("total %d bytes" % total)
    if total > 600 * 1024:
        sys.exit("the sounds exceed 600 KB")


if __name__ == "__main__":
    main()
