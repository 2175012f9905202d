// The scene stage: the catalog of scenes, the load a frame asked for (the last request of a
// frame wins), the scene on the stage, and the error of a load that failed during play.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/later_entry.h"
#include "platform/world.h"

namespace zv {

class SceneBuild;

class SceneStage {
public:
    // A load asked for during play is built over frames, about this many objects a frame, so
    // that no frame of a long level's load runs long; a short scene is in by its first frame.
    static constexpr std::size_t kObjectsPerFrame = 400;

    SceneStage();
    ~SceneStage();
    SceneStage(const SceneStage&) = delete;
    SceneStage& operator=(const SceneStage&) = delete;

    void set_scenes(const SceneCatalog* catalog, SceneLoader* loader);
    const SceneCatalog* catalog() const { return catalog_; }

    // False (and a notice) for an unknown scene.
    bool request(int build_index);
    bool request(const std::string& name);
    // Whether all the files of a scene are here to be read (a browser fetches a level's files
    // when it is first needed); without a check, always.
    void set_files_check(std::function<bool(int build_index)> check) { files_ready_ = std::move(check); }
    // The scene this frame asked for, once, or the one asked for earlier whose files came;
    // -1 when none. A scene whose files are not all here waits (waiting_for_files()) and is
    // asked about again at the next call, unless a newer request takes its place.
    int take_request();
    bool waiting_for_files() const { return waiting_ >= 0; }

    // Builds the objects of a scene for the world, without touching the world's objects: a
    // broken scene leaves the old one standing. Returns an error text, empty on success.
    // Given `waiting`, the pieces far from the scene's camera wait there unbuilt (SceneLoader).
    std::string build(int build_index, World& world, std::vector<std::shared_ptr<GameObject>>& staged,
                      std::vector<LaterEntry>* waiting = nullptr) const;
    void showing(int build_index) { index_ = build_index; }

    // Starts the build of a scene asked for during play (keeps the one under way for the same
    // scene); building() until finish_build hands it over.
    void begin_build(int build_index, World& world);
    bool building() const { return pending_ != nullptr; }
    // One frame's share of the build; true once it is ready to be handed over.
    bool step_build();
    // The scene built, its objects and waiting pieces, or an error text; the build is over.
    std::string finish_build(int& build_index, std::vector<std::shared_ptr<GameObject>>& staged,
                             std::vector<LaterEntry>& waiting);
    void cancel_build();

    int index() const { return index_; }
    std::string name() const;
    const std::string& load_error() const { return load_error_; }
    void failed(const std::string& error);

private:
    const SceneCatalog* catalog_ = nullptr;
    SceneLoader* loader_ = nullptr;
    int index_ = -1;
    int requested_ = -1;
    int waiting_ = -1;  // asked for, its files not all here yet
    std::function<bool(int)> files_ready_;
    std::string load_error_;
    std::unique_ptr<SceneBuild> pending_;
    int pending_index_ = -1;
};

}  // namespace zv
