// How each kind of scene field is read from a scene file and printed for the automation
// interface. One FieldCodec per field type; references are resolved after every object of
// the file exists.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zv {

struct ObjectTemplate;

// A stored object that can be spawned (copied into the scene). Empty when unset.
class Template {
public:
    Template() = default;
    explicit Template(std::shared_ptr<const ObjectTemplate> stored) : stored_(std::move(stored)) {}
    const ObjectTemplate* get() const { return stored_.get(); }
    explicit operator bool() const { return stored_ != nullptr; }
    const std::string& name() const;

private:
    std::shared_ptr<const ObjectTemplate> stored_;
};

// What a field codec may ask of the loader while it reads one object.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Runs after every object of the file (or of the spawned copy) exists. Returns an error.
    virtual void defer(std::function<std::optional<std::string>()> fixup) = 0;
    // An object by unique name or by path "a/b/c"; nullptr with a reason in error.
    virtual GameObject* find_object(const std::string& name_or_path, std::string& error) = 0;
    virtual std::shared_ptr<const ObjectTemplate> find_template(const std::string& name) = 0;
};

std::string print_float(float value);

// Every number a scene gives a float field lies within this: positions, speeds and sizes far
// beyond any level, while their sums and products stay finite floats that physics can use.
inline constexpr double kLargestSceneNumber = 1e6;
// The float a scene number stands for, or an error when it is out of that range.
std::optional<std::string> load_scene_float(float& out, const nlohmann::json& v);
std::string describe_json_type(const nlohmann::json& value);

template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static std::optional<std::string> load(bool& out, const nlohmann::json& v, LoadContext&) {
        if (!v.is_boolean()) return "expected true or false, found " + describe_json_type(v);
        out = v.get<bool>();
        return std::nullopt;
    }
    static std::string print(bool value) { return value ? "true" : "false"; }
};

template <>
struct FieldCodec<int> {
    static std::optional<std::string> load(int& out, const nlohmann::json& v, LoadContext&) {
        if (!v.is_number_integer()) return "expected a whole number, found " + describe_json_type(v);
        if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                   : (v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                      v.get<std::int64_t>() > std::numeric_limits<int>::max()))
            return "number out of the 32-bit range";
        out = v.get<int>();
        return std::nullopt;
    }
    static std::string print(int value) { return std::to_string(value); }
};

// Bit sets such as collision layers: whole numbers 0 to 65535.
template <>
struct FieldCodec<std::uint16_t> {
    static std::optional<std::string> load(std::uint16_t& out, const nlohmann::json& v,
                                           LoadContext&) {
        if (!v.is_number_integer()) return "expected a whole number, found " + describe_json_type(v);
        if (v.is_number_unsigned() ? v.get<std::uint64_t>() > 0xFFFF : v.get<std::int64_t>() < 0)
            return "expected a whole number from 0 to 65535";
        out = v.get<std::uint16_t>();
        return std::nullopt;
    }
    static std::string print(std::uint16_t value) { return std::to_string(value); }
};

template <>
struct FieldCodec<float> {
    static std::optional<std::string> load(float& out, const nlohmann::json& v, LoadContext&) {
        return load_scene_float(out, v);
    }
    static std::string print(float value) { return print_float(value); }
};

template <>
struct FieldCodec<std::string> {
    static std::optional<std::string> load(std::string& out, const nlohmann::json& v, LoadContext&) {
        if (!v.is_string()) return "expected a text, found " + describe_json_type(v);
        out = v.get<std::string>();
        return std::nullopt;
    }
    static std::string print(const std::string& value) { return value; }
};

std::optional<std::string> load_floats(float* out, int min_count, int max_count,
                                       const nlohmann::json& v);

template <>
struct FieldCodec<Vec2> {
    static std::optional<std::string> load(Vec2& out, const nlohmann::json& v, LoadContext&) {
        return load_floats(&out.x, 2, 2, v);
    }
    static std::string print(Vec2 value) {
        return "(" + print_float(value.x) + ", " + print_float(value.y) + ")";
    }
};

template <>
struct FieldCodec<Vec3> {
    static std::optional<std::string> load(Vec3& out, const nlohmann::json& v, LoadContext&) {
        out = {};
        return load_floats(&out.x, 2, 3, v);
    }
    static std::string print(Vec3 value) {
        return "(" + print_float(value.x) + ", " + print_float(value.y) + ", " +
               print_float(value.z) + ")";
    }
};

template <>
struct FieldCodec<Color> {
    static std::optional<std::string> load(Color& out, const nlohmann::json& v, LoadContext&);
    static std::string print(Color value);
};

template <>
struct FieldCodec<Template> {
    static std::optional<std::string> load(Template& out, const nlohmann::json& v, LoadContext& c);
    static std::string print(const Template& value) { return value ? value.name() : "null"; }
};

// A link to an object (also used for position references).
template <>
struct FieldCodec<Ref<GameObject>> {
    static std::optional<std::string> load(Ref<GameObject>& out, const nlohmann::json& v,
                                           LoadContext& c);
    static std::string print(const Ref<GameObject>& value);
};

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
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::optional<std::string> load(Ref<T>& out, const nlohmann::json& v, LoadContext& c) {
        if (v.is_null()) {
            out.reset();
            return std::nullopt;
        }
        if (!v.is_string()) return "expected an object name, found " + describe_json_type(v);
        std::string target = v.get<std::string>();
        Ref<T>* slot = &out;
        c.defer([slot, target, &c]() -> std::optional<std::string> {
            std::string error;
            GameObject* object = c.find_object(target, error);
            if (!object) return error;
            T* component = object->get<T>();
            if (!component)
                return "object \"" + target + "\" has no " + class_name_of<T>();
            slot->reset(component);
            return std::nullopt;
        });
        return std::nullopt;
    }
    static std::string print(const Ref<T>& value) {
        return value ? value->object().name : std::string("null");
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::optional<std::string> load(std::vector<T>& out, const nlohmann::json& v,
                                           LoadContext& c) {
        if (!v.is_array()) return "expected a list, found " + describe_json_type(v);
        out.clear();
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) out.emplace_back();
        // Elements are loaded in place once the vector no longer grows, so deferred reference
        // fix-ups keep valid addresses.
        for (std::size_t i = 0; i < v.size(); ++i) {
            T element{};
            if constexpr (std::is_same_v<T, bool>) {
                if (auto error = FieldCodec<bool>::load(element, v[i], c))
                    return "element " + std::to_string(i) + ": " + *error;
                out[i] = element;
            } else {
                if (auto error = FieldCodec<T>::load(out[i], v[i], c))
                    return "element " + std::to_string(i) + ": " + *error;
            }
        }
        return std::nullopt;
    }
    static std::string print(const std::vector<T>& values) {
        std::string text = "[";
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i) text += ", ";
            T copy = values[i];
            text += FieldCodec<T>::print(copy);
        }
        return text + "]";
    }
};

}  // namespace zv
