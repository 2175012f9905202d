"""Takes out of the browser build's staged data what the menu does not need, into packs the
page fetches when a level is first asked for: the first visit downloads only the menu's files.

Each file of a scene (its scene file, the files it includes, the pictures and sounds they name)
goes into the pack of the places whose levels use it (the flight's shared parts with every
level, a place's land and music with its levels; the victory scene is a place of its own);
what the menu uses, and whatever no scene names, stays in the preloaded data. Writes
OUTPUT/pack_N.data (the files one after the other) and packs.json, the list the page and the
offline cache read, into OUTPUT and into the staged data:

  {"packs": [{"file": "pack_1.data", "bytes": N, "digest": "...",
              "files": [["scenes/level_1.json", offset, size], ...]}, ...],
   "scenes": {"1": [0, 1], ...}}     (the packs each scene needs, by build index)

  split_packs.py SOURCE-TREE STAGE OUTPUT"""
import hashlib
import json
import os
import re
import sys

src, stage, out = sys.argv[1:4]
sys.path.insert(0, os.path.join(src, "tools"))
from places import place_of  # noqa: E402

MENU = 0
ASSET = re.compile(r'"((?:sprites|sounds)/[^"]+)"')
INCLUDE = re.compile(r'"include"\s*:\s*"([^"]+)"')


def staged_asset(name):
    """The staged file of an asset the scenes name: sounds are shipped as Ogg beside x.wav."""
    path = "assets/" + name
    return path[:-4] + ".ogg" if path.endswith(".wav") else path


def files_of(scene_file):
    """A scene file, the files it includes and the assets they name, as staged paths."""
    found = {scene_file}
    with open(os.path.join(stage, scene_file), encoding="utf-8") as f:
        text = f.read()
    found.update(staged_asset(a) for a in ASSET.findall(text))
    for include in INCLUDE.findall(text):
        found |= files_of("scenes/" + include)
    return found


with open(os.path.join(stage, "scenes/index.json"), encoding="utf-8") as f:
    scenes = {s["index"]: "scenes/" + s["file"] for s in json.load(f)["scenes"]}


def group_of(index):
    try:
        return place_of(index)["key"]
    except StopIteration:
        return "scene %d" % index


needs = {i: files_of(f) for i, f in scenes.items()}
kept = needs[MENU]
order = {}  # group -> the first scene of it
groups_of = {}  # file -> the groups whose scenes use it
for index in sorted(needs):
    if index == MENU:
        continue
    group = group_of(index)
    order.setdefault(group, index)
    for path in needs[index] - kept:
        if not os.path.isfile(os.path.join(stage, path)):
            sys.exit("split_packs: %s names %s, which is not there" % (scenes[index], path))
        groups_of.setdefault(path, set()).add(group)

# A pack per set of groups, in the order the game first needs them.
pack_files = {}
for path, groups in groups_of.items():
    pack_files.setdefault(frozenset(groups), []).append(path)
keys = sorted(pack_files, key=lambda g: (min(order[x] for x in g), -len(g)))

packs = []
for number, key in enumerate(keys, 1):
    name = "pack_%d.data" % number
    listed, offset, digest = [], 0, hashlib.sha256()
    with open(os.path.join(out, name), "wb") as pack:
        for path in sorted(pack_files[key]):
            with open(os.path.join(stage, path), "rb") as f:
                data = f.read()
            pack.write(data)
            digest.update(data)
            listed.append([path, offset, len(data)])
            offset += len(data)
            os.remove(os.path.join(stage, path))
    packs.append({"file": name, "bytes": offset, "digest": digest.hexdigest()[:16], "files": listed})

scene_packs = {}
for index in sorted(needs):
    wanted = needs[index] - kept
    scene_packs[str(index)] = [n for n, key in enumerate(keys) if wanted & set(pack_files[key])]

index_text = json.dumps({"packs": packs, "scenes": scene_packs}, indent=1)
for folder in (out, stage):
    with open(os.path.join(folder, "packs.json"), "w", encoding="utf-8") as f:
        f.write(index_text + "\n")
total = sum(p["bytes"] for p in packs)
print("split_packs: %d packs, %d kB fetched when first needed" % (len(packs), total // 1000))
