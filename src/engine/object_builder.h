// Building scene objects from their entries (engine-internal): the scene loader, the streamed
// build, spawning and the waiting pieces all build through one BuildContext, which checks each
// entry and names the file, the object and the field of the first fault.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/field_codec.h"
#include "engine/scene_files.h"
#include "platform/object.h"
#include "platform/world.h"

namespace zv {

class BuildContext : public LoadContext {
public:
    BuildContext(std::shared_ptr<const SceneFileData> file, World& world, bool spawning)
        : file_(std::move(file)), world_(world), spawning_(spawning) {}

    std::string error;  // the first error, with its place
    std::vector<std::shared_ptr<GameObject>> built;
    // Where names not found among the built objects are looked up: a template's scene.
    const std::vector<std::shared_ptr<GameObject>>* fallback = nullptr;

    void defer(std::function<std::optional<std::string>()> fixup) override {
        fixups_.push_back({place_, std::move(fixup)});
    }

    // Once no built object goes any more, names are looked up in an index (a long level's
    // references would otherwise each walk all its objects).
    void index_names() { indexing_ = true; }
    // Files the objects built since the last call in the index (kept up to date as a long level
    // is built, so that the index costs its last frame nothing).
    void index_new() {
        for (; indexed_ < built.size(); ++indexed_) by_name_[built[indexed_]->name].push_back(built[indexed_].get());
    }

    // Called with each name looked up, before the lookup: waiting pieces of that name are built.
    std::function<void(const std::string&)> before_lookup;
    std::size_t fixup_count() const { return fixups_.size(); }

    GameObject* find_object(const std::string& name_or_path, std::string& why) override {
        std::string head = name_or_path.substr(0, name_or_path.find('/'));
        if (before_lookup) before_lookup(head);
        std::vector<GameObject*> roots = named_in_built(head);
        if (roots.empty() && fallback)
            for (auto& o : *fallback)
                if (o->name == head) roots.push_back(o.get());
        if (roots.empty() && spawning_) {
            // A template names objects of the scene it is spawned into.
            if (GameObject* active = world_.find_object(head)) roots.push_back(active);
            else
                for (auto& o : world_.objects())
                    if (o->name == head) {
                        roots.push_back(o.get());
                        break;
                    }
        }
        if (roots.empty()) {
            why = "no object named \"" + head + "\"";
            return nullptr;
        }
        if (roots.size() > 1) {
            why = "the name \"" + head + "\" is used by " + std::to_string(roots.size()) +
                  " objects; a reference needs it unique";
            return nullptr;
        }
        if (head.size() == name_or_path.size()) return roots[0];
        GameObject* found = roots[0]->find_child(name_or_path.substr(head.size() + 1));
        if (!found) why = "no object at path \"" + name_or_path + "\"";
        return found;
    }

    std::shared_ptr<const ObjectTemplate> find_template(const std::string& name) override {
        if (!file_->templates.count(name)) return nullptr;
        auto stored = std::make_shared<ObjectTemplate>();
        stored->file = file_;
        stored->name = name;
        return stored;
    }

    bool build_object(const nlohmann::json& entry, GameObject* parent, GameObject** out_root = nullptr);

    bool run_fixups() {
        for (auto& [place, fixup] : fixups_)
            if (auto why = fixup()) return fail_at(place, *why);
        return true;
    }

private:
    bool fail(const std::string& why) { return fail_at(place_, why); }
    bool fail_at(const std::string& place, const std::string& why) {
        if (error.empty()) error = file_->path + ": " + place + why;
        return false;
    }
    std::vector<GameObject*> named_in_built(const std::string& name) {
        std::vector<GameObject*> found;
        if (!indexing_) {
            for (auto& o : built)
                if (o->name == name) found.push_back(o.get());
            return found;
        }
        index_new();
        auto at = by_name_.find(name);
        if (at != by_name_.end()) found = at->second;
        return found;
    }
    bool set_transform(GameObject& object, const nlohmann::json& entry);
    bool add_component(GameObject& object, const nlohmann::json& entry);

    std::shared_ptr<const SceneFileData> file_;
    World& world_;
    bool spawning_;
    std::string place_;
    std::vector<std::pair<std::string, std::function<std::optional<std::string>()>>> fixups_;
    bool indexing_ = false;
    std::size_t indexed_ = 0;
    std::unordered_map<std::string, std::vector<GameObject*>> by_name_;
};

// The first button that lies outside the backdrop it sits on, as an error text (empty: none).
std::string buttons_under_their_backdrop(const std::vector<std::shared_ptr<GameObject>>& built);

}  // namespace zv
