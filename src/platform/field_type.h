// What a scene field holds, described for the engine, which alone knows the scene format: the
// field's kind and the few type-erased operations that reach its value. A behaviour's class
// table (class_info.h) names its fields; the engine reads them from a scene and prints them.
//
// A field type the engine does not know by itself is described by specialising FieldTypeOf:
// a record of named parts (RecordBuilder), or a kind the engine reads in its own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/template.h"

namespace zv {

enum class FieldKind {
    kBool,
    kInt,
    kBits16,  // a bit set of 16 bits (collision layers)
    kFloat,
    kText,
    kVec2,
    kVec3,
    kColor,
    kTemplate,
    kObjectLink,     // Ref<GameObject>
    kComponentLink,  // Ref<T> for a component class T
    kBinding,        // what a button calls (components.h)
    kTileRows,       // the rows of a tile map (the engine's tile layer)
    kRecord,         // named parts, each a field of its own
    kList,           // std::vector of any of these
};

struct FieldType;

// One named part of a record.
struct RecordMember {
    std::string name;
    const FieldType* type = nullptr;
    std::function<void*(void*)> address;  // of this part, in the record at the given address
};

// Every operation takes the address of a value of the described type.
struct FieldType {
    FieldKind kind = FieldKind::kBool;

    // kList: the elements' type, the length, a resize to `n` fresh elements, and a call of
    // `use` with the address of element i (a list of bools hands out a copy, written back).
    const FieldType* element = nullptr;
    std::function<std::size_t(const void*)> size;
    std::function<void(void*, std::size_t)> resize;
    std::function<void(void*, std::size_t, const std::function<void(void*)>&)> with_element;

    // kComponentLink: the linked class's name (for messages), the first component of that
    // class on an object (or nullptr), the linked component (or nullptr) and setting the link.
    std::function<std::string()> linked_class;
    std::function<Component*(GameObject&)> find_on;
    std::function<Component*(const void*)> linked;
    std::function<void(void*, Component*)> link;

    // kRecord: what one is called in messages ("sound entry"), its parts, and the part whose
    // value stands for the whole record when it is printed.
    std::string record_name;
    std::vector<RecordMember> members;
    std::string label;
};

template <class F, class = void>
struct FieldTypeOf;  // static const FieldType& get();

template <class F>
const FieldType& field_type() {
    return FieldTypeOf<F>::get();
}

template <FieldKind K>
struct PlainFieldType {
    static const FieldType& get() {
        static const FieldType type = [] {
            FieldType t;
            t.kind = K;
            return t;
        }();
        return type;
    }
};

template <> struct FieldTypeOf<bool> : PlainFieldType<FieldKind::kBool> {};
template <> struct FieldTypeOf<int> : PlainFieldType<FieldKind::kInt> {};
template <> struct FieldTypeOf<std::uint16_t> : PlainFieldType<FieldKind::kBits16> {};
template <> struct FieldTypeOf<float> : PlainFieldType<FieldKind::kFloat> {};
template <> struct FieldTypeOf<std::string> : PlainFieldType<FieldKind::kText> {};
template <> struct FieldTypeOf<Vec2> : PlainFieldType<FieldKind::kVec2> {};
template <> struct FieldTypeOf<Vec3> : PlainFieldType<FieldKind::kVec3> {};
template <> struct FieldTypeOf<Color> : PlainFieldType<FieldKind::kColor> {};
template <> struct FieldTypeOf<Template> : PlainFieldType<FieldKind::kTemplate> {};
template <> struct FieldTypeOf<Ref<GameObject>> : PlainFieldType<FieldKind::kObjectLink> {};

template <class T>
std::string class_name_of() {
    if constexpr (requires { T::klass(); })
        return T::klass().name;
    else
        return "such component";
}

// A link to a component: the scene names the object, the field takes its first component of
// the field's type.
template <class T>
struct FieldTypeOf<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const FieldType& get() {
        static const FieldType type = [] {
            FieldType t;
            t.kind = FieldKind::kComponentLink;
            t.linked_class = [] { return class_name_of<T>(); };
            t.find_on = [](GameObject& object) -> Component* { return object.get<T>(); };
            t.linked = [](const void* at) -> Component* { return static_cast<const Ref<T>*>(at)->get(); };
            t.link = [](void* at, Component* target) {
                static_cast<Ref<T>*>(at)->reset(static_cast<T*>(target));
            };
            return t;
        }();
        return type;
    }
};

template <class T>
struct FieldTypeOf<std::vector<T>> {
    static const FieldType& get() {
        static const FieldType type = [] {
            FieldType t;
            t.kind = FieldKind::kList;
            t.element = &field_type<T>();
            t.size = [](const void* at) { return static_cast<const std::vector<T>*>(at)->size(); };
            t.resize = [](void* at, std::size_t n) {
                auto& list = *static_cast<std::vector<T>*>(at);
                list.clear();
                list.resize(n);
            };
            t.with_element = [](void* at, std::size_t i, const std::function<void(void*)>& use) {
                auto& list = *static_cast<std::vector<T>*>(at);
                if constexpr (std::is_same_v<T, bool>) {
                    bool copy = list[i];
                    use(&copy);
                    list[i] = copy;
                } else {
                    use(&list[i]);
                }
            };
            return t;
        }();
        return type;
    }
};

// Describes a record R part by part:
//   RecordBuilder<sound>("sound entry").member("name", &sound::name).label("name").build()
template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(std::string name) {
        type_.kind = FieldKind::kRecord;
        type_.record_name = std::move(name);
    }
    template <class F>
    RecordBuilder& member(std::string name, F R::*part) {
        type_.members.push_back({std::move(name), &field_type<F>(),
                                 [part](void* record) -> void* { return &(static_cast<R*>(record)->*part); }});
        return *this;
    }
    RecordBuilder& label(std::string member_name) {
        type_.label = std::move(member_name);
        return *this;
    }
    FieldType build() { return std::move(type_); }

private:
    FieldType type_;
};

}  // namespace zv
