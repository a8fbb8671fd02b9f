#!/usr/bin/env bash
# skillet --check-assets over the game's own assets (no problem, exit 0) and over a folder of
# broken files (one line per problem, exactly as expected, and exit 1; the named pipe in place of
# a map, which git cannot hold, is made here). Then the UI font empty, cut short and not a font,
# a text with a character the font lacks, and folders that are no asset folder, each with its one
# line.
# Usage: check-assets.sh SKILLET ASSETS
set -uo pipefail
skillet=$(realpath "$1")
assets=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
if ! out=$(timeout 120 "$skillet" --check-assets "$assets" 2>&1); then
  printf '%s\n' "$out"
  echo "the game's assets have problems"
  exit 1
fi

cp -r "$here/broken_assets" "$work/"
mkfifo "$work/broken_assets/Map/Map_6.prefab"
cd "$work"
out=$(timeout 60 "$skillet" --check-assets broken_assets 2>&1)
rc=$?
if [[ $rc -ne 1 ]]; then
  printf '%s\n' "$out"
  echo "--check-assets exited $rc over the broken files, expected 1"
  failed=1
fi
diff -u "$here/broken_assets.expected" <(printf '%s\n' "$out") || failed=1

# expect EXIT LINE DIR: --check-assets DIR exits with EXIT and prints LINE.
expect() {
  out=$(timeout 60 "$skillet" --check-assets "$3" 2>&1)
  rc=$?
  if [[ $rc -ne $1 ]] || ! grep -qxF -- "$2" <<<"$out"; then
    echo "FAIL --check-assets $3: exit $rc (expected $1), expected the line: $2"
    printf '%s\n' "$out" | tail -5
    failed=1
  fi
}
font="$work/broken_assets/Fonts/VL-PGothic-Regular.ttf"
mkdir -p "$(dirname "$font")"
: >"$font"
expect 1 "[error] [AssetCheck] Fonts/VL-PGothic-Regular.ttf: the file is empty; the UI shows no text without it" \
  broken_assets
head -c 100000 "$assets/Fonts/VL-PGothic-Regular.ttf" >"$font"
expect 1 "[error] [AssetCheck] Fonts/VL-PGothic-Regular.ttf: truncated: table 'FFTM' ends at byte 4149288, the file has 100000; the UI shows no text without it" \
  broken_assets
# The font's own header with its table directory zeroed: no font library can open it.
cp "$assets/Fonts/VL-PGothic-Regular.ttf" "$font"
dd if=/dev/zero of="$font" bs=1 seek=12 count=4084 conv=notrunc 2>/dev/null
expect 1 "[error] [AssetCheck] Fonts/VL-PGothic-Regular.ttf: not a font (Fonts/VL-PGothic-Regular.ttf): Couldn't load font file; the UI shows no text without it" \
  broken_assets

# Texts with characters the font has no glyph for, in a scene and in the remote values: one line
# each, naming where the character is first used.
cp -r "$assets" "$work/glyphs"
python3 - "$work/glyphs" <<'PY'
import json, pathlib, sys
root = pathlib.Path(sys.argv[1])
scene = root / "Scenes/Preload.scene"
scene.write_text(scene.read_text(encoding="utf-8").replace('"text": "', '"text": "\U0001F373', 1), encoding="utf-8")
remote = root / "Services/remote_config.json"
values = json.loads(remote.read_text(encoding="utf-8"))
values["notice"] = "A\u4E00\uE000"
remote.write_text(json.dumps(values), encoding="utf-8")
PY
expect 1 "[error] [AssetCheck] Fonts/VL-PGothic-Regular.ttf: no glyph for U+1F373 \"🍳\" (first used in Scenes/Preload.scene: /UICanvas/TitleScreen/Logo)" \
  "$work/glyphs"
expect 1 "[error] [AssetCheck] Fonts/VL-PGothic-Regular.ttf: no glyph for U+E000 \"$(printf '\xee\x80\x80')\" (first used in Services/remote_config.json: /notice)" \
  "$work/glyphs"

mkdir -p "$work/empty/Data"
expect 1 "[error] [AssetCheck] $work/empty: holds no scenes (Scenes/*.scene): not an asset folder" "$work/empty"
expect 2 "[error] [AssetCheck] $work/nonexistent: not a folder" "$work/nonexistent"
exit $failed
