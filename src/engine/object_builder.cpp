// Building scene objects from their entries: an object's keys, its transform and its components
// checked and set field by field, and the check of buttons against their backdrops.
#include "engine/object_builder.h"

#include <set>

#include "engine/ui.h"
#include "platform/class_info.h"
#include "platform/components.h"

namespace zv {

using nlohmann::json;

namespace {

// A key outside this set fails the build, so a misspelt key is reported instead of being ignored.
const std::set<std::string> kObjectKeys = {"name",  "tag",        "active",  "position",
                                           "rotation", "scale", "components", "children"};

}  // namespace

// Builds one entry and, by recursion, its children. The first fault ends the whole build: each
// level returns false at once, and place_ is put back only on success.
bool BuildContext::build_object(const json& entry, GameObject* parent, GameObject** out_root) {
    if (!entry.is_object()) return fail("an object entry must be a JSON object");
    // contains comes first because operator[] on a const json must not be given a missing key.
    if (!entry.contains("name") || !entry["name"].is_string())
        return fail("an object needs a \"name\" text");
    std::string name = entry["name"].get<std::string>();
    std::string saved_place = place_;
    // Places nest with the recursion, so a fault in a child reads: object "A": object "B": and
    // then the reason.
    place_ = saved_place + "object \"" + name + "\": ";
    for (auto& [key, value] : entry.items())
        if (!kObjectKeys.count(key)) return fail("unknown key \"" + key + "\"");

    auto object = std::make_shared<GameObject>(world_, name);
    if (parent) object->set_parent(parent);
    // built holds the owning pointer, while the tree links are raw. Adding the object before its
    // children are built also puts each parent ahead of its children in the list.
    built.push_back(object);
    // Set before the remaining checks, so a caller can receive a root even when the build then
    // fails; the return value decides.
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
    // A missing key counts as success and leaves the default in out, so only a value that is
    // present can fail.
    auto read = [&](const char* key, Vec3& out) -> bool {
        if (!entry.contains(key)) return true;
        if (auto why = load_value(out, entry[key], *this))
            return fail(std::string("\"") + key + "\": " + *why);
        return true;
    };
    Vec3 position, scale{1, 1, 1}, rotation;
    // "rotation": 45 sets z to 45 and leaves x and y at their defaults; any other form, or no
    // rotation at all, goes through read.
    if (entry.contains("rotation") && entry["rotation"].is_number()) {
        // A single number is the z angle.
        if (auto why = load_scene_float(rotation.z, entry["rotation"])) return fail("\"rotation\": " + *why);
    } else if (!read("rotation", rotation)) {
        return false;
    }
    if (!read("position", position) || !read("scale", scale)) return false;
    // A list of two scales the plane only: [2, 3] ends as (2, 3, 1), whatever the load left in z.
    if (entry.contains("scale") && entry["scale"].is_array() && entry["scale"].size() == 2)
        scale.z = 1;
    object.transform.set_position(position);
    object.transform.set_scale(scale);
    object.transform.set_euler(rotation);
    return true;
}

// Creates the component from its registered class, then sets its fields by their JSON keys. Fields
// the entry does not name keep what create gave them.
bool BuildContext::add_component(GameObject& object, const json& entry) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        return fail("a component needs a \"type\" text");
    std::string type = entry["type"].get<std::string>();
    const ClassInfo* info = world_.classes().find(type);
    if (!info || !info->create) return fail("unknown component type \"" + type + "\"");
    std::unique_ptr<Component> component = info->create();
    // The object takes ownership on the next line; the raw pointer stays good for setting the
    // fields.
    Component* raw = component.get();
    object.add_component(std::move(component));
    std::string saved_place = place_;
    for (auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        // Built from saved_place each time, so the keys do not pile up. It must be set before
        // load_value, because defer copies place_ and a fixup that fails later is reported under
        // that copy.
        place_ = saved_place + type + "." + key + ": ";
        if (key == "enabled") {
            if (!value.is_boolean()) return fail("expected true or false");
            raw->set_enabled(value.get<bool>());
            continue;
        }
        const FieldInfo* field = info->field(key);
        if (!field) return fail("unknown field");
        // A class-wide field is not held per component, so a single scene entry may not set it.
        if (field->class_wide) return fail("a class-wide field is not a scene value");
        if (auto why = load_value(*field->type, field->address(raw), value, *this)) return fail(*why);
    }
    place_ = saved_place;
    return true;
}

namespace {

// Climbs from the parent, so an object does not count as inside itself.
bool is_inside(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// A panel's backdrop that takes presses must draw below every button of its own panel: a
// button under it could never be pressed, and the panel would have no way out.
}  // namespace

// Compares each backdrop that blocks the pointer with the buttons anywhere beneath it in the tree,
// and returns the first conflict as a text, or an empty one. Only a strictly lower order is a
// fault: with a backdrop at 5, a button at 4 is reported and one at 5 passes.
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

}  // namespace zv
