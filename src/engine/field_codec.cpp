/*
 * Turns JSON values from a scene into typed field values in memory and reports bad input as a
 * returned text. load_value picks the reader by the field's kind; lists and records call it again
 * for their parts and put the element number or field name in front of an inner error. Links and
 * button bindings are finished by fix-ups passed to LoadContext::defer, which write through saved
 * addresses, so those fields must not move until the fix-ups have run. A failed load can leave a
 * value partly written.
 */
#include "engine/field_codec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/scene_loader.h"
#include "engine/tile_layer.h"
#include "platform/behaviour.h"
#include "platform/components.h"

namespace zv {

// The order matters: is_number is also true for whole numbers, so the narrower test comes first. 3
// is "a whole number", 3.0 is "a number".
std::string describe_json_type(const nlohmann::json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "true/false";
    if (value.is_number_integer()) return "a whole number";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a text";
    if (value.is_array()) return "a list";
    return "an object";
}

std::optional<std::string> load_scene_float(float& out, const nlohmann::json& v) {
    if (!v.is_number()) return "expected a number, found " + describe_json_type(v);
    double value = v.get<double>();
    // Written as a negated <= so that NaN, which fails the comparison, is refused too. Exactly 1e6
    // passes, and out keeps its value on an error.
    if (!(std::fabs(value) <= kLargestSceneNumber))
        return "the number " + v.dump() + " is out of range (from -1e6 to 1e6)";
    out = static_cast<float>(value);
    return std::nullopt;
}

namespace {

using Error = std::optional<std::string>;
using nlohmann::json;

// Nothing is checked here: the FieldKind the caller switched on must match the type really stored
// at the address.
template <class T>
T& as(void* at) {
    return *static_cast<T*>(at);
}
template <class T>
const T& as(const void* at) {
    return *static_cast<const T*>(at);
}

// ---- reading ----------------------------------------------------------------------------------

Error load_bool(bool& out, const json& v) {
    if (!v.is_boolean()) return "expected true or false, found " + describe_json_type(v);
    out = v.get<bool>();
    return std::nullopt;
}

Error load_int(int& out, const json& v) {
    if (!v.is_number_integer()) return "expected a whole number, found " + describe_json_type(v);
    // Non-negative numbers from a parsed file are stored unsigned. Reading 18446744073709551615 as
    // signed would give -1 and pass the range test, so each form is tested in its own type.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::numeric_limits<int>::max()
                               : (v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                  v.get<std::int64_t>() > std::numeric_limits<int>::max()))
        return "number out of the 32-bit range";
    out = v.get<int>();
    return std::nullopt;
}

// Bit sets such as collision layers: whole numbers 0 to 65535.
Error load_bits16(std::uint16_t& out, const json& v) {
    if (!v.is_number_integer()) return "expected a whole number, found " + describe_json_type(v);
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > 0xFFFF : v.get<std::int64_t>() < 0)
        return "expected a whole number from 0 to 65535";
    out = v.get<std::uint16_t>();
    return std::nullopt;
}

Error load_text(std::string& out, const json& v) {
    if (!v.is_string()) return "expected a text, found " + describe_json_type(v);
    out = v.get<std::string>();
    return std::nullopt;
}

// Writes straight through out, which must have room for max_count floats in a row; callers pass
// the first member of a Vec2, Vec3 or Color. Elements before a bad one are already written when
// the error returns.
Error load_floats(float* out, int min_count, int max_count, const json& v) {
    std::string expected = min_count == max_count
                               ? "a list of " + std::to_string(min_count) + " numbers"
                               : "a list of " + std::to_string(min_count) + " to " +
                                     std::to_string(max_count) + " numbers";
    if (!v.is_array() || static_cast<int>(v.size()) < min_count ||
        static_cast<int>(v.size()) > max_count)
        return "expected " + expected + ", found " + describe_json_type(v);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return "expected " + expected + ", found " + describe_json_type(v[i]);
        if (auto why = load_scene_float(out[i], v[i])) return "element " + std::to_string(i) + ": " + *why;
    }
    return std::nullopt;
}

Error load_color(Color& out, const json& v) {
    if (v.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string text = v.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length picks the form, so alpha stays 255 for the short one. "#ff8000" reads as 255,
        // 128, 0, 255 and becomes about 1, 0.5, 0, 1.
        bool ok = text.size() == 7 && std::sscanf(text.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3;
        ok = ok || (text.size() == 9 &&
                    std::sscanf(text.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
        if (!ok) return "expected a colour \"#rrggbb\" or [r, g, b, a], found \"" + text + "\"";
        out = {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
               static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
        return std::nullopt;
    }
    // Cleared first, so a list of three numbers gets Color's default alpha and not the one the
    // field had before.
    out = Color{};
    return load_floats(&out.r, 3, 4, v);
}

Error load_template(Template& out, const json& v, LoadContext& c) {
    if (v.is_null()) {
        out = Template();
        return std::nullopt;
    }
    if (!v.is_string()) return "expected a template name, found " + describe_json_type(v);
    // Looked up at once, not deferred, so the context must know the template before a field naming
    // it is read.
    auto stored = c.find_template(v.get<std::string>());
    if (!stored) return "no template named \"" + v.get<std::string>() + "\"";
    out = Template(std::move(stored));
    return std::nullopt;
}

// A link to an object (also used for position references).
Error load_object_link(Ref<GameObject>& out, const json& v, LoadContext& c) {
    if (v.is_null()) {
        out.reset();
        return std::nullopt;
    }
    if (!v.is_string()) return "expected an object name, found " + describe_json_type(v);
    std::string target = v.get<std::string>();
    Ref<GameObject>* slot = &out;
    // Holds the address of the field and a copy of the name, so the JSON value need not outlive
    // this call, but the context must. Until the fix-up runs the field keeps its old value.
    c.defer([slot, target, &c]() -> Error {
        std::string error;
        GameObject* object = c.find_object(target, error);
        if (!object) return error;
        slot->reset(object);
        return std::nullopt;
    });
    return std::nullopt;
}

// A link to a component: the scene names the object, the field takes its first component of
// the field's type.
Error load_component_link(const FieldType& type, void* slot, const json& v, LoadContext& c) {
    if (v.is_null()) {
        type.link(slot, nullptr);
        return std::nullopt;
    }
    if (!v.is_string()) return "expected an object name, found " + describe_json_type(v);
    std::string target = v.get<std::string>();
    // The field's description is held by reference, so it has to outlive the fix-up as well. It
    // supplies both the search for the component and the typed write into the slot.
    c.defer([&type, slot, target, &c]() -> Error {
        std::string error;
        GameObject* object = c.find_object(target, error);
        if (!object) return error;
        Component* component = type.find_on(*object);
        if (!component) return "object \"" + target + "\" has no " + type.linked_class();
        type.link(slot, component);
        return std::nullopt;
    });
    return std::nullopt;
}

// What a button calls: the target object must have the behaviour, the behaviour the method.
Error load_binding(Binding& out, const json& v, LoadContext& c) {
    if (!v.is_object() || !v.contains("target") || !v.contains("behaviour") ||
        !v.contains("method") || !v["behaviour"].is_string() || !v["method"].is_string())
        return std::string(
            "expected {\"target\": OBJECT, \"behaviour\": CLASS, \"method\": NAME}");
    // Queues the target's fix-up ahead of the one below, which reads the target it sets, so
    // fix-ups must run in the order they were deferred.
    if (auto why = load_object_link(out.target, v["target"], c)) return why;
    out.behaviour = v["behaviour"].get<std::string>();
    out.method = v["method"].get<std::string>();
    Binding* slot = &out;
    c.defer([slot]() -> Error {
        GameObject* target = slot->target.get();
        // The first behaviour of that class decides: if it lacks the method, no later one is
        // tried.
        for (Behaviour* b : target->behaviours())
            if (b->class_info().name == slot->behaviour) {
                if (!b->class_info().method(slot->method))
                    return slot->behaviour + " has no method \"" + slot->method + "\"";
                return std::nullopt;
            }
        return "object \"" + target->name + "\" has no " + slot->behaviour;
    });
    return std::nullopt;
}

// Elements are loaded in place once the list no longer grows, so deferred reference fix-ups
// keep valid addresses.
Error load_list(const FieldType& type, void* at, const json& v, LoadContext& c) {
    if (!v.is_array()) return "expected a list, found " + describe_json_type(v);
    type.resize(at, v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        Error error;
        // The callback gets the element's address and passes its outcome back through the captured
        // error. An element may itself be a list or a record.
        type.with_element(at, i, [&](void* element) { error = load_value(*type.element, element, v[i], c); });
        if (error) return "element " + std::to_string(i) + ": " + *error;
    }
    return std::nullopt;
}

// The map's rows; a scene whose rows differ in length fails to load.
Error load_tile_rows(TileRows& out, const json& v, LoadContext& c) {
    if (auto error = load_value(out.rows, v, c)) return error;
    // Row 0 sets the width, so an empty map or a single row passes. Rows of 5, 5 and 4 cells fail
    // with "row 2 has 4 cells, row 0 has 5".
    for (std::size_t i = 1; i < out.rows.size(); ++i)
        if (out.rows[i].size() != out.rows[0].size())
            return "row " + std::to_string(i) + " has " + std::to_string(out.rows[i].size()) +
                   " cells, row 0 has " + std::to_string(out.rows[0].size());
    return std::nullopt;
}

// A record is a scene object of its parts by name: {"name": "fire", "volume": 0.8}.
Error load_record(const FieldType& type, void* at, const json& v, LoadContext& c) {
    if (!v.is_object())
        return "expected a " + type.record_name + " {\"" + type.members.front().name +
               "\": ...}, found " + describe_json_type(v);
    // Goes by the keys present in the scene, so parts left out keep the values they had, while an
    // unknown key is an error, which catches misspelt names.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        const RecordMember* member = nullptr;
        for (const RecordMember& m : type.members)
            if (m.name == key) member = &m;
        if (!member) return "a " + type.record_name + " has no field \"" + key + "\"";
        // Errors gather their path on the way out: in a list of records this can read "element 1:
        // volume: expected a number, found a text".
        if (auto error = load_value(*member->type, member->address(at), *it, c)) return key + ": " + *error;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> load_value(const FieldType& type, void* at, const json& v, LoadContext& c) {
    switch (type.kind) {
        case FieldKind::kBool: return load_bool(as<bool>(at), v);
        case FieldKind::kInt: return load_int(as<int>(at), v);
        case FieldKind::kBits16: return load_bits16(as<std::uint16_t>(at), v);
        case FieldKind::kFloat: return load_scene_float(as<float>(at), v);
        case FieldKind::kText: return load_text(as<std::string>(at), v);
        case FieldKind::kVec2: return load_floats(&as<Vec2>(at).x, 2, 2, v);
        // Cleared first so that a list of two numbers does not keep the old z.
        case FieldKind::kVec3: as<Vec3>(at) = {}; return load_floats(&as<Vec3>(at).x, 2, 3, v);
        case FieldKind::kColor: return load_color(as<Color>(at), v);
        case FieldKind::kTemplate: return load_template(as<Template>(at), v, c);
        case FieldKind::kObjectLink: return load_object_link(as<Ref<GameObject>>(at), v, c);
        case FieldKind::kComponentLink: return load_component_link(type, at, v, c);
        case FieldKind::kBinding: return load_binding(as<Binding>(at), v, c);
        case FieldKind::kTileRows: return load_tile_rows(as<TileRows>(at), v, c);
        case FieldKind::kRecord: return load_record(type, at, v, c);
        case FieldKind::kList: return load_list(type, at, v, c);
    }
    // Reached only when kind holds a value outside the cases above.
    return "a field of no known kind";
}

}  // namespace zv
