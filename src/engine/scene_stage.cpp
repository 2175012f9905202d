#include "engine/scene_stage.h"

#include "engine/scene_loader.h"
#include "platform/log.h"

namespace zv {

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
    int index = requested_;
    requested_ = -1;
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
