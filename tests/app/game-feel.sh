#!/usr/bin/env bash
# The sounds and vibrations of a seeded stage in the frames of their moments, none of them with
# sound and vibration switched off, the tune paused while the interstitial shows; and the
# effects on screen change nothing: a run with every effect switched off gives the same log and
# the same dump once "camera", "render", "audio" and "haptics" are left out.
# Usage: game-feel.sh SKILLET ASSETS
set -uo pipefail
skillet=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "game-feel: $*"
  exit 1
}
cat >"$work/consent.json" <<'JSON'
{"events": [{"frame": 60, "tap": "PrivacyPolicyWindow/Panel/ConfirmRow/ConfirmToggle"},
            {"frame": 70, "tap": "PrivacyPolicyWindow/Panel/OKButton"}]}
JSON
"$skillet" --headless --frames 120 --assets "$assets" --data-dir "$work/data" --input "$work/consent.json" \
  >"$work/consent.out" 2>&1 || fail "the consent run failed: $(tail -5 "$work/consent.out")"
# Stage 0 on the middle line, but for a swerve to the left edge as the chain's front reaches the
# fire there: the front cups burn, the rest get their lids; the bot closes the interstitial.
cat >"$work/route.json" <<'JSON'
{"routes": [{"mapId": 0, "score": 0, "steps": [[111, -3], [112, 0]]}]}
JSON

# One run in its own folder: run NAME ASSETS [SETTINGS-JSON]
run() {
  local name=$1 dir=$work/$1
  mkdir -p "$dir"
  cp -r "$work/data" "$dir/data"
  if [[ $# -ge 3 ]]; then printf '%s\n' "$3" >"$dir/data/Save/settings.json"; fi
  (cd "$dir" && "$skillet" --headless --autoplay --route "$work/route.json" --seed 5 --stage 0 --frames 2000 --assets "$2" --data-dir data \
    --log run.log --dump-state dump.json >run.out 2>&1) || fail "the $name run failed: $(tail -5 "$dir/run.out")"
}
run on "$assets"
run quiet "$assets" '{"version": 1, "sound": false, "vibration": false}'
cp -r "$assets" "$work/assets-off"
sed -i -E 's/"_(Confetti|Shake|Punch|Puff)On": true/"_\1On": false/g' "$work/assets-off/Scenes/GameWorld.scene"
[[ $(grep -oE '"_(Confetti|Shake|Punch|Puff)On": false' "$work/assets-off/Scenes/GameWorld.scene" | wc -l) -eq 4 ]] ||
  fail "the effect switches were not found in GameWorld.scene"
run off "$work/assets-off"

/usr/bin/python3 - "$work" <<'PY' || fail "see above"
import json, re, sys
work = sys.argv[1]
def load(name):
    return json.load(open(f"{work}/{name}/dump.json"))
on, quiet, off = load("on"), load("quiet"), load("off")
log = open(f"{work}/on/run.log").read().splitlines()
problems = []
def check(ok, what):
    if not ok: problems.append(what)

audio, haptics = on["audio"], on["haptics"]
starts = lambda prefix: [r["frame"] for r in audio if r["event"] == "start" and r["name"].startswith(prefix)]
stops = lambda prefix: [r["frame"] for r in audio if r["event"] == "stop" and r["name"].startswith(prefix)]
buzz = lambda kind: [h["frame"] for h in haptics if h["kind"] == kind]

# A pop for each cup joining, in the frame of its short vibration, one step higher each time.
pops = [r for r in audio if r["event"] == "start" and r["name"].startswith("Pop_")]
check(len(pops) >= 3, f"{len(pops)} pops")
check([r["frame"] for r in pops] == buzz("Short"), f"pops {[r['frame'] for r in pops]} vs short {buzz('Short')}")
steps = [int(r["name"][4:]) for r in pops]
check(steps[:8] == sorted(steps[:8]) and steps[0] == 1, f"pop steps {steps}")
# The sizzle loops while a cup is in the heat: each start is stopped again, in order.
sizzle_on, sizzle_off = starts("Sizzle"), stops("Sizzle")
check(len(sizzle_on) >= 1 and len(sizzle_on) == len(sizzle_off), f"sizzle {sizzle_on} / {sizzle_off}")
check(all(a < b for a, b in zip(sizzle_on, sizzle_off)), f"sizzle {sizzle_on} / {sizzle_off}")
check(all(r["loop"] for r in audio if r["name"] == "Sizzle"), "the sizzle does not loop")
# Corn pops while in the heat; a lid per stamped cup with its middle vibration; burnt corn buzzes.
check(all(any(a <= f <= b for a, b in zip(sizzle_on, sizzle_off)) for f in starts("CornPop")), "corn pops outside the heat")
check(len(starts("CornPop")) >= 1, "no corn pop")
check(starts("LidClack") == buzz("Middle") and len(buzz("Middle")) >= 1, f"lids {starts('LidClack')} vs {buzz('Middle')}")
check(len(starts("BurnBuzz")) >= 1, "no burn")
# At the goal: a crunch per cup, then the sour jingle (the chain holds burnt corn) with the long one.
check(len(starts("Crunch")) >= 3, f"crunches {starts('Crunch')}")
check(starts("JingleSour") == buzz("Long") and len(buzz("Long")) == 1, f"jingle {starts('JingleSour')} vs {buzz('Long')}")
check(not starts("JingleHappy"), "a happy jingle with burnt corn")
check(min(starts("JingleSour"), default=0) > max(starts("Crunch"), default=0), "the jingle before the crunches")
# The tune: started with the game, paused from the interstitial's show until it is hidden.
def frame_of(pattern):
    for line in log:
        m = re.match(r"f=(\d+) (.*)", line)
        if m and re.search(pattern, m.group(2)): return int(m.group(1))
    return None
shown, hidden = frame_of("Interstitial Displayed"), frame_of("Interstitial hidden")
tune = [(r["frame"], r["event"]) for r in audio if r["group"] == "music"]
check(shown is not None and hidden is not None, "no interstitial shown and hidden")
if shown is not None and hidden is not None:
    before = [e for f, e in tune if f <= shown]
    during = [e for f, e in tune if shown < f < hidden]
    after = [e for f, e in tune if f >= hidden]
    check(before[:1] == ["start"] and before[-1:] == ["stop"], f"the tune before the ad: {tune}")
    check(during == [], f"the tune during the ad: {tune}")
    check(after[:1] == ["start"], f"the tune after the ad: {tune}")
check(all(r["name"] == "MainTheme" and r["loop"] for r in audio if r["group"] == "music"), "the tune")

# Sound and vibration off: nothing starts, nothing vibrates, the game plays the same.
check(quiet["audio"] == [], f"sounds with sound off: {quiet['audio'][:3]}")
check(quiet["haptics"] == [], f"vibrations with vibration off: {quiet['haptics'][:3]}")

# Effects off: the same game.
for dump in (on, quiet, off):
    for key in ("camera", "render", "audio", "haptics"): dump.pop(key, None)
check(on == off, "the dump differs with the effects off: " + ", ".join(k for k in on if on[k] != off.get(k)))
check(on == quiet, "the dump differs with sound off: " + ", ".join(k for k in on if on[k] != quiet.get(k)))
log_off = open(f"{work}/off/run.log").read().splitlines()
check(log == log_off, "the log differs with the effects off")
for p in problems: print("game-feel:", p)
sys.exit(1 if problems else 0)
PY
echo "game-feel: ok"
