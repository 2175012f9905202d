// How each kind of scene field is read from a scene file, by the field's description
// (platform/field_type.h). References are resolved after every object of the file exists.
// Printing them: engine/field_print.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/field_print.h"
#include "platform/field_type.h"
#include "platform/log.h"

namespace zv {

// What reading a field may ask of the loader while it reads one object.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Runs after every object of the file (or of the spawned copy) exists. Returns an error.
    virtual void defer(std::function<std::optional<std::string>()> fixup) = 0;
    // An object by unique name or by path "a/b/c"; nullptr with a reason in error.
    virtual GameObject* find_object(const std::string& name_or_path, std::string& error) = 0;
    virtual std::shared_ptr<const ObjectTemplate> find_template(const std::string& name) = 0;
};

// Sets the value of `type` at `at` from a scene value; returns an error text ("expected a
// number, found a text") or nothing.
std::optional<std::string> load_value(const FieldType& type, void* at, const nlohmann::json& v,
                                      LoadContext& context);

template <class F>
std::optional<std::string> load_value(F& out, const nlohmann::json& v, LoadContext& context) {
    return load_value(field_type<F>(), &out, v, context);
}

// Every number a scene gives a float field lies within this: positions, speeds and sizes far
// beyond any level, while their sums and products stay finite floats that physics can use.
inline constexpr double kLargestSceneNumber = 1e6;
// The float a scene number stands for, or an error when it is out of that range.
std::optional<std::string> load_scene_float(float& out, const nlohmann::json& v);
std::string describe_json_type(const nlohmann::json& value);

}  // namespace zv
