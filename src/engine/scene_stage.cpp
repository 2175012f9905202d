/*
 * Takes requests for the next scene and builds it, whole or over several frames. A request only
 * records a build index found in the catalog; take_request hands it out once its files are ready.
 * The stepped way then runs begin_build, step_build until it returns true, and finish_build.
 * set_scenes has to come first, and its catalog and loader are kept as plain pointers that must
 * outlive their use here.
 */
#include "engine/scene_stage.h"

#include "engine/scene_loader.h"
#include "platform/log.h"

namespace zv {

SceneStage::SceneStage() = default;
SceneStage::~SceneStage() = default;

void SceneStage::begin_build(int build_index, World& world) {
    // Asking again for the same scene keeps the progress made; another index drops the old build.
    if (pending_ && pending_index_ == build_index) return;
    cancel_build();
    const SceneEntry* entry = catalog_ && loader_ ? catalog_->find(build_index) : nullptr;
    if (!entry) return;
    pending_ = loader_->start(*entry, world);
    pending_index_ = build_index;
}

// True also when nothing is pending, so a caller does not wait forever; finish_build then returns
// the error.
bool SceneStage::step_build() { return !pending_ || pending_->step(kObjectsPerFrame); }

std::string SceneStage::finish_build(int& build_index, std::vector<std::shared_ptr<GameObject>>& staged,
                                     std::vector<LaterEntry>& waiting) {
    // Taken out first, so the stage is free for a new build even if finish() fails.
    std::unique_ptr<SceneBuild> build = std::move(pending_);
    build_index = pending_index_;
    pending_index_ = -1;
    if (!build) return "no scene is being built";
    return build->finish(staged, waiting);
}

void SceneStage::cancel_build() {
    pending_.reset();
    pending_index_ = -1;
}

void SceneStage::set_scenes(const SceneCatalog* catalog, SceneLoader* loader) {
    catalog_ = catalog;
    loader_ = loader;
}

bool SceneStage::request(int build_index) {
    if (!catalog_ || !catalog_->find(build_index)) {
        notice("scenes", "no scene with build index " + std::to_string(build_index));
        return false;
    }
    requested_ = build_index;
    return true;
}

bool SceneStage::request(const std::string& name) {
    const SceneEntry* entry = catalog_ ? catalog_->find(name) : nullptr;
    if (!entry) {
        notice("scenes", "no scene named \"" + name + "\"");
        return false;
    }
    requested_ = entry->index;
    return true;
}

int SceneStage::take_request() {
    // A new request beats a waiting one: with 3 requested and 5 waiting, 3 is taken and 5
    // forgotten. If the files of 3 are not ready, it waits in turn and is tried again on the next
    // call.
    int index = requested_ >= 0 ? requested_ : waiting_;
    requested_ = -1;
    waiting_ = -1;
    if (index >= 0 && files_ready_ && !files_ready_(index)) {
        waiting_ = index;
        return -1;
    }
    return index;
}

std::string SceneStage::build(int build_index, World& world, std::vector<std::shared_ptr<GameObject>>& staged,
                              std::vector<LaterEntry>* waiting) const {
    if (!catalog_ || !loader_) return "no scenes are set up";
    const SceneEntry* entry = catalog_->find(build_index);
    if (!entry) return "no scene with build index " + std::to_string(build_index);
    return loader_->build(*entry, world, staged, waiting);
}

std::string SceneStage::name() const {
    const SceneEntry* entry = catalog_ ? catalog_->find(index_) : nullptr;
    return entry ? entry->name : std::string();
}

void SceneStage::failed(const std::string& error) {
    load_error_ = error;
    notice("scenes", error);
}

}  // namespace zv
