#!/usr/bin/env python3
"""Checks the arrows between the layers on every #include line of the sources under src/.

A layer may include its own headers and those of the layers it stands on:
    platform  -> platform
    engine    -> platform
    harness   -> engine, platform
    backends  -> platform, engine (each backend its own folder, never another backend's)
    game      -> platform                  (src/run, combat, world, services, game_registry)
    app       -> everything                (src/app, src/web, src/windows, src/main.cpp)
and the libraries belong to one layer each: JSON, fmt and Box2D to the engine; SDL, OpenAL
and libsndfile to the backends.

Inside the game the four folders stand in a declared order, each on the ones before it:
    services  -> services                  (saves, sound and the low-fuel warning, menus, adverts)
    run       -> services                  (run state and HUD, the aircraft, its lives and crashes)
    combat    -> run, services             (fuel, weapons, bullets, shields, effects)
    world     -> combat, run, services     (bridges, enemies, controls, level flow, pause panel)
and game_registry.* registers them all. An include against that order is named like any other,
unless it is one of the CROSSINGS below, each with the reason it is still needed; those are
notes, and a crossing that has gone is named so that its entry goes too.

Usage: tools/check_layers.py [--root DIR] [--compile-commands FILE]
DIR holds src/ (the repository by default). Prints "FILE:LINE: why" for each include against
the arrows; exit 1 when there is one.

The libraries' headers sit in the system's include folder, where every target finds them, so
the build alone cannot stop a layer reaching one through another layer's header (the harness
including an engine header that includes JSON). With --compile-commands (a build's
compile_commands.json) each source outside the engine is also preprocessed as it is built, and
a library header it reaches at any depth is named with the chain of includes that leads to it.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

GAME_FOLDERS = ("run", "combat", "world", "services")
# The game folders from the lowest: each may include its own and those before it.
GAME_ORDER = ("services", "run", "combat", "world")
LAYERS = ("platform", "engine", "harness", "backends", "game", "app")
# The layers each layer may include, besides its own.
MAY_INCLUDE = {
    "platform": set(),
    "engine": {"platform"},
    "harness": {"engine", "platform"},
    "backends": {"platform", "engine"},
    "game": {"platform"},
    "app": set(LAYERS),
}
# Library headers (by the start of their include path) and the one layer that may use them.
LIBRARIES = [
    (re.compile(r"^nlohmann/"), "JSON", "engine"),
    (re.compile(r"^fmt/"), "fmt", "engine"),
    (re.compile(r"^box2d/"), "Box2D", "engine"),
    (re.compile(r"^SDL"), "SDL", "backends"),
    (re.compile(r"^AL/"), "OpenAL", "backends"),
    (re.compile(r"^sndfile"), "libsndfile", "backends"),
]
# Includes against the arrows that another change under way removes: (file, header, why).
# Each is reported as a note while it lasts, and as stale once it is gone.
PENDING = [
]
# Includes against the game folders' order that are still needed: (file, header, why). Each is
# a typed partner link the behaviours' data model gives a class of a lower folder to one of a
# higher folder (a field holding that behaviour, found at creation or the first tick, and
# followed). Notes while they last; one that has gone is a problem until its entry goes.
CROSSINGS = [
    ("src/run/camera_follow.cpp", "world/bridges.h", "followtheplayer.b, the scene's bridge found on creation"),
    ("src/run/hud.cpp", "world/bridges.h", "manager.bridge, the scene's bridge found at the first tick"),
    ("src/run/lives.cpp", "world/bridges.h", "player.b, the scene's bridge found on creation"),
    ("src/run/lives.cpp", "world/level_flow.h", "player: taps start the aircraft once the start button is gone"),
    ("src/run/lives.cpp", "combat/fuel.h", "player.bar, the gauge's needle it fills, drains and holds"),
    ("src/run/lives.cpp", "combat/shields.h", "player.sheld: the shields decide which contacts kill"),
    ("src/run/respawn.cpp", "combat/fuel.h", "player.bar: the needle to E at a death, to F at the respawn"),
    ("src/run/steering.cpp", "combat/fuel.h", "playermovement.bar: the first tap starts the needle"),
    ("src/run/crash.cpp", "combat/fuel.h", "player_collider_death.bar, the countdown every crash halts"),
    ("src/run/crash.cpp", "combat/shields.h", "player_collider_death: the red shield lets a ship pass"),
    ("src/services/adverts.cpp", "run/hud.h", "ADS: a rewarded video pays its cash into manager"),
    ("src/services/adverts.cpp", "run/run_recorder.h", "ADS: a run's record notes a video's pay for its replay"),
    ("src/services/menu_buttons.cpp", "combat/main_weapon.h", "the aircraft bought is shoot.flight"),
    ("src/services/menu_buttons.cpp", "run/hud.h", "the buttons' cash, score and panels of manager"),
    ("src/services/menu_buttons.cpp", "run/lives.h", "the buttons' plyr, the aircraft"),
    ("src/services/menu_buttons.cpp", "run/run_lives.h", "PLAY starts a new run"),
    ("src/services/menu_buttons.cpp", "run/small_player.h", "the buttons' sm, the menu's small aircraft"),
    ("src/services/settings_menu.cpp", "run/crash.h", "settings_menu_controler.panle, whose panel hides fire_mode2"),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")


def layer_of_source(relative):
    """The layer of a file by its path under src/, and its backend's folder if it has one."""
    parts = relative.split("/")
    if parts[0] in ("platform", "engine", "harness"):
        return parts[0], None
    if parts[0] == "backends":
        return "backends", parts[1] if len(parts) > 2 else None
    if parts[0] in GAME_FOLDERS:
        return "game", parts[0]
    if parts[0].startswith("game_registry."):
        return "game", None
    if parts[0] in ("app", "web", "windows") or relative == "main.cpp":
        return "app", None
    return None, None


def game_folder(relative):
    """The game folder of a path under src/ ("run", ...), or None (game_registry, other layers)."""
    folder = relative.split("/")[0]
    return folder if folder in GAME_FOLDERS else None


def layer_of_header(header):
    """The layer a quoted include reaches, and its backend's folder if it has one."""
    return layer_of_source(header) if "/" in header or header.startswith("game_registry.") else (None, None)


def problem(layer, backend, quoted, header):
    """Why including `header` from a file of `layer` breaks the arrows, or None."""
    if not quoted:
        for pattern, library, owner in LIBRARIES:
            if pattern.match(header) and layer != owner:
                return f"includes {library} ({header}), which only the {owner} may use"
        return None
    reached, reached_backend = layer_of_header(header)
    if reached is None:
        return f"includes {header}, which is in no layer's folder"
    if reached == layer:
        if layer == "backends" and reached_backend != backend:
            return f"includes {header}: one backend never reaches another's headers"
        if layer == "game":
            return game_order_problem(backend, header)
        return None
    if reached not in MAY_INCLUDE[layer]:
        return f"includes {header}: the {layer} may not reach the {reached}"
    return None


def game_order_problem(folder, header):
    """Why a game file of `folder` may not include `header` of another game folder, or None."""
    reached = game_folder(header)
    if folder is None or reached is None or reached == folder:
        return None
    if GAME_ORDER.index(reached) > GAME_ORDER.index(folder):
        return f"includes {header}: {folder} stands below {reached} in the game folders' order"
    return None


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            found = INCLUDE.match(line)
            if found:
                yield number, found.group(1) == '"', found.group(2)


def check(root):
    """(problems, notes): lines "FILE:LINE: why" for the includes against the arrows."""
    problems, notes = [], []
    pending_seen, crossings_seen = set(), set()
    src = os.path.join(root, "src")
    for folder, _, files in sorted(os.walk(src)):
        for name in sorted(files):
            if not SOURCE.search(name):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            shown = "src/" + relative
            layer, backend = layer_of_source(relative)
            if layer is None:
                problems.append(f"{shown}:1: is in no layer's folder")
                continue
            for number, quoted, header in includes(path):
                why = problem(layer, backend, quoted, header)
                if why is None:
                    continue
                pending = [p for p in PENDING if p[0] == shown and p[1] == header]
                crossing = [c for c in CROSSINGS if c[0] == shown and c[1] == header]
                if pending:
                    pending_seen.add(pending[0])
                    notes.append(f"{shown}:{number}: {why} (allowed {pending[0][2]})")
                elif crossing:
                    crossings_seen.add(crossing[0])
                    notes.append(f"{shown}:{number}: {why} (still needed: {crossing[0][2]})")
                else:
                    problems.append(f"{shown}:{number}: {why}")
    for entry in PENDING:
        if entry not in pending_seen:
            notes.append(f"{entry[0]}: no longer includes {entry[1]}; its allowance can go")
    for entry in CROSSINGS:
        if entry not in crossings_seen:
            problems.append(f"{entry[0]}: no longer includes {entry[1]}; its crossing entry must go")
    return problems, notes


# ---- what a source reaches at any depth -------------------------------------------------------

def library_of_path(path):
    """(library, owner) of a header file on disk, or None for any other file."""
    for pattern, library, owner in LIBRARIES:
        parts = path.split("/")
        for i in range(len(parts) - 1, 0, -1):
            if pattern.match("/".join(parts[i:])):
                return library, owner
    return None


def include_tree_command(entry):
    """The entry's compile command turned into one that prints its include tree (-H)."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif word not in ("-c", "-MD", "-MMD"):
            out.append(word)
    return out + ["-E", "-H", "-o", os.devnull]


def reached_libraries(entry):
    """For each library header the source reaches: the chain of includes leading to it."""
    run = subprocess.run(include_tree_command(entry), cwd=entry["directory"], capture_output=True,
                         text=True)
    if run.returncode != 0:
        errors = [line for line in run.stderr.splitlines() if "error" in line]
        raise RuntimeError(errors[0] if errors else run.stderr.strip())
    chain, found = [], []
    for line in run.stderr.splitlines():
        tree = re.match(r"^(\.+) (.+)$", line)
        if not tree:
            continue
        depth, path = len(tree.group(1)), os.path.realpath(tree.group(2))
        del chain[depth - 1:]
        if any(library_of_path(p) for p in chain):
            continue  # inside a library: its own headers are its business
        chain.append(path)
        if library_of_path(path):
            found.append(list(chain))
    return found


def check_reached(root, compile_commands, jobs=4):
    """Problems "FILE: reaches LIBRARY (header) through a -> b", one per library and source."""
    with open(compile_commands) as text:
        entries = json.load(text)
    src = os.path.realpath(os.path.join(root, "src")) + os.sep
    chosen = []
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if path.startswith(src):
            layer, _ = layer_of_source(os.path.relpath(path, src).replace(os.sep, "/"))
            if layer not in (None, "engine"):
                chosen.append((path, layer, entry))
    problems = []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        trees = pool.map(lambda job: reached_libraries(job[2]), chosen)
        for (path, layer, _), chains in zip(chosen, trees):
            shown = os.path.relpath(path, root)
            named = set()
            for chain in chains:
                library, owner = library_of_path(chain[-1])
                if owner == layer or library in named:
                    continue
                named.add(library)
                steps = " -> ".join(os.path.relpath(p, root) if p.startswith(os.path.realpath(root))
                                    else p for p in chain)
                problems.append(f"{shown}: reaches {library}, which only the {owner} may use, "
                                f"through {steps}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--compile-commands", help="also check what each source reaches at any depth")
    args = parser.parse_args()
    problems, notes = check(args.root)
    if args.compile_commands:
        problems += check_reached(args.root, args.compile_commands)
    for line in notes:
        print("note: " + line)
    for line in problems:
        print(line)
    if problems:
        print(f"check_layers: {len(problems)} include(s) against the arrows between the layers")
        return 1
    print("check_layers: every include keeps to the arrows between the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
