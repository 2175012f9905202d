#!/usr/bin/env python3
"""Checks that the build itself stops an include across the layers: a source of each layer,
compiled with exactly its own build command, cannot find a header of a layer it may not use,
and still finds one of a layer it may.

Each probe takes the build command of a real source (from compile_commands.json), puts a
one-line file that includes the header in the source's place and checks the syntax only.

Usage: tools/check_layer_roots.py --compile-commands build-test/compile_commands.json
Prints one line per probe that went the wrong way; exit 1 when there is one.
"""
import argparse
import json
import os
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# (a source of the layer, a header, whether the layer may include it)
PROBES = [
    ("src/combat/fuel.cpp", "engine/world_parts.h", False),
    ("src/combat/fuel.cpp", "engine/field_codec.h", False),
    ("src/combat/fuel.cpp", "harness/automation.h", False),
    ("src/combat/fuel.cpp", "backends/sdl/draw.h", False),
    ("src/combat/fuel.cpp", "platform/world.h", True),
    ("src/combat/fuel.cpp", "run/hud.h", True),
    ("platform_headers/platform_header_world.cpp", "engine/world_parts.h", False),
    ("platform_headers/platform_header_world.cpp", "platform/components.h", True),
    ("src/engine/world.cpp", "harness/automation.h", False),
    ("src/engine/world.cpp", "backends/sdl/draw.h", False),
    ("src/engine/world.cpp", "run/hud.h", False),
    ("src/engine/world.cpp", "engine/scene_loader.h", True),
    ("src/harness/automation.cpp", "backends/sdl/draw.h", False),
    ("src/harness/automation.cpp", "run/hud.h", False),
    ("src/harness/automation.cpp", "engine/scene_loader.h", True),
    ("src/backends/local/local_ads.cpp", "backends/sdl/draw.h", False),
    ("src/backends/local/local_ads.cpp", "run/hud.h", False),
    ("src/backends/local/local_ads.cpp", "engine/scheduler.h", True),
    ("src/backends/sdl/draw.cpp", "backends/openal/openal_audio.h", False),
    ("src/backends/sdl/draw.cpp", "harness/automation.h", False),
    ("src/backends/sdl/draw.cpp", "backends/sdl/draw_context.h", True),
]


def command_of(entries, source):
    for entry in entries:
        if entry["file"].endswith("/" + source):
            return entry
    return None


def probe(entry, header):
    """True when `header` compiles in the place of the entry's source."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
        f.write(f'#include "{header}"\n')
        probe_file = f.name
    try:
        compiled = []
        skip = False
        for arg in args:
            if skip:
                skip = False
                continue
            if arg in ("-o", "-MF", "-MT", "-c"):
                skip = arg != "-c"
                continue
            if arg in ("-MD", "-MMD") or arg == entry["file"] or arg.endswith(os.path.basename(entry["file"])):
                continue
            compiled.append(arg)
        run = subprocess.run([*compiled, "-fsyntax-only", probe_file], cwd=entry["directory"],
                             capture_output=True, text=True)
        return run.returncode == 0, run.stderr
    finally:
        os.unlink(probe_file)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--compile-commands", required=True)
    args = parser.parse_args()
    with open(args.compile_commands) as f:
        entries = json.load(f)

    wrong = []
    for source, header, allowed in PROBES:
        if not os.path.exists(os.path.join(ROOT, "src", header)):
            wrong.append(f"{header}: no such header under src/ (the probe would prove nothing)")
            continue
        entry = command_of(entries, source)
        if entry is None:
            wrong.append(f"{source}: not in the build")
            continue
        found, errors = probe(entry, header)
        if allowed and not found:
            wrong.append(f"{source} cannot include {header}, which its layer may use:\n{errors}")
        if not allowed and (found or "No such file" not in errors):
            wrong.append(f"{source} reaches {header}, which its layer may not include" +
                         ("" if found else f" (it failed otherwise:\n{errors})"))
    for line in wrong:
        print(line)
    print(f"check_layer_roots: {len(PROBES)} probes, {len(wrong)} wrong")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
