/*
 * Turns a value in memory into text by the kind its FieldType names. print_value picks the C++
 * type to read at the address; lists and records call it again for their elements and members, so
 * nested data prints through the same path. Links print the name of the object they lead to.
 * Nothing here checks that the address really holds the described type: that is the caller's part.
 */
#include "engine/field_print.h"

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "engine/tile_layer.h"
#include "platform/behaviour.h"
#include "platform/components.h"

namespace zv {

std::string print_float(float value) {
    // Six significant digits: what a reader wants to see, free of float rounding noise
    // (a sprite moved by 1/60 per frame for a second prints as 1, not 0.99999905).
    std::string text = fmt::format("{:.6g}", value);
    // Negative zero formats as "-0"; it prints as plain "0".
    return text == "-0" ? "0" : text;
}

namespace {

template <class T>
const T& as(const void* at) {
    return *static_cast<const T*>(at);
}

// Reads count floats in a row from the address of the first, so Vec2, Vec3 and Color must keep
// their members adjacent and in print order.
std::string print_floats(const float* values, int count) {
    std::string text = "(";
    for (int i = 0; i < count; ++i) text += (i ? ", " : "") + print_float(values[i]);
    return text + ")";
}

std::string print_object_link(const Ref<GameObject>& value) {
    return value ? value->name : std::string("null");
}

std::string print_list(const FieldType& type, const void* at) {
    std::string text = "[";
    void* list = const_cast<void*>(at);  // elements are only read
    for (std::size_t i = 0; i < type.size(at); ++i) {
        if (i) text += ", ";
        type.with_element(list, i, [&](void* element) { text += print_value(*type.element, element); });
    }
    return text + "]";
}

// A record prints as the member its label names, or as record_name when no member matches.
std::string print_record(const FieldType& type, const void* at) {
    for (const RecordMember& m : type.members)
        if (m.name == type.label) return print_value(*m.type, m.address(const_cast<void*>(at)));
    return type.record_name;
}

}  // namespace

std::string print_value(const FieldType& type, const void* at) {
    switch (type.kind) {
        case FieldKind::kBool: return as<bool>(at) ? "true" : "false";
        case FieldKind::kInt: return std::to_string(as<int>(at));
        case FieldKind::kBits16: return std::to_string(as<std::uint16_t>(at));
        case FieldKind::kFloat: return print_float(as<float>(at));
        // Raw text, without quotes or escapes: a field holding the word null prints just like an
        // unset link.
        case FieldKind::kText: return as<std::string>(at);
        case FieldKind::kVec2: return print_floats(&as<Vec2>(at).x, 2);
        case FieldKind::kVec3: return print_floats(&as<Vec3>(at).x, 3);
        case FieldKind::kColor: return print_floats(&as<Color>(at).r, 4);
        case FieldKind::kTemplate: {
            const Template& stored = as<Template>(at);
            return stored ? stored.name() : "null";
        }
        case FieldKind::kObjectLink: return print_object_link(as<Ref<GameObject>>(at));
        case FieldKind::kComponentLink: {
            const Component* linked = type.linked(at);
            return linked ? linked->object().name : std::string("null");
        }
        case FieldKind::kBinding: {
            const Binding& b = as<Binding>(at);
            // An unset target still prints the rest, for example "null:Door.Open".
            return print_object_link(b.target) + ":" + b.behaviour + "." + b.method;
        }
        case FieldKind::kTileRows: return std::to_string(as<TileRows>(at).rows.size()) + " rows";
        case FieldKind::kRecord: return print_record(type, at);
        case FieldKind::kList: return print_list(type, at);
    }
    // Reached only when kind has a value with no case above.
    return "?";
}

}  // namespace zv
