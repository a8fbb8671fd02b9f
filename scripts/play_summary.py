"""The summary of a headless play run (scripts/play-headless.sh), in English, from its state
dump and log. Usage: play_summary.py OUTDIR FRAMES REPO"""
import json
import os
import re
import sys

out, frames, repo = sys.argv[1], int(sys.argv[2]), sys.argv[3]
dump = json.load(open(os.path.join(out, "state.json")))
log = open(os.path.join(out, "run.log"), encoding="utf-8", errors="replace").read().splitlines()


def stars(n):
    return f"{n} star" if n == 1 else f"{n} stars"


# One line per finished stage, as the result panel counts it: "[RunResult] score N, S stars ...".
finished = []
for line in log:
    body = re.sub(r"^f=\d+ ", "", line)
    m = re.match(r"\[RunResult\] score (-?\d+), (\d+) stars", body)
    if m:
        finished.append((int(m.group(1)), int(m.group(2))))
consented = any("[ConsentTaps] taps" in line for line in log)
result = dump.get("result") or {}
player = dump.get("player") or {}
under_way = bool(player) and not player.get("isGoal", False)

lines = ["", "Skillet Run, played headless (no display):"]
lines.append("  The consent of the first start was given by --accept-consent (the taps a player gives)."
             if consented else "  The consent was given on an earlier start.")
lines.append(f"  The bot played {len(finished)} stage{'s' if len(finished) != 1 else ''} to the goal in "
             f"{frames} frames ({frames // 60} s of game time)"
             + (", and was on the next one when the run ended." if under_way else "."))
for i, (score, count) in enumerate(finished):
    lines.append(f"    stage {i + 1}: {score} points, {count} of 3 stars")
if under_way:
    lines.append(f"    stage {len(finished) + 1}: under way, {result.get('score', 0)} points so far")
if len(finished) > 1:
    lines.append(f"    in all: {sum(s for s, _ in finished)} points, {stars(sum(c for _, c in finished))}")
shot = os.path.join(out, "stage.png")
if os.path.isfile(shot) and os.path.getsize(shot) > 0:
    lines.append(f"  Screenshot of the first stage under way: {shot}")
else:
    lines.append("  No screenshot was written (no offscreen GL context); see run.out.")
lines.append(f"  The run's log and state: {os.path.join(out, 'run.log')}, {os.path.join(out, 'state.json')}")
lines.append("  To play in a window: run ./scripts/play.sh where there is a display (DISPLAY set);")
lines.append("    drag left and right with the mouse or a finger. ./build/release/app/skillet --help lists the options.")
if os.path.isfile(os.path.join(repo, "scripts", "web.sh")):
    lines.append("  To play in a browser: ./scripts/web.sh (builds the web version, then serves it on")
    port = os.environ.get("SKILLET_WEB_PORT", "8080")
    lines.append(f"    http://127.0.0.1:{port}/ until Ctrl-C; open that address)")
print("\n".join(lines))
