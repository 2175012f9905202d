// The game program run headless on its real scenes, and a test river: the real menu, level 2
// and shared includes with a straight river of the test's own obstacles as the game scene.
#pragma once

#include <filesystem>
#include <string>

#include "support/level_contract.h"
#include "support/run_program.h"
#include "support/test_world.h"

namespace zv::test {

inline const std::string kScenes = std::string(ZORVATEL_SOURCE_DIR) + "/scenes";
inline const std::string kScripts = std::string(ZORVATEL_SOURCE_DIR) + "/tests/scenarios/";

inline std::string script(const std::string& name) { return kScripts + name; }

inline ProgramResult run_game(const TempFolder& folder, const std::string& args, const std::string& env = "") {
    return run_program(ZORVATEL_BINARY, "--headless --data-dir " + folder.file("data") + " " + args,
                       folder.path(), env);
}

// A notice from the world about a behaviour: "game: CLASS.CALLBACK on "OBJECT": ...".
inline bool has_behaviour_notice(const std::string& err) { return err.find("game:") != std::string::npos; }

inline bool prints(const ProgramResult& result, const std::string& line) {
    return result.out.find(line + "\n") != std::string::npos;
}

// A scene root whose game scene is a straight test river: the real menu, the real level 2 and
// the real shared includes, assets and checkpoints, with `obstacles` (scene objects) added.
class TestRiver {
public:
    explicit TestRiver(const std::string& obstacles) {
        std::filesystem::create_directories(folder.file("root/scenes"));
        std::filesystem::create_directory_symlink(std::string(ZORVATEL_SOURCE_DIR) + "/assets", folder.file("root/assets"));
        std::filesystem::create_directory_symlink(kScenes + "/shared", folder.file("root/scenes/shared"));
        std::filesystem::create_symlink(kScenes + "/menu.json", folder.file("root/scenes/menu.json"));
        std::filesystem::create_symlink(kScenes + "/level_2.json", folder.file("root/scenes/level_2.json"));
        folder.write("root/scenes/index.json", R"({"scenes": [
            {"index": 0, "name": "menu", "file": "menu.json"},
            {"index": 1, "name": "1", "file": "river.json"},
            {"index": 2, "name": "2", "file": "level_2.json"}]})");
        std::string checkpoints;
        for (int i = 0; i < level_contract()["checkpoints"].get<int>(); ++i)
            checkpoints += R"({"name": "checkpoint_)" + std::to_string(i) + R"(", "position": [0, 1.1]}, )";
        folder.write("root/scenes/river.json", R"({"objects": [
            {"include": "shared/run_state.json"}, {"include": "shared/flight_world.json"},
            {"include": "shared/hud.json"}, {"include": "shared/effects.json"}, )" + checkpoints + R"(
            {"name": "left_bank", "tag": "wall", "position": [-4.25, 60],
             "components": [{"type": "BoxCollider", "trigger": true, "size": [4, 140]}]},
            {"name": "right_bank", "tag": "wall_r", "position": [4.25, 60],
             "components": [{"type": "BoxCollider", "trigger": true, "size": [4, 140]}]},
            )" + obstacles + (obstacles.empty() ? "" : ", ") + R"({"name": "end", "position": [0, 200]}]})");
    }

    ProgramResult fly(const std::string& input_script, double seconds) {
        return run_game(folder, "--scene 1 --seconds " + std::to_string(seconds) + " --input " +
                                    script(input_script) + " --log " + folder.file("log.txt"),
                        "ZORVATEL_ROOT=" + folder.file("root"));
    }
    // Flies an input script given as text.
    ProgramResult fly_text(const std::string& input_text, double seconds) {
        std::string input = folder.write("input.txt", input_text);
        return run_game(folder, "--scene 1 --seconds " + std::to_string(seconds) + " --input " + input +
                                    " --log " + folder.file("log.txt"),
                        "ZORVATEL_ROOT=" + folder.file("root"));
    }
    std::string log() const { return read_text(folder.file("log.txt")); }

    TempFolder folder;
};

}  // namespace zv::test
