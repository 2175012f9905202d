// Scene files: one JSON file per scene, listed in scenes/index.json by build index and name.
// The loader checks everything before a scene starts and fails with one clear message naming
// the file, the object and the field.
//
//   { "templates": { "bullet": { ...object... } },
//     "objects": [ { "name": "player", "tag": "player", "active": true,
//                    "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//                    "components": [ { "type": "playermovement", "X_runspeed": 2 } ],
//                    "children": [ ... ] },
//                  { "include": "shared/hud.json" } ] }
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/later_entry.h"
#include "platform/math.h"

namespace zv {

class World;
class GameObject;
class ClassRegistry;

struct SceneEntry {
    int index = 0;
    std::string name;
    std::string file;  // path of the scene file
};

struct SceneCatalog {
    std::vector<SceneEntry> scenes;
    const SceneEntry* find(int index) const;
    const SceneEntry* find(const std::string& name) const;
};

// Reads scenes/index.json: {"scenes": [{"index": 0, "name": "menu", "file": "menu.json"}]}.
// File paths come out relative to the index's folder. Empty optional with an error text.
std::optional<SceneCatalog> load_scene_catalog(const std::string& index_path, std::string& error);

// A scene file after its includes were spliced in (scene_loader.cpp).
struct SceneFileData;

// A stored object of a scene file that can be spawned.
struct ObjectTemplate {
    std::shared_ptr<const SceneFileData> file;
    std::string name;
};

// A scene built a few objects at a time, so that a long level loads over frames behind its
// banner. Each object is checked as it is built; the checks between objects come at the end.
class SceneBuild {
public:
    virtual ~SceneBuild() = default;
    // Does about `objects` objects' worth more of the build; true once the scene is built,
    // checked and may be handed over in this frame.
    virtual bool step(std::size_t objects) = 0;
    // Builds whatever is left, then hands over the scene's objects and its waiting pieces, or
    // returns an error text.
    virtual std::string finish(std::vector<std::shared_ptr<GameObject>>& out, std::vector<LaterEntry>& later) = 0;
};

class SceneLoader {
public:
    // A build of the scene in steps (read an entry at a time, with pieces far from its camera
    // left waiting), not yet in the world.
    std::unique_ptr<SceneBuild> start(const SceneEntry& entry, World& world);
    // Builds the scene's objects (not yet in the world) after checking all of it.
    // Returns an error text, empty on success. Given `later`, the scene's text is read an
    // entry at a time, and the pieces beyond the reach of the scene's camera wait there.
    std::string build(const SceneEntry& entry, World& world,
                      std::vector<std::shared_ptr<GameObject>>& out,
                      std::vector<LaterEntry>* later = nullptr);
    std::string build_file(const std::string& path, World& world,
                           std::vector<std::shared_ptr<GameObject>>& out);

private:
    // Included files as parsed, by path: the shared parts every level includes are read once.
    std::shared_ptr<struct ParsedIncludes> included_;
    // Parsed files stay cached: a scene loaded again is not read again.
    std::map<std::string, std::shared_ptr<const SceneFileData>> cache_;
};

// Builds a copy of the template, places its root at `position` (no rotation unless given) and
// adds it to the world. nullptr with an error text.
GameObject* spawn_template(const ObjectTemplate& stored, World& world, Vec3 position,
                           std::optional<Vec3> euler, std::string& error);

}  // namespace zv
