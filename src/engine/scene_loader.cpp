#include "engine/scene_loader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/awake_band.h"
#include "engine/field_codec.h"
#include "engine/json_split.h"
#include "engine/ui.h"
#include "platform/class_info.h"
#include "platform/components.h"
#include "platform/files.h"
#include "platform/object.h"
#include "platform/world.h"

namespace zv {

using nlohmann::json;

// ---- the catalog ------------------------------------------------------------------------------

const SceneEntry* SceneCatalog::find(int index) const {
    for (auto& s : scenes)
        if (s.index == index) return &s;
    return nullptr;
}

const SceneEntry* SceneCatalog::find(const std::string& name) const {
    for (auto& s : scenes)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {

// Scenes nest a dozen levels deep; far deeper nesting is a broken file, and taking it in
// would cost stack in every step that walks the values.
constexpr int kMaxNesting = 100;

// How deep lists and objects nest, counted over the text (brackets inside strings excluded),
// stopping as soon as it passes `limit`.
int nesting_depth(const std::vector<std::uint8_t>& text, int limit) {
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (std::uint8_t c : text) {
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::optional<json> parse_json_file(const std::string& path, std::string& error) {
    std::string problem;
    auto bytes = read_file(path, 16u << 20, &problem);
    if (!bytes) {
        error = path + ": cannot be read" + (problem.empty() ? "" : " (it " + problem + ")");
        return std::nullopt;
    }
    if (nesting_depth(*bytes, kMaxNesting) > kMaxNesting) {
        error = path + ": lists and objects nest more than " + std::to_string(kMaxNesting) + " deep";
        return std::nullopt;
    }
    try {
        return json::parse(bytes->begin(), bytes->end());
    } catch (const json::exception& e) {  // parse errors, and numbers beyond any range (1e400)
        error = path + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

// A scene's build index: a small whole number.
bool is_build_index(const json& v) {
    return v.is_number_integer() && !v.is_number_unsigned() ? v.get<std::int64_t>() >= 0 &&
                                                                  v.get<std::int64_t>() <= 1000
                                                            : v.is_number_unsigned() && v.get<std::uint64_t>() <= 1000;
}

std::string folder_of(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

std::optional<SceneCatalog> load_scene_catalog(const std::string& index_path, std::string& error) {
    auto root = parse_json_file(index_path, error);
    if (!root) return std::nullopt;
    if (!root->is_object() || !(*root)["scenes"].is_array()) {
        error = index_path + ": expected {\"scenes\": [...]}";
        return std::nullopt;
    }
    SceneCatalog catalog;
    std::string folder = folder_of(index_path);
    for (auto& s : (*root)["scenes"]) {
        if (!s.is_object() || !s["index"].is_number_integer() || !s["name"].is_string() ||
            !s["file"].is_string()) {
            error = index_path + ": each scene needs \"index\", \"name\" and \"file\"";
            return std::nullopt;
        }
        if (!is_build_index(s["index"])) {
            error = index_path + ": scene index " + s["index"].dump() + " is not a build index (0 to 1000)";
            return std::nullopt;
        }
        SceneEntry entry{s["index"].get<int>(), s["name"].get<std::string>(),
                         folder + "/" + s["file"].get<std::string>()};
        if (catalog.find(entry.index) || catalog.find(entry.name)) {
            error = index_path + ": scene " + entry.name + " is listed twice";
            return std::nullopt;
        }
        catalog.scenes.push_back(entry);
    }
    return catalog;
}

// ---- reading files and includes ----------------------------------------------------------------

// A scene file after its includes were spliced in: its objects and its named templates.
struct SceneFileData {
    std::string path;
    std::string folder;  // where includes are looked up
    json objects = json::array();
    std::map<std::string, json> templates;
};

namespace {

// Included files read before, by path (given a cache): the shared parts every level includes.
using ParsedFiles = std::map<std::string, json>;
}  // namespace

struct ParsedIncludes {
    ParsedFiles files;
};

namespace {

bool splice(const std::string& path, const std::string& base_folder, SceneFileData& into,
            std::set<std::string>& visiting, std::string& error, ParsedFiles* parsed = nullptr) {
    if (!visiting.insert(path).second) {
        error = path + ": includes itself";
        return false;
    }
    std::optional<json> read;
    const json* root = nullptr;
    if (auto found = parsed ? parsed->find(path) : ParsedFiles::iterator{}; parsed && found != parsed->end()) {
        root = &found->second;
    } else {
        read = parse_json_file(path, error);
        if (!read) return false;
        root = parsed ? &((*parsed)[path] = std::move(*read)) : &*read;
    }
    if (!root->is_object()) {
        error = path + ": expected an object with \"objects\"";
        return false;
    }
    for (auto& [key, value] : root->items())
        if (key != "objects" && key != "templates") {
            error = path + ": unknown key \"" + key + "\"";
            return false;
        }
    if (root->contains("templates")) {
        if (!(*root)["templates"].is_object()) {
            error = path + ": \"templates\" must be an object of named object entries";
            return false;
        }
        for (auto& [name, entry] : (*root)["templates"].items()) {
            if (into.templates.count(name)) {
                error = path + ": template \"" + name + "\" is defined twice";
                return false;
            }
            into.templates[name] = entry;
        }
    }
    json objects = root->value("objects", json::array());
    if (!objects.is_array()) {
        error = path + ": \"objects\" must be a list";
        return false;
    }
    for (auto& entry : objects) {
        if (entry.is_object() && entry.contains("include")) {
            if (!entry["include"].is_string() || entry.size() != 1) {
                error = path + ": an include entry is {\"include\": \"file.json\"}";
                return false;
            }
            std::string included = base_folder + "/" + entry["include"].get<std::string>();
            if (!splice(included, base_folder, into, visiting, error, parsed)) {
                error = path + ": in the include \"" + entry["include"].get<std::string>() +
                        "\": " + error;
                return false;
            }
            continue;
        }
        into.objects.push_back(entry);
    }
    visiting.erase(path);
    return true;
}

// Reads a scene file and splices its includes. Empty with an error text.
std::shared_ptr<const SceneFileData> read_scene_file(const std::string& path, std::string& error) {
    auto data = std::make_shared<SceneFileData>();
    data->path = path;
    data->folder = folder_of(path);
    std::set<std::string> visiting;
    if (!splice(path, data->folder, *data, visiting, error)) return nullptr;
    return data;
}

}  // namespace

// ---- building objects --------------------------------------------------------------------------

namespace {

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

    // Called with each name looked up, before the lookup: waiting pieces of that name are built.
    std::function<void(const std::string&)> before_lookup;
    std::size_t fixup_count() const { return fixups_.size(); }

    GameObject* find_object(const std::string& name_or_path, std::string& why) override {
        std::string head = name_or_path.substr(0, name_or_path.find('/'));
        if (before_lookup) before_lookup(head);
        std::vector<GameObject*> roots;
        for (auto& o : built)
            if (o->name == head) roots.push_back(o.get());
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

    bool build_object(const json& entry, GameObject* parent, GameObject** out_root = nullptr);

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
    bool set_transform(GameObject& object, const json& entry);
    bool add_component(GameObject& object, const json& entry);

    std::shared_ptr<const SceneFileData> file_;
    World& world_;
    bool spawning_;
    std::string place_;
    std::vector<std::pair<std::string, std::function<std::optional<std::string>()>>> fixups_;
};

const std::set<std::string> kObjectKeys = {"name",  "tag",        "active",  "position",
                                           "rotation", "scale", "components", "children"};

bool BuildContext::build_object(const json& entry, GameObject* parent, GameObject** out_root) {
    if (!entry.is_object()) return fail("an object entry must be a JSON object");
    if (!entry.contains("name") || !entry["name"].is_string())
        return fail("an object needs a \"name\" text");
    std::string name = entry["name"].get<std::string>();
    std::string saved_place = place_;
    place_ = saved_place + "object \"" + name + "\": ";
    for (auto& [key, value] : entry.items())
        if (!kObjectKeys.count(key)) return fail("unknown key \"" + key + "\"");

    auto object = std::make_shared<GameObject>(world_, name);
    if (parent) object->set_parent(parent);
    built.push_back(object);
    if (out_root) *out_root = object.get();

    if (entry.contains("tag")) {
        if (!entry["tag"].is_string()) return fail("\"tag\": expected a text");
        object->tag = entry["tag"].get<std::string>();
    }
    if (entry.contains("active")) {
        if (!entry["active"].is_boolean()) return fail("\"active\": expected true or false");
        object->set_active(entry["active"].get<bool>());
    }
    if (!set_transform(*object, entry)) return false;
    if (entry.contains("components")) {
        if (!entry["components"].is_array()) return fail("\"components\" must be a list");
        for (auto& component : entry["components"])
            if (!add_component(*object, component)) return false;
    }
    if (entry.contains("children")) {
        if (!entry["children"].is_array()) return fail("\"children\" must be a list");
        for (auto& child : entry["children"])
            if (!build_object(child, object.get())) return false;
    }
    place_ = saved_place;
    return true;
}

bool BuildContext::set_transform(GameObject& object, const json& entry) {
    auto read = [&](const char* key, Vec3& out) -> bool {
        if (!entry.contains(key)) return true;
        if (auto why = load_value(out, entry[key], *this))
            return fail(std::string("\"") + key + "\": " + *why);
        return true;
    };
    Vec3 position, scale{1, 1, 1}, rotation;
    if (entry.contains("rotation") && entry["rotation"].is_number()) {
        // A single number is the z angle.
        if (auto why = load_scene_float(rotation.z, entry["rotation"])) return fail("\"rotation\": " + *why);
    } else if (!read("rotation", rotation)) {
        return false;
    }
    if (!read("position", position) || !read("scale", scale)) return false;
    if (entry.contains("scale") && entry["scale"].is_array() && entry["scale"].size() == 2)
        scale.z = 1;
    object.transform.position = position;
    object.transform.scale = scale;
    object.transform.set_euler(rotation);
    return true;
}

bool BuildContext::add_component(GameObject& object, const json& entry) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        return fail("a component needs a \"type\" text");
    std::string type = entry["type"].get<std::string>();
    const ClassInfo* info = world_.classes().find(type);
    if (!info || !info->create) return fail("unknown component type \"" + type + "\"");
    std::unique_ptr<Component> component = info->create();
    Component* raw = component.get();
    object.add_component(std::move(component));
    std::string saved_place = place_;
    for (auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        place_ = saved_place + type + "." + key + ": ";
        if (key == "enabled") {
            if (!value.is_boolean()) return fail("expected true or false");
            raw->enabled = value.get<bool>();
            continue;
        }
        const FieldInfo* field = info->field(key);
        if (!field) return fail("unknown field");
        if (field->class_wide) return fail("a class-wide field is not a scene value");
        if (auto why = load_value(*field->type, field->address(raw), value, *this)) return fail(*why);
    }
    place_ = saved_place;
    return true;
}

bool is_inside(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// A panel's backdrop that takes presses must draw below every button of its own panel: a
// button under it could never be pressed, and the panel would have no way out.
std::string buttons_under_their_backdrop(const std::vector<std::shared_ptr<GameObject>>& built) {
    for (auto& backdrop : built) {
        const UiRect* rect = backdrop->get<UiRect>();
        if (!rect || !rect->blocks_pointer) continue;
        int backdrop_order = ui_draw_order(*backdrop);
        for (auto& control : built)
            if (control->get<Button>() && control->get<UiRect>() && is_inside(*control, *backdrop) &&
                ui_draw_order(*control) < backdrop_order)
                return "object \"" + control->name + "\": the button draws at order " +
                       std::to_string(ui_draw_order(*control)) + ", below its panel \"" + backdrop->name +
                       "\" (order " + std::to_string(backdrop_order) +
                       "), whose backdrop takes every press meant for it";
    }
    return {};
}

}  // namespace

std::string SceneLoader::build(const SceneEntry& entry, World& world,
                               std::vector<std::shared_ptr<GameObject>>& out, std::vector<LaterEntry>* later) {
    if (later) return build_streamed(entry.file, world, out, *later);
    return build_file(entry.file, world, out);
}

std::string SceneLoader::build_file(const std::string& path, World& world,
                                    std::vector<std::shared_ptr<GameObject>>& out) {
    std::string error;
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
        BuildContext check(file, world, false);
        check.fallback = &context.built;
        if (!check.build_object(entry, nullptr) || !check.run_fixups())
            return "template \"" + name + "\": " + check.error;
    }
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
    BuildContext context(stored.file, world, true);
    GameObject* root = nullptr;
    if (!context.build_object(found->second, nullptr, &root) || !context.run_fixups()) {
        error = context.error;
        return nullptr;
    }
    root->transform.position = position;
    root->transform.set_euler(euler.value_or(Vec3{}));
    world.adopt(context.built);
    return root;
}

// ---- reading a scene an entry at a time ----------------------------------------------------------

namespace {

// Where the scene's main camera looks at load: the band's wake range around it (bottom, top),
// or nothing without a camera (then nothing waits).
std::optional<std::pair<float, float>> view_at_load(const std::vector<std::shared_ptr<GameObject>>& built) {
    for (auto& o : built) {
        if (o->parent() || o->tag != "MainCamera") continue;
        const Camera* camera = o->get<Camera>();
        if (!camera) continue;
        float middle = o->transform.position.y + camera->offset.y;
        return AwakeBand::wake_range(middle - camera->size, middle + camera->size);
    }
    return std::nullopt;
}

struct StreamItem {
    std::string_view text;       // an entry of the file
    std::size_t from = 0, to = 0;  // or the objects an include brought (in the file data)
    bool include = false;
};

}  // namespace

// Any trouble the entry-by-entry reading meets is left to the whole-file reading, which names it.
std::string SceneLoader::build_streamed(const std::string& path, World& world,
                                        std::vector<std::shared_ptr<GameObject>>& out,
                                        std::vector<LaterEntry>& later) {
    auto whole = [&] { return build_file(path, world, out); };
    auto bytes = read_file(path, 16u << 20, nullptr);
    if (!bytes || nesting_depth(*bytes, kMaxNesting) > kMaxNesting) return whole();
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::optional<SplitList> split = split_top_list(text, "objects");
    if (!split) return whole();
    json head = json::parse(split->rest, nullptr, false);
    if (head.is_discarded() || !head.is_object()) return whole();
    for (auto& [key, value] : head.items())
        if (key != "objects" && key != "templates") return whole();
    if (head.contains("templates") && !head["templates"].is_object()) return whole();

    auto data = std::make_shared<SceneFileData>();
    data->path = path;
    data->folder = folder_of(path);
    if (head.contains("templates"))
        for (auto& [name, entry] : head["templates"].items()) data->templates[name] = entry;
    head = json();

    // The includes first: their templates serve the whole file.
    std::vector<StreamItem> items;
    std::set<std::string> visiting{path};
    for (std::string_view entry_text : split->entries) {
        // Only an entry that mentions an include is read now (a name or text holding the word
        // is read in vain, no more).
        if (entry_text.find("\"include\"") == std::string_view::npos) {
            items.push_back({entry_text});
            continue;
        }
        json entry = json::parse(entry_text, nullptr, false);
        if (entry.is_discarded()) return whole();
        if (!(entry.is_object() && entry.contains("include"))) {
            items.push_back({entry_text});
            continue;
        }
        if (!entry["include"].is_string() || entry.size() != 1) return whole();
        std::size_t from = data->objects.size();
        std::string error;
        if (!included_) included_ = std::make_shared<ParsedIncludes>();
        if (!splice(data->folder + "/" + entry["include"].get<std::string>(), data->folder, *data, visiting, error,
                    &included_->files))
            return whole();
        items.push_back({{}, from, data->objects.size(), true});
    }

    // Each entry is built and checked; a piece that may wait is let go again, kept as text.
    BuildContext context(data, world, false);
    struct Waiting {
        LaterEntry entry;
        std::uint64_t first = 0;  // its objects' places in the file's order
    };
    std::vector<Waiting> waiting;
    std::unordered_map<GameObject*, std::uint64_t> place;
    std::uint64_t next_place = 0;
    auto build_one = [&](const json& entry, std::string_view entry_text) {
        std::size_t before = context.built.size(), fixups = context.fixup_count();
        GameObject* root = nullptr;
        if (!context.build_object(entry, nullptr, &root)) return false;
        std::size_t after = context.built.size();
        if (root && context.fixup_count() == fixups && AwakeBand::may_wait_unbuilt(*root)) {
            Waiting w;
            w.entry.y = root->transform.position.y;
            w.entry.text = entry_text.empty() ? entry.dump() : std::string(entry_text);
            for (std::size_t i = before; i < after; ++i) w.entry.names.push_back(context.built[i]->name);
            w.first = next_place;
            next_place += after - before;
            waiting.push_back(std::move(w));
            context.built.resize(before);
            return true;
        }
        for (std::size_t i = before; i < after; ++i) place[context.built[i].get()] = next_place++;
        return true;
    };
    // A waiting piece is built after all: in view at load, or named by another entry.
    auto build_now = [&](Waiting& w) {
        std::size_t before = context.built.size();
        if (!context.build_object(json::parse(w.entry.text), nullptr)) return;
        for (std::size_t i = before; i < context.built.size(); ++i) place[context.built[i].get()] = w.first + (i - before);
        w.entry.text.clear();
    };
    for (const StreamItem& item : items) {
        if (!item.include) {
            json entry = json::parse(item.text, nullptr, false);
            if (entry.is_discarded()) return whole();
            if (!build_one(entry, item.text)) return context.error;
            continue;
        }
        for (std::size_t i = item.from; i < item.to; ++i)
            if (!build_one(data->objects[i], {})) return context.error;
    }
    bytes.reset();
    split.reset();

    std::optional<std::pair<float, float>> view = view_at_load(context.built);
    for (Waiting& w : waiting)
        if (!view || (w.entry.y >= view->first && w.entry.y < view->second)) build_now(w);
    std::unordered_map<std::string, std::vector<std::size_t>> waiting_named;
    for (std::size_t i = 0; i < waiting.size(); ++i)
        if (!waiting[i].entry.text.empty())
            for (const std::string& name : waiting[i].entry.names) waiting_named[name].push_back(i);
    context.before_lookup = [&](const std::string& name) {
        auto found = waiting_named.find(name);
        if (found == waiting_named.end()) return;
        for (std::size_t i : found->second)
            if (!waiting[i].entry.text.empty()) build_now(waiting[i]);
        waiting_named.erase(found);
    };
    if (!context.run_fixups()) return context.error;
    if (std::string why = buttons_under_their_backdrop(context.built); !why.empty()) return path + ": " + why;
    for (auto& [name, entry] : data->templates) {
        BuildContext check(data, world, false);
        check.fallback = &context.built;
        check.before_lookup = context.before_lookup;
        if (!check.build_object(entry, nullptr) || !check.run_fixups())
            return "template \"" + name + "\": " + check.error;
    }

    std::stable_sort(context.built.begin(), context.built.end(),
                     [&](const auto& a, const auto& b) { return place[a.get()] < place[b.get()]; });
    auto templates = std::make_shared<SceneFileData>();
    templates->path = path;
    templates->folder = data->folder;
    templates->templates = data->templates;
    later.clear();
    for (Waiting& w : waiting)
        if (!w.entry.text.empty()) {
            w.entry.file = templates;
            w.entry.names = {};  // only the lookups at load need them
            later.push_back(std::move(w.entry));
        }
    out = std::move(context.built);
    return {};
}

GameObject* build_later(const LaterEntry& entry, World& world, std::string& error) {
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
    world.adopt(context.built);
    return root;
}

const std::string& Template::name() const { return stored_->name; }

}  // namespace zv
