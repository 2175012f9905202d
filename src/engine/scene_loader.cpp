// Scenes built whole (every object and template checked before the scene starts), templates
// spawned, and the waiting pieces of a streamed scene built as the view comes near. Reading the
// files is scene_files.cpp's, building an object object_builder.cpp's, the build in steps
// scene_stream.cpp's.
#include "engine/scene_loader.h"

#include <nlohmann/json.hpp>

#include "engine/object_builder.h"
#include "engine/scene_files.h"
#include "platform/world.h"

namespace zv {

using nlohmann::json;

// ---- building scenes and spawning ----------------------------------------------------------------

std::string SceneLoader::build(const SceneEntry& entry, World& world,
                               std::vector<std::shared_ptr<GameObject>>& out, std::vector<LaterEntry>* later) {
    // With `later`, the stepped build is run to its end in this one call. Without it the whole
    // file is built, and no piece is left waiting.
    if (later) {
        std::unique_ptr<SceneBuild> steps = start(entry, world);
        return steps->finish(out, *later);
    }
    return build_file(entry.file, world, out);
}

std::string SceneLoader::build_file(const std::string& path, World& world,
                                    std::vector<std::shared_ptr<GameObject>>& out) {
    std::string error;
    // Only files that passed every check below are in the cache, so a scene that failed is read
    // from disk again on the next try.
    auto cached = cache_.find(path);
    std::shared_ptr<const SceneFileData> file;
    if (cached != cache_.end()) {
        file = cached->second;
    } else {
        file = read_scene_file(path, error);
        if (!file) return error;
    }

    BuildContext context(file, world, false);
    for (auto& entry : file->objects)
        if (!context.build_object(entry, nullptr)) return context.error;
    if (!context.run_fixups()) return context.error;
    if (std::string why = buttons_under_their_backdrop(context.built); !why.empty())
        return file->path + ": " + why;

    // Every template must build too, with its references resolved in this scene.
    for (auto& [name, entry] : file->templates) {
        // A trial build in a context of its own: its objects never reach `out`, and each template
        // is checked apart from the others.
        BuildContext check(file, world, false);
        check.fallback = &context.built;
        if (!check.build_object(entry, nullptr) || !check.run_fixups())
            return "template \"" + name + "\": " + check.error;
    }
    // Nothing is cached or handed over before this point, so on an error `out` is as the caller
    // left it.
    cache_[path] = file;
    out = std::move(context.built);
    return {};
}

GameObject* spawn_template(const ObjectTemplate& stored, World& world, Vec3 position,
                           std::optional<Vec3> euler, std::string& error) {
    auto found = stored.file->templates.find(stored.name);
    if (found == stored.file->templates.end()) {
        error = "no template \"" + stored.name + "\"";
        return nullptr;
    }
    // Objects gather in the context and join the world only after the fixups succeed, so a failed
    // spawn adds none of them.
    BuildContext context(stored.file, world, true);
    GameObject* root = nullptr;
    if (!context.build_object(found->second, nullptr, &root) || !context.run_fixups()) {
        error = context.error;
        return nullptr;
    }
    // Replaces the root's position and rotation from the file. Without `euler` the rotation
    // becomes zero, not the template's own; the scale stays as built.
    root->transform.set_position(position);
    root->transform.set_euler(euler.value_or(Vec3{}));
    world.adopt(context.built);
    return root;
}

GameObject* build_later(const LaterEntry& entry, World& world, std::string& error) {
    // Exceptions are off here, so bad text comes back as a discarded value and is reported through
    // `error`.
    json parsed = json::parse(entry.text, nullptr, false);
    if (parsed.is_discarded()) {
        error = "a waiting piece's text no longer parses";
        return nullptr;
    }
    BuildContext context(entry.file, world, true);
    GameObject* root = nullptr;
    if (!context.build_object(parsed, nullptr, &root) || !context.run_fixups()) {
        error = context.error;
        return nullptr;
    }
    // Unlike a spawned template, the piece keeps the position and rotation its entry gives it.
    world.adopt(context.built);
    return root;
}

const std::string& Template::name() const { return stored_->name; }

}  // namespace zv
