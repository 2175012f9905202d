// A world for engine and behaviour tests: a registry with the engine's classes (and whatever
// the test adds), a captured debug log, keys in memory, silence, and helpers to load scene
// text and run frames.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_clock.h"
#include "engine/scene_loader.h"
#include "platform/class_info.h"
#include "platform/components.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace zv::test {

// The game's own scenes, read from the source tree.
inline std::optional<SceneCatalog> load_game_scenes(std::string& error) {
    return load_scene_catalog(std::string(ZORVATEL_SOURCE_DIR) + "/scenes/index.json", error);
}

// A fresh folder under the system's temporary folder, removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("zv-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << text;
        return file(name);
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

class TestWorld {
public:
    explicit TestWorld(void (*register_more)(ClassRegistry&) = nullptr) {
        register_engine_classes(classes);
        if (register_more) register_more(classes);
        // Class-wide fields outlive a world: every test starts from their registered values.
        classes.reset_class_wide_fields();
        log.capture(true);
        Platform platform;
        platform.log = &log;
        platform.prefs = &prefs;
        platform.data_folder = folder.path();
        platform.clock = [this] { return clock_seconds; };
        world = std::make_unique<World>(classes, platform);
        world->set_scenes(&catalog, &loader);
    }

    // Adds a scene with this JSON text under the given build index and name.
    void add_scene(int index, const std::string& name, const std::string& json_text) {
        std::string path = folder.write("scenes/" + name + ".json", json_text);
        catalog.scenes.push_back({index, name, path});
    }
    // Loads a scene now; fails the test with the loader's message on error.
    void load(int index) {
        std::string error = world->load_now(index);
        ASSERT_EQ(error, "");
    }
    std::string load_error(const std::string& json_text) {
        std::string path = folder.write("scenes/broken.json", json_text);
        std::vector<std::shared_ptr<GameObject>> out;
        return loader.build_file(path, *world, out);
    }

    void frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) world->step(seconds);
    }
    // Frames of exactly one physics step each: the step backlog is cleared before each frame,
    // so the rounding of frame times in the step accumulator never drops or doubles a step.
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            game_clock(*world).drop_step_backlog();
            frames(1, TimeState::kPhysicsStep);
        }
    }
    void run_seconds(double seconds, double frame = 1.0 / 60) {
        int count = static_cast<int>(seconds / frame + 0.5);
        frames(count, frame);
    }

    GameObject& object(const std::string& name) {
        GameObject* found = nullptr;
        for (auto& o : world->objects())
            if (o->name == name) found = o.get();
        if (!found) throw std::runtime_error("no object " + name);
        return *found;
    }
    const std::vector<std::string>& lines() const { return log.captured(); }
    // How often the debug log holds exactly this line, and whether it holds it at all.
    int count_lines(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines()) n += l == line ? 1 : 0;
        return n;
    }
    bool logged(const std::string& line) const { return count_lines(line) > 0; }

    TempFolder folder;
    ClassRegistry classes;
    DebugLog log;
    PreferenceStore prefs;
    SceneCatalog catalog;
    SceneLoader loader;
    std::int64_t clock_seconds = 1'800'000'000;
    std::unique_ptr<World> world;
};

// A field as the automation interface prints it (private fields included).
inline std::string field_text(const Behaviour& behaviour, const std::string& name) {
    const FieldInfo* field = behaviour.class_info().field(name);
    return field ? field->print(&behaviour) : "<no field " + name + ">";
}

}  // namespace zv::test
