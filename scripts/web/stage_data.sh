#!/usr/bin/env bash
# Lays out the scenes and assets the browser build reads at /game, with the pictures
# recompressed, the sounds as Ogg Vorbis and the font cut to the glyphs the game writes; then
# takes the levels' files out into the packs fetched when a level is first needed
# (split_packs.py) and packs what the menu needs into game.data (and the game.data.js that
# preloads it).
#   stage_data.sh SOURCE-TREE OUTPUT-FOLDER
set -euo pipefail
src=$1 out=$2
stage="$(dirname "$out")/data-stage"
rm -rf "$stage" && mkdir -p "$stage"

# Scenes as the game reads them (the level maps and notes stay behind).
mkdir -p "$stage/scenes"
cp "$src"/scenes/*.json "$stage/scenes/"
cp -r "$src/scenes/shared" "$stage/scenes/shared"

mkdir -p "$stage/assets"
cp -r "$src/assets/sprites" "$src/assets/sounds" "$stage/assets/"
# The pictures recompressed without loss (a sixth smaller), a few at a time.
find "$stage/assets/sprites" -name '*.png' -print0 \
    | xargs -0 -P "${ZORVATEL_JOBS:-$(nproc)}" -I{} zopflipng -y {} {} > /dev/null
# Every sound as Ogg Vorbis in place of its WAV: the game reads x.ogg for a clip named x.wav.
# The music at a low quality (it is long), the short effects at a middle one (their attacks
# smear at the lowest).
for wav in "$stage"/assets/sounds/*.wav; do
    quality=4
    (($(stat -c %s "$wav") > 200000)) && quality=1
    oggenc --quiet -q "$quality" -o "${wav%.wav}.ogg" "$wav"
    rm "$wav"
done

# The font: printable ASCII and whatever else the scenes write.
font="$src/assets/font.ttf"
[[ -f "$font" ]] || font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
glyphs="$stage/glyphs.txt"
python3 - "$src" > "$glyphs" <<'PY'
import glob, json, sys
glyphs = {chr(c) for c in range(32, 127)}
def collect(node):
    if isinstance(node, str): glyphs.update(c for c in node if c.isprintable())
    elif isinstance(node, dict): [collect(v) for v in node.values()]
    elif isinstance(node, list): [collect(v) for v in node]
for name in glob.glob(sys.argv[1] + "/scenes/*.json") + glob.glob(sys.argv[1] + "/scenes/shared/*.json"):
    with open(name, encoding="utf-8") as f: collect(json.load(f))
sys.stdout.write("".join(sorted(glyphs)))
PY
pyftsubset "$font" --text-file="$glyphs" --output-file="$stage/assets/font.ttf" \
    --layout-features='kern' --no-hinting --desubroutinize --drop-tables+=FFTM
rm "$glyphs"

rm -f "$out"/pack_*.data "$out"/pack_*.data.br "$out"/pack_*.data.gz
python3 "$src/scripts/web/split_packs.py" "$src" "$stage" "$out"

python3 /usr/share/emscripten/tools/file_packager.py "$out/game.data" --preload "$stage@/game" \
    --js-output="$out/game.data.js" --no-node > "$stage.log" 2>&1 || { cat "$stage.log"; exit 1; }
echo "stage_data: $(du -sh "$out/game.data" | cut -f1) preloaded"
