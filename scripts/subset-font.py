#!/usr/bin/env python3
"""Subsets the UI font for the web build's download: scripts/subset-font.py [--check | --output DIR]

Keeps printable ASCII, all kana (hiragana, katakana, their half-width and phonetic extension
forms), the CJK and full-width punctuation, and every character of the texts the game can show.
It looks for them in:
  - assets/**/*.scene, *.prefab and *.json: every string (scene texts, the stage table, the remote
    values of assets/Services/remote_config.json);
  - the C++ sources of game/, framework/, app/ and platform/: every string literal;
  - config/*.json.
Writes platform/web/fonts/VL-PGothic-Regular.ttf (from assets/Fonts/, with its licence beside it)
with pyftsubset (Debian's fonttools). --check only says whether the committed subset is current;
--output DIR writes the subset there instead (scripts/web.sh does when it is not).
Rerun it after adding a text; `skillet --check-assets` on the web build's assets names any
character that a scene or remote text uses and the font lacks."""

import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONT = ROOT / "assets/Fonts/VL-PGothic-Regular.ttf"
LICENCE = ROOT / "assets/Fonts/VL-PGothic-Regular.LICENSE.txt"
OUT = ROOT / "platform/web/fonts/VL-PGothic-Regular.ttf"
CODEPOINTS = OUT.with_suffix(".codepoints")  # what the committed subset was made from

RANGES = [(0x20, 0x7E), (0x3000, 0x303F), (0x3040, 0x309F), (0x30A0, 0x30FF), (0x31F0, 0x31FF),
          (0xFF01, 0xFF9F), (0xFFFD, 0xFFFD)]
LITERAL = re.compile(r'u8?"(?:[^"\\\n]|\\.)*"|"(?:[^"\\\n]|\\.)*"')


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, child in value.items():
            yield key
            yield from strings(child)
    elif isinstance(value, list):
        for child in value:
            yield from strings(child)


def characters():
    chars = set()
    for lo, hi in RANGES:
        chars.update(range(lo, hi + 1))
    data = [p for pattern in ("*.scene", "*.prefab", "*.json") for p in (ROOT / "assets").rglob(pattern)]
    data += sorted((ROOT / "config").glob("*.json"))
    for path in sorted(data):
        try:
            doc = json.loads(path.read_text(encoding="utf-8"))
        except ValueError as e:
            sys.exit(f"subset-font.py: {path.relative_to(ROOT)}: not JSON: {e}")
        for text in strings(doc):
            chars.update(ord(c) for c in text)
    for folder in ("game", "framework", "app", "platform"):
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                for literal in LITERAL.findall(path.read_text(encoding="utf-8")):
                    chars.update(ord(c) for c in literal if ord(c) > 0x7E)
    return sorted(c for c in chars if c >= 0x20 and not 0xD800 <= c <= 0xDFFF)


def main():
    wanted = characters()
    listing = "".join(f"U+{c:04X}\n" for c in wanted)
    args = sys.argv[1:]
    out = OUT
    if "--output" in args:  # another folder (a build's own subset when the committed one is out of date)
        out = pathlib.Path(args[args.index("--output") + 1]).resolve() / OUT.name
    if "--check" in args:
        current = CODEPOINTS.exists() and CODEPOINTS.read_text() == listing and OUT.exists()
        print("subset-font.py: the web font is " + ("current" if current else "out of date: run scripts/subset-font.py"))
        return 0 if current else 1
    if shutil.which("pyftsubset") is None:
        sys.exit("subset-font.py: pyftsubset is missing (apt-get install fonttools)")
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as unicodes:
        unicodes.write(listing)
        unicodes.flush()
        subprocess.run(["pyftsubset", str(FONT), f"--unicodes-file={unicodes.name}", f"--output-file={out}",
                        "--layout-features=*", "--name-IDs=*", "--name-languages=*", "--notdef-outline",
                        "--no-prune-unicode-ranges"], check=True)
    out.with_suffix(".codepoints").write_text(listing)
    shutil.copyfile(LICENCE, out.with_name("VL-PGothic-Regular.LICENSE.txt"))
    print(f"subset-font.py: {len(wanted)} characters, {out.stat().st_size} bytes: {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
