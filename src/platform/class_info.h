// The one table per component class: its name, its scene fields and its callable methods.
// The scene loader sets fields through it, buttons and delayed calls find methods by name in
// it, and the automation interface prints fields by name from it.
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
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/field_codec.h"

namespace zv {

class Component;
class Behaviour;

struct FieldInfo {
    std::string name;
    bool class_wide = false;
    // Sets the field from a scene value; returns an error text ("expected a number") or nothing.
    std::function<std::optional<std::string>(Component*, const nlohmann::json&, LoadContext&)> load;
    std::function<std::string(const Component*)> print;
    // For a link to a component: the component it links to, or nullptr. Empty for other fields.
    std::function<const Component*(const Component*)> linked;
};

template <class F>
struct IsComponentLink : std::false_type {};
template <class X>
struct IsComponentLink<Ref<X>> : std::bool_constant<std::is_base_of_v<Component, X>> {};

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
        f.load = [member](Component* c, const nlohmann::json& value, LoadContext& context) {
            return FieldCodec<F>::load(static_cast<T*>(c)->*member, value, context);
        };
        f.print = [member](const Component* c) {
            return FieldCodec<F>::print(static_cast<const T*>(c)->*member);
        };
        if constexpr (IsComponentLink<F>::value)
            f.linked = [member](const Component* c) -> const Component* {
                return (static_cast<const T*>(c)->*member).get();
            };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A class-wide field: printed by name, never set by a scene.
    template <class F>
    ClassBuilder& class_field(std::string name, F* member) {
        FieldInfo f;
        f.name = std::move(name);
        f.class_wide = true;
        f.print = [member](const Component*) { return FieldCodec<F>::print(*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    ClassBuilder& method(std::string name, void (T::*fn)()) {
        info_.methods.push_back({std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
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

private:
    std::map<std::string, const ClassInfo*> by_name_;
    std::map<std::type_index, const ClassInfo*> by_type_;
    std::vector<const ClassInfo*> order_;
};

// The built-in components (sprite renderer, collider, ...).
void register_engine_classes(ClassRegistry& registry);

}  // namespace zv
