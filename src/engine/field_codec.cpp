#include "engine/field_codec.h"

#include <cmath>
#include <cstdio>

#include "engine/scene_loader.h"

namespace zv {

std::string print_float(float value) {
    // Six significant digits: what a reader wants to see, free of float rounding noise
    // (a sprite moved by 1/60 per frame for a second prints as 1, not 0.99999905).
    std::string text = fmt::format("{:.6g}", value);
    return text == "-0" ? "0" : text;
}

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
    if (!(std::fabs(value) <= kLargestSceneNumber))
        return "the number " + v.dump() + " is out of range (from -1e6 to 1e6)";
    out = static_cast<float>(value);
    return std::nullopt;
}

std::optional<std::string> load_floats(float* out, int min_count, int max_count,
                                       const nlohmann::json& v) {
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

std::optional<std::string> FieldCodec<Color>::load(Color& out, const nlohmann::json& v, LoadContext&) {
    if (v.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string text = v.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = text.size() == 7 && std::sscanf(text.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3;
        ok = ok || (text.size() == 9 &&
                    std::sscanf(text.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
        if (!ok) return "expected a colour \"#rrggbb\" or [r, g, b, a], found \"" + text + "\"";
        out = {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
               static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
        return std::nullopt;
    }
    out = Color{};
    return load_floats(&out.r, 3, 4, v);
}

std::string FieldCodec<Color>::print(Color value) {
    return "(" + print_float(value.r) + ", " + print_float(value.g) + ", " + print_float(value.b) +
           ", " + print_float(value.a) + ")";
}

std::optional<std::string> FieldCodec<Template>::load(Template& out, const nlohmann::json& v,
                                                      LoadContext& c) {
    if (v.is_null()) {
        out = Template();
        return std::nullopt;
    }
    if (!v.is_string()) return "expected a template name, found " + describe_json_type(v);
    auto stored = c.find_template(v.get<std::string>());
    if (!stored) return "no template named \"" + v.get<std::string>() + "\"";
    out = Template(std::move(stored));
    return std::nullopt;
}

std::optional<std::string> FieldCodec<Ref<GameObject>>::load(Ref<GameObject>& out,
                                                             const nlohmann::json& v, LoadContext& c) {
    if (v.is_null()) {
        out.reset();
        return std::nullopt;
    }
    if (!v.is_string()) return "expected an object name, found " + describe_json_type(v);
    std::string target = v.get<std::string>();
    Ref<GameObject>* slot = &out;
    c.defer([slot, target, &c]() -> std::optional<std::string> {
        std::string error;
        GameObject* object = c.find_object(target, error);
        if (!object) return error;
        slot->reset(object);
        return std::nullopt;
    });
    return std::nullopt;
}

std::string FieldCodec<Ref<GameObject>>::print(const Ref<GameObject>& value) {
    return value ? value->name : std::string("null");
}

}  // namespace zv
