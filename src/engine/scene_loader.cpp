#include "engine/scene_loader.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/awake_band.h"
#include "engine/field_codec.h"
#include "engine/json_split.h"
#include "engine/scene_files.h"
#include "engine/step_share.h"
#include "engine/ui.h"
#include "platform/class_info.h"
#include "platform/components.h"
#include "platform/files.h"
#include "platform/object.h"
#include "platform/world.h"

namespace zv {

using nlohmann::json;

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
    bool set_transform(GameObject& object, const json& entry);
    bool add_component(GameObject& object, const json& entry);

    std::shared_ptr<const SceneFileData> file_;
    World& world_;
    bool spawning_;
    std::string place_;
    std::vector<std::pair<std::string, std::function<std::optional<std::string>()>>> fixups_;
    bool indexing_ = false;
    std::size_t indexed_ = 0;
    std::unordered_map<std::string, std::vector<GameObject*>> by_name_;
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
    object.transform.set_position(position);
    object.transform.set_scale(scale);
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
            raw->set_enabled(value.get<bool>());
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
    if (later) {
        std::unique_ptr<SceneBuild> steps = start(entry, world);
        return steps->finish(out, *later);
    }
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
    root->transform.set_position(position);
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
        float middle = o->transform.position().y + camera->offset.y;
        return AwakeBand::wake_range(middle - camera->size, middle + camera->size);
    }
    return std::nullopt;
}

bool opens_with_include(std::string_view entry) {
    std::size_t at = entry.find_first_not_of(" \t\r\n", 1);
    return !entry.empty() && entry[0] == '{' && at != std::string_view::npos &&
           entry.substr(at).starts_with("\"include\"");
}

// Reading this much of a scene's text costs about what building one object does.
constexpr std::size_t kTextPerObject = 1500;
// The checks of a built scene cost about one object's build for every this many objects it
// holds, and so does the hand-over to the world (the old scene going, the new one's added).
constexpr std::size_t kHeldPerObject = 2;

struct StreamItem {
    std::string_view text;       // an entry of the file
    std::size_t from = 0, to = 0;  // or the objects an include brought (in the file data)
    bool include = false;
};

// Any trouble the entry-by-entry reading meets is left to the whole-file reading, which names it.
class StreamedBuild : public SceneBuild {
public:
    StreamedBuild(SceneLoader& loader, std::string path, World& world, ParsedFiles& included)
        : loader_(loader), path_(std::move(path)), world_(world), included_(included) {}

    // The first step reads the file (a long one alone) and then scans it and reads its
    // includes, which costs it a share of its objects by the length of the text; the rest of
    // every step builds. A long entry (the land's map)
    // costs by its length too and has a step of its own; the checks once all is built and the
    // hand-over (see kHeldPerObject) go in steps of their own when what they hold is large.
    bool step(std::size_t objects) override {
        if (!read_) {
            read_ = true;
            bytes_ = read_file(path_, 16u << 20, nullptr);
            if (!bytes_) return whole_ = true;
            if (bytes_->size() / kTextPerObject > objects) return false;  // the scan next step
        }
        if (!begun_) {
            begun_ = true;
            whole_ = !begin(included_);
            if (whole_) return true;
            std::size_t read = bytes_->size() / kTextPerObject;
            objects = read < objects ? objects - read : 0;
        }
        if (whole_ || failed_) return true;
        StepShare share(objects);
        if (!build_some(share)) return true;
        if (next_ < items_.size()) return false;
        std::size_t held = context_->built.size() / kHeldPerObject;
        if (!checked_) {
            if (!share.fits(held)) return false;
            checked_ = true;
            error_ = check_and_order();
            if (!error_.empty()) return true;
            share.spend(held);
        }
        return share.fits(held);  // the hand-over
    }

    std::string finish(std::vector<std::shared_ptr<GameObject>>& out, std::vector<LaterEntry>& later) override;

private:
    bool begin(ParsedFiles& included);
    // Builds the entries that go in this step's share; false when the build is over (a fault).
    bool build_some(StepShare& share);
    bool build_one(const json& entry, std::string_view entry_text);
    // Once every entry is built: the checks of the whole scene and its objects in the file's
    // order. Returns an error text, empty on success.
    std::string check_and_order();

    struct Waiting {
        LaterEntry entry;
        std::uint64_t first = 0;  // its objects' places in the file's order
    };
    // A waiting piece is built after all: in view at load, or named by another entry.
    void build_now(Waiting& w) {
        std::size_t before = context_->built.size();
        if (!context_->build_object(json::parse(w.entry.text), nullptr)) return;
        for (std::size_t i = before; i < context_->built.size(); ++i)
            place_[context_->built[i].get()] = w.first + (i - before);
        w.entry.text.clear();
    }

    SceneLoader& loader_;
    std::string path_;
    World& world_;
    ParsedFiles& included_;
    bool read_ = false, begun_ = false, whole_ = false, failed_ = false;
    std::optional<std::vector<std::uint8_t>> bytes_;
    std::optional<SplitList> split_;
    std::shared_ptr<SceneFileData> data_;
    std::vector<StreamItem> items_;
    std::size_t next_ = 0, in_item_ = 0;
    std::unique_ptr<BuildContext> context_;
    std::vector<Waiting> waiting_;
    std::unordered_map<std::string, std::vector<std::size_t>> waiting_named_;  // by their objects' names
    std::unordered_map<GameObject*, std::uint64_t> place_;
    std::uint64_t next_place_ = 0;
    std::size_t built_places_ = 0;  // objects built so far, those let go again included
    bool checked_ = false;
    std::string error_;
    std::vector<LaterEntry> later_;
};

bool StreamedBuild::build_some(StepShare& share) {
    while (next_ < items_.size() && !share.full()) {
        const StreamItem& item = items_[next_];
        std::size_t before = built_places_;
        if (!item.include) {
            std::size_t reading = item.text.size() / kTextPerObject;
            bool own_step = share.wants_own_step(reading);
            if (own_step ? !share.fresh() : !share.fits(reading)) break;
            json entry = json::parse(item.text, nullptr, false);
            if (entry.is_discarded()) {
                whole_ = true;
                return false;
            }
            if (!build_one(entry, item.text)) return !(failed_ = true);
            if (own_step) share.fill();
            else share.spend(reading + built_places_ - before);
            ++next_;
            continue;
        }
        for (std::size_t i = item.from + in_item_; i < item.to && !share.full(); ++i, ++in_item_) {
            if (!build_one(data_->objects[i], {})) return !(failed_ = true);
            share.spend(built_places_ - before);
            before = built_places_;
        }
        if (item.from + in_item_ >= item.to) {
            ++next_;
            in_item_ = 0;
        }
    }
    return true;
}

bool StreamedBuild::begin(ParsedFiles& included) {
    std::string_view text(reinterpret_cast<const char*>(bytes_->data()), bytes_->size());
    split_ = split_top_list(text, "objects");
    if (!split_ || split_->deepest > kMaxNesting) return false;
    json head = json::parse(split_->rest, nullptr, false);
    if (head.is_discarded() || !head.is_object()) return false;
    for (auto& [key, value] : head.items())
        if (key != "objects" && key != "templates") return false;
    if (head.contains("templates") && !head["templates"].is_object()) return false;

    data_ = std::make_shared<SceneFileData>();
    data_->path = path_;
    data_->folder = folder_of(path_);
    if (head.contains("templates"))
        for (auto& [name, entry] : head["templates"].items()) data_->templates[name] = entry;

    // The includes first: their templates serve the whole file.
    std::set<std::string> visiting{path_};
    for (std::string_view entry_text : split_->entries) {
        // Only an entry that opens with an include is read now (an include entry holds nothing
        // else; one that holds more is built, and its build names the stray key).
        if (!opens_with_include(entry_text)) {
            items_.push_back({entry_text});
            continue;
        }
        json entry = json::parse(entry_text, nullptr, false);
        if (entry.is_discarded()) return false;
        if (!(entry.is_object() && entry.contains("include"))) {
            items_.push_back({entry_text});
            continue;
        }
        if (!entry["include"].is_string() || entry.size() != 1) return false;
        std::size_t from = data_->objects.size();
        std::string error;
        if (!splice(data_->folder + "/" + entry["include"].get<std::string>(), data_->folder, *data_, visiting, error,
                    &included))
            return false;
        items_.push_back({{}, from, data_->objects.size(), true});
    }
    context_ = std::make_unique<BuildContext>(data_, world_, false);
    return true;
}

// Each entry is built and checked; a piece that may wait is let go again, kept as text.
bool StreamedBuild::build_one(const json& entry, std::string_view entry_text) {
    BuildContext& context = *context_;
    std::size_t before = context.built.size(), fixups = context.fixup_count();
    GameObject* root = nullptr;
    if (!context.build_object(entry, nullptr, &root)) return false;
    std::size_t after = context.built.size();
    built_places_ += after - before;
    if (root && context.fixup_count() == fixups && AwakeBand::may_wait_unbuilt(*root)) {
        Waiting w;
        AwakeBand::Extent extent = AwakeBand::extent_of(*root);
        w.entry.low = extent.low;
        w.entry.high = extent.high;
        w.entry.text = entry_text.empty() ? entry.dump() : std::string(entry_text);
        for (std::size_t i = before; i < after; ++i) w.entry.names.push_back(context.built[i]->name);
        w.first = next_place_;
        next_place_ += after - before;
        for (const std::string& name : w.entry.names) waiting_named_[name].push_back(waiting_.size());
        waiting_.push_back(std::move(w));
        context.built.resize(before);
        return true;
    }
    for (std::size_t i = before; i < after; ++i) place_[context.built[i].get()] = next_place_++;
    context.index_new();
    return true;
}

std::string StreamedBuild::finish(std::vector<std::shared_ptr<GameObject>>& out, std::vector<LaterEntry>& later) {
    while (!step(std::size_t(-1) / 4)) {
    }
    if (whole_) return loader_.build_file(path_, world_, out);
    if (failed_) return context_->error;
    if (!error_.empty()) return error_;
    later = std::move(later_);
    out = std::move(context_->built);
    return {};
}

std::string StreamedBuild::check_and_order() {
    BuildContext& context = *context_;
    split_.reset();
    bytes_.reset();

    std::optional<std::pair<float, float>> view = view_at_load(context.built);
    for (Waiting& w : waiting_)
        if (!view || (w.entry.high >= view->first && w.entry.low < view->second)) build_now(w);
    context.before_lookup = [&](const std::string& name) {
        auto found = waiting_named_.find(name);
        if (found == waiting_named_.end()) return;
        for (std::size_t i : found->second)
            if (!waiting_[i].entry.text.empty()) build_now(waiting_[i]);
        waiting_named_.erase(found);
    };
    context.index_names();
    if (!context.run_fixups()) return context.error;
    if (std::string why = buttons_under_their_backdrop(context.built); !why.empty()) return path_ + ": " + why;
    for (auto& [name, entry] : data_->templates) {
        BuildContext check(data_, world_, false);
        check.fallback = &context.built;
        check.before_lookup = context.before_lookup;
        if (!check.build_object(entry, nullptr) || !check.run_fixups())
            return "template \"" + name + "\": " + check.error;
    }
    context.before_lookup = nullptr;

    std::stable_sort(context.built.begin(), context.built.end(),
                     [&](const auto& a, const auto& b) { return place_[a.get()] < place_[b.get()]; });
    auto templates = std::make_shared<SceneFileData>();
    templates->path = path_;
    templates->folder = data_->folder;
    templates->templates = data_->templates;
    for (Waiting& w : waiting_)
        if (!w.entry.text.empty()) {
            w.entry.file = templates;
            w.entry.names = {};  // only the lookups at load need them
            later_.push_back(std::move(w.entry));
        }
    return {};
}

}  // namespace

std::unique_ptr<SceneBuild> SceneLoader::start(const SceneEntry& entry, World& world) {
    if (!included_) included_ = std::make_shared<ParsedIncludes>();
    return std::make_unique<StreamedBuild>(*this, entry.file, world, included_->files);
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
