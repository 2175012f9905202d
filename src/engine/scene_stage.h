// The scene stage: the catalog of scenes, the load a frame asked for (the last request of a
// frame wins), the scene on the stage, and the error of a load that failed during play.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/later_entry.h"
#include "platform/world.h"

namespace zv {

class SceneStage {
public:
    void set_scenes(const SceneCatalog* catalog, SceneLoader* loader);
    const SceneCatalog* catalog() const { return catalog_; }

    // False (and a notice) for an unknown scene.
    bool request(int build_index);
    bool request(const std::string& name);
    // The scene this frame asked for, once; -1 when none.
    int take_request();

    // Builds the objects of a scene for the world, without touching the world's objects: a
    // broken scene leaves the old one standing. Returns an error text, empty on success.
    // Given `waiting`, the pieces far from the scene's camera wait there unbuilt (SceneLoader).
    std::string build(int build_index, World& world, std::vector<std::shared_ptr<GameObject>>& staged,
                      std::vector<LaterEntry>* waiting = nullptr) const;
    void showing(int build_index) { index_ = build_index; }

    int index() const { return index_; }
    std::string name() const;
    const std::string& load_error() const { return load_error_; }
    void failed(const std::string& error);

private:
    const SceneCatalog* catalog_ = nullptr;
    SceneLoader* loader_ = nullptr;
    int index_ = -1;
    int requested_ = -1;
    std::string load_error_;
};

}  // namespace zv
