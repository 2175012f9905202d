"""The places the river runs through: each level belongs to one, and a place sets the land's
pictures, the water's tint, the music and the name the level banner shows. The asset tool
draws each place's pictures and music from here, the scene tool picks them per level."""

# name: the banner's words; levels: the levels it holds; ground, shore: the land's base colour
# and the strip at the water's edge (RGB, 0..1); things: what stands on the land (scenery.py);
# water: the tint laid over the river (RGBA hex, its alpha the strength); music: the track's
# key (semitones above A), tempo and bars (the other places loop 8 bars, half the first's, to
# keep the browser's download small); frame: the colour round a river block, dark on light water
# and light on dark, so that the block stands out.
PLACES = [
    {"key": "valley", "frame": "#14161fff", "name": "GREEN VALLEY", "levels": [1, 2], "ground": (0.36, 0.68, 0.27),
     "shore": (0.93, 0.84, 0.58), "things": "bushes", "water": "#00000000", "music": (0, 128, 16)},
    {"key": "canyon", "frame": "#14161fff", "name": "SAND CANYON", "levels": [3, 4], "ground": (0.86, 0.68, 0.40),
     "shore": (0.97, 0.90, 0.70), "things": "rocks", "water": "#3aa88a90", "music": (3, 136, 8)},
    {"key": "forest", "frame": "#ffd52aff", "name": "PINE FOREST", "levels": [5, 6], "ground": (0.17, 0.40, 0.20),
     "shore": (0.55, 0.45, 0.30), "things": "pines", "water": "#0b3d5c60", "music": (-2, 120, 8)},
    {"key": "snow", "frame": "#14161fff", "name": "SNOW PASS", "levels": [7, 8], "ground": (0.90, 0.94, 0.98),
     "shore": (0.70, 0.78, 0.86), "things": "snow", "water": "#9fd8f070", "music": (5, 140, 8)},
    {"key": "dusk", "frame": "#ffd52aff", "name": "CITY AT DUSK", "levels": [9], "ground": (0.27, 0.24, 0.33),
     "shore": (0.52, 0.52, 0.56), "things": "houses", "water": "#30184a80", "music": (-4, 112, 8)},
]


def place_of(level):
    return next(p for p in PLACES if level in p["levels"])


def land_picture(place, kind):
    """The file name of a place's land picture; the first place keeps the original names."""
    return kind if place["key"] == "valley" else "%s_%s" % (kind, place["key"])


def music_file(place):
    return "music.wav" if place["key"] == "valley" else "music_%s.wav" % place["key"]
