// The one table per component class: its name, its scene fields and its callable methods.
// The scene loader sets fields through it, buttons and delayed calls find methods by name in
// it, and the automation interface prints fields by name from it. A field is only described
// here (platform/field_type.h: its kind and how to reach its value); the engine reads it from
// a scene and prints it.
//
//   const ClassInfo& fuel_timer::klass() {
//       static const ClassInfo info = ClassBuilder<fuel_timer>("fuel_timer")
//           .field("maxtime", &fuel_timer::maxtime)
//           .class_field("Run", &fuel_timer::Run)
//           .method("stop", &fuel_timer::stop)
//           .build();
//       return info;
//   }
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/field_type.h"

namespace zv {

class Component;
class Behaviour;

// Marks a class-wide field as state of one run (lives, score): a new run puts it back.
inline constexpr bool kRunState = true;

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    // Where the field's value lies in a component of the class (a class-wide field ignores
    // the component and may be given nullptr).
    std::function<void*(const Component*)> address;

    bool class_wide = false;
    bool run_state = false;
    // For a class-wide field: puts back the value it had when the class was registered.
    std::function<void()> reset;

    // The value as the automation interface prints it.
    std::string print(const Component* owner) const;
    // Whether the field links to a component, and the component it links to (or nullptr).
    bool links_component() const { return type->kind == FieldKind::kComponentLink; }
    const Component* linked(const Component* owner) const;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    // Makes a fresh component with its field initialisers; empty for classes with no instances.
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Whether the class has its own frame tick and physics step: objects whose behaviours have
    // neither are left out of those per-frame walks.
    bool frame_ticks = true;
    bool physics_steps = true;
    // The frame tick moves only the class's own object, by the frame's time: far from the view
    // the object may rest, and the ticks it missed run when it wakes (engine/awake_band.h).
    bool catches_up_on_wake = false;

    const FieldInfo* field(const std::string& field_name) const;
    const MethodInfo* method(const std::string& method_name) const;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(std::string name) {
        info_.name = std::move(name);
        info_.type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info_.create = [] { return std::make_unique<T>(); };
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            // &T::on_frame names Behaviour's own (empty) callback unless T or a base overrides it.
            info_.frame_ticks = !std::is_same_v<decltype(&T::on_frame), void (Behaviour::*)()>;
            info_.physics_steps = !std::is_same_v<decltype(&T::on_physics_step), void (Behaviour::*)()>;
        }
    }

    template <class F>
    ClassBuilder& field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &field_type<F>();
        f.address = [member](const Component* c) -> void* {
            return &(const_cast<T*>(static_cast<const T*>(c))->*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A class-wide field: printed by name, never set by a scene, and put back to the value it
    // has now by ClassRegistry::reset_class_wide_fields (and by a new run when `run_state`).
    template <class F>
    ClassBuilder& class_field(std::string name, F* member, bool run_state = false) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &field_type<F>();
        f.address = [member](const Component*) -> void* { return member; };
        f.class_wide = true;
        f.run_state = run_state;
        // The value now, when the table is built: the game builds its tables before main
        // (game_registry.cpp), so this is the value the field's declaration gives.
        f.reset = [member, initial = *member] { *member = initial; };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    ClassBuilder& method(std::string name, void (T::*fn)()) {
        info_.methods.push_back({std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    // See ClassInfo::catches_up_on_wake.
    ClassBuilder& catches_up_on_wake() {
        info_.catches_up_on_wake = true;
        return *this;
    }

    ClassInfo build() { return std::move(info_); }

private:
    ClassInfo info_;
};

// Every class the scene files may name, by name and by C++ type.
class ClassRegistry {
public:
    void add(const ClassInfo& info);
    const ClassInfo* find(const std::string& name) const;
    const ClassInfo* find(std::type_index type) const;
    const std::vector<const ClassInfo*>& all() const { return order_; }

    // Every class-wide field of every class back to its value at registration: class-wide
    // fields outlive a world, so tests sharing one process start from these.
    void reset_class_wide_fields() const;
    // Only the class-wide fields marked as run state: what a new run starts from.
    void reset_run_state() const;

private:
    std::map<std::string, const ClassInfo*> by_name_;
    std::map<std::type_index, const ClassInfo*> by_type_;
    std::vector<const ClassInfo*> order_;
};

// The built-in components (sprite renderer, collider, ...).
void register_engine_classes(ClassRegistry& registry);

}  // namespace zv
