#!/usr/bin/env python3
"""The layers check on small source trees: each include against the arrows is named with its
file and line, and the includes the arrows allow pass."""
import json
import os
import shutil
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

# (file under src/, the include line, the problem's words or None when it is allowed)
CASES = [
    ("world/bridges.cpp", '#include "engine/ui.h"', "the game may not reach the engine"),
    ("run/lives.h", '#include "app/settings.h"', "the game may not reach the app"),
    ("harness/headless_runner.cpp", '#include "backends/sdl/draw.h"', "the harness may not reach the backends"),
    ("engine/world.cpp", '#include "harness/automation.h"', "the engine may not reach the harness"),
    ("platform/world.h", '#include "engine/scheduler.h"', "the platform may not reach the engine"),
    ("backends/local/local_ads.cpp", '#include "backends/sdl/draw.h"', "one backend never reaches another's"),
    ("backends/sdl/draw.cpp", '#include "run/hud.h"', "the backends may not reach the game"),
    ("app/settings.cpp", "#include <nlohmann/json.hpp>", "JSON (nlohmann/json.hpp), which only the engine"),
    ("backends/local/local_notifications.cpp", "#include <nlohmann/json_fwd.hpp>", "only the engine"),
    ("services/save_data.cpp", "#include <fmt/format.h>", "fmt (fmt/format.h), which only the engine"),
    ("combat/guns.cpp", "#include <box2d/box2d.h>", "Box2D"),
    ("app/game_loop.cpp", "#include <SDL2/SDL.h>", "SDL (SDL2/SDL.h), which only the backends"),
    ("engine/audio_silent.cpp", "#include <AL/al.h>", "OpenAL"),
    ("harness/automation.cpp", "#include <sndfile.h>", "libsndfile"),
    ("tools/stray.cpp", "#include <vector>", "is in no layer's folder"),
    ("web/web_main.cpp", '#include "loose.h"', "which is in no layer's folder"),
    ("harness/automation.cpp", '#include "engine/field_codec.h"', None),
    ("backends/sdl/world_pass.cpp", '#include "engine/tile_layer.h"', None),
    ("backends/openal/sound_file.cpp", "#include <sndfile.h>", None),
    ("backends/sdl/draw.cpp", "#include <SDL2/SDL_ttf.h>", None),
    ("backends/sdl/draw.cpp", '#include "backends/sdl/draw_context.h"', None),
    ("engine/scene_loader.cpp", "#include <nlohmann/json.hpp>", None),
    ("engine/physics.cpp", "#include <box2d/box2d.h>", None),
    ("game_registry.cpp", '#include "services/adverts.h"', None),
    ("combat/fuel.cpp", '#include "platform/world.h"', None),
    ("app/run_app.cpp", '#include "backends/openal/openal_audio.h"', None),
    ("web/web_main.cpp", '#include "web/frame_costs.h"', None),
    ("main.cpp", '#include "app/run_app.h"', None),
    # The game folders, from the lowest: services, run, combat, world.
    ("services/save_data.cpp", '#include "run/hud.h"', "services stands below run in the game folders' order"),
    ("run/lives.cpp", '#include "world/tilt.h"', "run stands below world in the game folders' order"),
    ("run/crash.h", '#include "combat/bullets.h"', "run stands below combat in the game folders' order"),
    ("combat/bullets.cpp", '#include "world/level_banner.h"', "combat stands below world"),
    ("world/bridges.cpp", '#include "combat/bullets.h"', None),
    ("world/pause_panel.cpp", '#include "run/crash.h"', None),
    ("combat/fuel.cpp", '#include "run/life_end.h"', None),
    ("run/crash.cpp", '#include "services/low_fuel_warning.h"', None),
    ("services/settings_menu.cpp", '#include "services/named_sounds.h"', None),
    ("game_registry.cpp", '#include "world/bridges.h"', None),
]


def check_one(relative, line):
    with mock.patch.object(check_layers, "CROSSINGS", []), tempfile.TemporaryDirectory() as root:
        path = os.path.join(root, "src", relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write("// a file\n\n" + line + "\n")
        problems, _ = check_layers.check(root)
        return problems


class CheckLayers(unittest.TestCase):
    def test_each_include_against_the_arrows_is_named_with_its_file_and_line(self):
        for relative, line, words in CASES:
            with self.subTest(file=relative, include=line):
                problems = check_one(relative, line)
                if words is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    # A file outside the layers is named on its first line, an include on its own.
                    number = 1 if words == "is in no layer's folder" else 3
                    where = f"src/{relative}:{number}:"
                    self.assertTrue(problems[0].startswith(where), problems[0])
                    self.assertIn(words, problems[0])

    def test_a_needed_crossing_is_a_note_and_one_gone_is_named(self):
        file, header = "src/run/lives.cpp", "combat/fuel.h"
        crossing = [(file, header, "a partner link")]
        with mock.patch.object(check_layers, "CROSSINGS", crossing), tempfile.TemporaryDirectory() as root:
            write(root, file, f'#include "{header}"\n')
            problems, notes = check_layers.check(root)
            self.assertEqual(problems, [])
            self.assertTrue(any(note.startswith(f"{file}:1:") for note in notes), notes)
            write(root, file, "// no longer\n")
            problems, _ = check_layers.check(root)
            self.assertEqual(problems, [f"{file}: no longer includes {header}; its crossing entry must go"])

    def test_an_allowance_for_a_change_under_way_is_a_note_not_a_failure(self):
        file, header = "src/platform/object.h", "engine/draw_blend.h"
        allowance = [(file, header, "until a change under way lands")]
        with mock.patch.object(check_layers, "PENDING", allowance), mock.patch.object(check_layers, "CROSSINGS", []), \
                tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, file)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as out:
                out.write(f'#include "{header}"\n')
            problems, notes = check_layers.check(root)
        self.assertEqual(problems, [])
        self.assertTrue(any(note.startswith(f"{file}:1:") for note in notes), notes)


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(text)
    return path


@unittest.skipUnless(shutil.which("c++"), "needs a C++ compiler")
class CheckReached(unittest.TestCase):
    """A library header reached through another layer's header, with a stand-in library."""

    def reached(self, harness_include):
        with tempfile.TemporaryDirectory() as root:
            write(root, "lib/nlohmann/json.hpp", "#pragma once\n")
            write(root, "src/engine/codec.h", "#pragma once\n#include <nlohmann/json.hpp>\n")
            write(root, "src/engine/print.h", "#pragma once\n#include <string>\n")
            write(root, "src/engine/codec.cpp", '#include "engine/codec.h"\n')
            runner = write(root, "src/harness/runner.cpp", f'#include "{harness_include}"\n')
            commands = [{"directory": root, "file": path,
                         "command": f"c++ -std=c++20 -I {root}/src -I {root}/lib -o x.o -c {path}"}
                        for path in (runner, os.path.join(root, "src/engine/codec.cpp"))]
            with open(os.path.join(root, "compile_commands.json"), "w") as out:
                json.dump(commands, out)
            return check_layers.check_reached(root, os.path.join(root, "compile_commands.json"))

    def test_a_library_reached_through_an_allowed_header_is_named_with_the_chain(self):
        self.assertEqual(self.reached("engine/codec.h"),
                         ["src/harness/runner.cpp: reaches JSON, which only the engine may use, "
                          "through src/engine/codec.h -> lib/nlohmann/json.hpp"])

    def test_an_allowed_header_free_of_libraries_passes_and_the_engine_may_use_its_own(self):
        self.assertEqual(self.reached("engine/print.h"), [])


if __name__ == "__main__":
    unittest.main()
