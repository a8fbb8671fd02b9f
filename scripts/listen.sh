#!/usr/bin/env bash
# Listens to one seeded stage: plays it in a window under Xvfb with SDL's disk audio driver,
# captures the mix (44.1 kHz, 16-bit stereo) and prints, per sound started, the loudest sample
# within 100 ms after its start and its latency: where the clip's first 10 ms match the capture
# best after the mixer's sample counter at the play call (logged by the backend with
# SKILLET_AUDIO_LOG=1). Then the share of silent output, the share of frames of play in which the
# tune sounds, and the clipped samples. It fails when an event stays below -30 dBFS, the median
# latency exceeds 50 ms (a clip of several pops may be matched at a later one), the tune sounds
# in 90 % of the frames of play or fewer, anything clips, or the capture lost output.
# Usage: scripts/listen.sh [SKILLET] [FRAMES]   (default build/release/app/skillet, 2400 frames)
# Environment: LISTEN_KEEP=DIR keeps the capture (out.raw), the log and the report there.
set -uo pipefail
cd "$(dirname "$0")/.."
skillet=${1:-build/release/app/skillet}
frames=${2:-2400}
[[ -x $skillet ]] || { echo "listen: no $skillet (cmake --build --preset release --target skillet)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "listen: xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 1; }
work=${LISTEN_KEEP:-$(mktemp -d)}
mkdir -p "$work"
[[ -n ${LISTEN_KEEP:-} ]] || trap 'rm -rf "$work"' EXIT
cat >"$work/consent.json" <<'JSON'
{"events": [{"frame": 60, "tap": "PrivacyPolicyWindow/Panel/ConfirmRow/ConfirmToggle"},
            {"frame": 70, "tap": "PrivacyPolicyWindow/Panel/OKButton"}]}
JSON
rm -rf "$work/data"
"$skillet" --headless --frames 120 --assets assets --data-dir "$work/data" --input "$work/consent.json" \
  >"$work/consent.out" 2>&1 || { echo "listen: the consent run failed" >&2; exit 1; }
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" SKILLET_AUDIO_LOG=1 \
  xvfb-run -a -s "-screen 0 1280x1400x24" "$skillet" --autoplay --seed 5 --stage 1 --frames "$frames" \
  --assets assets --data-dir "$work/data" --log "$work/run.log" >"$work/run.out" 2>&1 ||
  { echo "listen: the window run failed: $(tail -3 "$work/run.out")" >&2; exit 1; }
grep -q "\[SdlAudioBackend\] play" "$work/run.log" ||
  { echo "listen: no play was logged (no sound device?): $(grep -i audio "$work/run.log" | head -3)" >&2; exit 1; }

/usr/bin/python3 - "$work" <<'PY'
import array, math, re, sys
work = sys.argv[1]
RATE, CH = 44100, 2
pcm = array.array("h")
with open(f"{work}/out.raw", "rb") as f:
    pcm.frombytes(f.read())
# One value per frame: the louder channel.
left, right = pcm[0::2], pcm[1::2]
mono = [max(abs(a), abs(b)) for a, b in zip(left, right)]
n = len(mono)
db = lambda v: 20 * math.log10(v / 32768) if v > 0 else -120.0
events = []  # (frame of the game, sample, kind, name)
for line in open(f"{work}/run.log"):
    m = re.match(r"f=(\d+) \[SdlAudioBackend\] (play|stop) (\S+) at sample (\d+)", line)
    if m: events.append((int(m.group(1)), int(m.group(4)), m.group(2), m.group(3)))
problems = []
print(f"capture: {n} frames, {n / RATE:.1f} s; {sum(1 for e in events if e[2] == 'play')} plays")
if events and events[-1][1] > n + RATE:
    problems.append(f"the capture ends at {n} frames, the mixer counted {events[-1][1]}: the driver lost output")
print(f"{'frame':>6} {'sample':>9} {'sound':<14} {'peak 100ms':>10} {'latency':>8}")
# Latency: where the clip's first sound (its first sample above 1 % of full scale, 5 ms of it)
# matches the capture best after the logged count: the voice's first non-silent sample minus
# the count. A start lost in louder sounds shows as "(mixed)"; the tune fades in from nothing and
# is left out.
import wave
templates = {}
def template(name):
    if name not in templates:
        try:
            with wave.open(f"assets/Sounds/SE/{name}.wav") as w:
                clip = array.array("h", w.readframes(w.getnframes()))
                ratio = RATE // w.getframerate()
        except (OSError, wave.Error):
            templates[name] = None
            return None
        lead = next((i for i, v in enumerate(clip) if abs(v) > 328), 0)
        src = clip[lead:lead + RATE // 100 // ratio + 1]
        piece = [src[i // ratio] + (src[i // ratio + 1] - src[i // ratio]) * (i % ratio) / ratio
                 for i in range((len(src) - 1) * ratio)]
        templates[name] = (lead * ratio, piece)
    return templates[name]
def best_lag(start, piece, max_lag):
    # The earliest lag that matches nearly as well as the best one: a clip that repeats its
    # first sound (a handful of pops) is found at its first.
    m = len(piece)
    norm_t = math.sqrt(sum(v * v for v in piece)) or 1.0
    scores = []
    for lag in range(max_lag):
        seg = left[start + lag:start + lag + m]
        if len(seg) < m: break
        dot = sum(a * b for a, b in zip(seg, piece))
        scores.append(dot / (norm_t * (math.sqrt(sum(v * v for v in seg)) or 1.0)) if dot > 0 else 0.0)
    best_score = max(scores, default=0.0)
    best = next((lag for lag, sc in enumerate(scores) if sc >= 0.85 * best_score), None)
    return best, best_score
latencies = []
for frame, sample, kind, name in events:
    if kind != "play" or sample >= n: continue
    window = mono[sample:sample + RATE // 10]
    peak = max(window, default=0)
    latency = None
    t = template(name)
    if t:
        lag, score = best_lag(sample, t[1], RATE * 60 // 1000)
        if lag is not None and score > 0.3: latency = lag * 1000 / RATE
    if latency is not None: latencies.append(latency)
    shown = ("%.1f ms" % latency) if latency is not None else ("  (tune)" if name == "MainTheme" else " (mixed)")
    print(f"{frame:>6} {sample:>9} {name:<14} {db(peak):>7.1f} dB {shown:>8}")
    if name != "MainTheme" and db(peak) < -30: problems.append(f"{name} at frame {frame} peaks at {db(peak):.1f} dBFS")
# Silence: output frames whose louder channel stays below -60 dBFS.
quiet = 32768 * 10 ** (-60 / 20)
silent = sum(1 for v in mono if v < quiet) / max(n, 1)
# The tune: game frames (735 samples) from its first play on, leaving out where it was stopped.
spans, start = [], None
for frame, sample, kind, name in events:
    if name != "MainTheme": continue
    if kind == "play" and start is None: start = sample
    if kind == "stop" and start is not None: spans.append((start, sample)); start = None
if start is not None: spans.append((start, n))
step = RATE // 60
played = sounding = 0
for a, b in spans:
    for s in range(a, min(b, n) - step + 1, step):
        played += 1
        if max(mono[s:s + step]) > quiet: sounding += 1
tune = sounding / played if played else 0.0
clipped = sum(1 for v in pcm if v in (32767, -32768))
print(f"latency: min {min(latencies, default=0):.1f} ms, median {sorted(latencies)[len(latencies)//2] if latencies else 0:.1f} ms, max {max(latencies, default=0):.1f} ms ({len(latencies)} measurable)")
print(f"silent output: {100 * silent:.1f} % of {n} frames; loudest sample {db(max(mono, default=0)):.1f} dBFS")
print(f"tune sounds in {100 * tune:.1f} % of {played} frames of play")
print(f"clipped samples: {clipped}")
median = sorted(latencies)[len(latencies) // 2] if latencies else None
if median is None or median > 50: problems.append(f"the median latency is {median} ms")
if tune <= 0.9: problems.append(f"the tune sounds in only {100 * tune:.1f} % of the frames of play")
if clipped: problems.append(f"{clipped} samples clip")
for p in problems: print("listen:", p)
sys.exit(1 if problems else 0)
PY
