#!/usr/bin/env python3
"""Makes every picture and sound of the game from code (Python 3 standard library only).

    python3 tools/make_assets.py              everything
    python3 tools/make_assets.py --pictures   pictures only
    python3 tools/make_assets.py --sounds     sounds only
    python3 tools/make_assets.py --only ship  just the files whose names contain "ship"

Pictures go to assets/sprites/ (and assets/icon.png), sounds to assets/sounds/; a contact
sheet of all pictures (build-assets/contact_sheet.png) and a picture of every sound's
waveform (build-assets/waveforms.png) are written for a look, with a mock-up of the
flight (build-assets/preview.png).
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep tools/ free of __pycache__

import audio_fx    # noqa: E402
import contact     # noqa: E402
import craft       # noqa: E402
import effects     # noqa: E402
import music       # noqa: E402
import places      # noqa: E402
import scenery     # noqa: E402
import synth       # noqa: E402
import ui          # noqa: E402
import ui_icons    # noqa: E402

ROOT = os.path.dirname(HERE)
SPRITES = os.path.join(ROOT, "assets", "sprites")
SOUNDS = os.path.join(ROOT, "assets", "sounds")
BUILD = os.path.join(ROOT, "build-assets")

PICTURES = {
    "aircraft.png": craft.aircraft,
    "aircraft_shadow.png": craft.aircraft_shadow,
    "propeller.png": craft.propeller,
    "ship.png": craft.ship,
    "helicopter.png": craft.helicopter,
    "rotor.png": craft.rotor,
    "plan.png": craft.plan,
    "blackplane.png": craft.blackplane,
    **scenery.PICTURES,
    **effects.PICTURES,
    **ui.PICTURES,
    **ui_icons.PICTURES,
}

SOUND_LEVELS = {**audio_fx.SOUNDS}
for _place in places.PLACES:   # one track per place, all at the same peak
    SOUND_LEVELS[places.music_file(_place)] = (lambda key=_place["music"]: music.music(*key),
                                                lambda s: synth.normalised(s, music.PEAK_DB), True)


def make_pictures(only):
    os.makedirs(SPRITES, exist_ok=True)
    made = {}
    for name, draw in PICTURES.items():
        if only and only not in name:
            continue
        started = time.time()
        canvas = draw()
        canvas.save(os.path.join(SPRITES, name))
        made[name] = canvas
        seconds = time.time() - started
        print(f"  {name:28s} {canvas.width:4d} x {canvas.height:<4d} {seconds:5.1f} s")
    # The application icon at the sizes installers ask for, and a small one for browser tabs.
    icons = {"icon.png": lambda: ui.app_icon(),
             "icon_512.png": lambda: ui.app_icon(512),
             "icon_maskable_512.png": lambda: ui.app_icon(512, maskable=True),
             "icon_48.png": lambda: ui.app_icon().scaled_to(48, 48)}
    for name, draw in icons.items():
        if only and only not in name:
            continue
        icon = draw()
        icon.save(os.path.join(ROOT, "assets", name))
        made["../" + name] = icon
        print(f"  {name:28s} {icon.width:4d} x {icon.height:<4d}")
    os.makedirs(BUILD, exist_ok=True)
    contact.sheet(made).save(os.path.join(BUILD, "contact_sheet.png"))
    print("  contact sheet: build-assets/contact_sheet.png")
    if not only:
        contact.preview(made).save(os.path.join(BUILD, "preview.png"))
        print("  flight mock-up: build-assets/preview.png")


def make_sounds(only):
    os.makedirs(SOUNDS, exist_ok=True)
    print(f"  {'file':20s} {'seconds':>8s} {'peak dBFS':>10s} {'RMS dBFS':>9s} {'listen dBFS':>12s}")
    made = {}
    for name, (make, level, loops) in SOUND_LEVELS.items():
        if only and only not in name:
            continue
        samples = level(synth.without_dc(make(), loops))
        synth.write_wav(os.path.join(SOUNDS, name), samples)
        made[name] = samples
        peak, rms = synth.levels(samples)
        print(f"  {name:20s} {len(samples) / synth.RATE:8.2f} {peak:10.1f} {rms:9.1f} {synth.listen_level(samples):12.1f}")
    os.makedirs(BUILD, exist_ok=True)
    contact.waveforms(made).save(os.path.join(BUILD, "waveforms.png"))
    print("  waveforms: build-assets/waveforms.png")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pictures", action="store_true")
    parser.add_argument("--sounds", action="store_true")
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    both = not args.pictures and not args.sounds
    if args.pictures or both:
        print("pictures:")
        make_pictures(args.only)
    if args.sounds or both:
        print("sounds:")
        make_sounds(args.only)


if __name__ == "__main__":
    main()
