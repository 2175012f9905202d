/*
 * Turns the player's settings into JSON text and back. Writing builds one object and dumps it;
 * reading parses the text, notes unknown keys, then passes each known key through a small reader
 * that leaves the default in place when the key is missing. The readers report a fault through a
 * bool and a reason, and one fault discards everything read so far. No file is opened here: the
 * path only serves to begin the problem line.
 */
#include "engine/settings_file.h"

#include <cmath>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace zv {

using nlohmann::json;

namespace {

// A volume as the player would write it (0.7, not 0.699999988).
double tidy(float volume) { return std::round(static_cast<double>(volume) * 1000) / 1000; }

// Reads one key into `out` if present; false with a reason if it has the wrong kind of value.
template <class T>
bool read_key(const json& root, const char* key, T& out, std::string& problem) {
    if (!root.contains(key)) return true;
    const json& v = root[key];
    // A bool setting takes only true or false, so 0 or 1 is refused; a volume takes whole numbers
    // too, so 1 is as good as 1.0.
    bool ok = std::is_same_v<T, bool> ? v.is_boolean() : v.is_number();
    if (!ok) {
        problem = std::string("\"") + key + "\" has the wrong kind of value";
        return false;
    }
    if constexpr (std::is_same_v<T, float>) {
        // A volume: from 0 (silent) to 1 (full).
        double volume = v.get<double>();
        // Checked as a double, before narrowing to float; both ends are allowed, so 0 and 1 pass
        // while 1.01 is refused.
        if (!(volume >= 0 && volume <= 1)) {
            problem = std::string("\"") + key + "\" must be from 0 to 1";
            return false;
        }
        out = static_cast<float>(volume);
    } else {
        out = v.get<T>();
    }
    return true;
}

// `key` ("keys", "pad_buttons") maps controls to lists of names (`what`: "key names").
bool read_bindings(const json& root, const char* key, const char* what,
                   std::map<std::string, std::vector<std::string>>& out, std::string& problem) {
    if (!root.contains(key)) return true;
    if (!root[key].is_object()) {
        problem = std::string("\"") + key + "\" must map controls to lists of " + what;
        return false;
    }
    for (auto& [control, names] : root[key].items()) {
        std::string wrong = std::string(key) + "." + shortened(control) + " must be a list of " + what;
        if (!names.is_array()) {
            problem = wrong;
            return false;
        }
        std::vector<std::string> list;
        for (auto& n : names) {
            if (!n.is_string()) {
                problem = wrong;
                return false;
            }
            list.push_back(n.get<std::string>());
        }
        // Stored only once every name has proved to be a string. An empty list is kept as an entry
        // of its own, and the names themselves are not checked here.
        out[control] = list;
    }
    return true;
}

}  // namespace

std::string settings_text(const PlayerSettings& settings) {
    // Volumes go through tidy: 0.7f times 1000 rounds to 700, which is written as 0.7.
    json out = {{"music_volume", tidy(settings.music_volume)},
                {"effects_volume", tidy(settings.effects_volume)},
                {"sound", settings.sound},
                {"fullscreen", settings.fullscreen},
                {"adverts", settings.adverts},
                {"flash_and_shake", settings.flash_and_shake},
                {"larger_text", settings.larger_text},
                {"keys", json::object()}};
    for (auto& [control, names] : settings.keys) out["keys"][control] = names;
    // Written once the player has changed a button, so that older files keep their bytes.
    for (auto& [control, names] : settings.pad_buttons) out["pad_buttons"][control] = names;
    // The library's default object sorts its keys, so the text comes out in alphabetical order,
    // not in the order given above.
    return out.dump(2) + "\n";
}

PlayerSettings parse_settings(std::string_view text, const std::string& path, std::string& problem) {
    PlayerSettings defaults;
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    // With exceptions off, a syntax error yields a discarded value, which is not an object either,
    // so this one test catches both cases.
    if (!root.is_object()) {
        problem = path + " is not a JSON object; using the defaults";
        return defaults;
    }
    PlayerSettings s;
    std::string why;
    std::size_t unknown = 0;
    std::string first_unknown;
    // The count goes up only when every comparison before it holds, so known keys never touch it.
    // The walk is in sorted order: with "zoom" and "blur" in the text, the count is 2 and "blur"
    // is named.
    for (auto& [key, value] : root.items())
        if (key != "music_volume" && key != "effects_volume" && key != "sound" && key != "fullscreen" &&
            key != "adverts" && key != "flash_and_shake" && key != "larger_text" && key != "keys" && key != "pad_buttons" &&
            unknown++ == 0)
            first_unknown = key;
    if (unknown == 1) problem = path + ": unknown setting \"" + shortened(first_unknown) + "\" is ignored";
    if (unknown > 1)
        problem = path + ": " + std::to_string(unknown) + " unknown settings (\"" + shortened(first_unknown) +
                  "\" and more) are ignored";
    // The chain stops at the first fault, so `why` holds a single reason.
    bool ok = read_key(root, "music_volume", s.music_volume, why) &&
              read_key(root, "effects_volume", s.effects_volume, why) && read_key(root, "sound", s.sound, why) &&
              read_key(root, "fullscreen", s.fullscreen, why) && read_key(root, "adverts", s.adverts, why) &&
              read_key(root, "flash_and_shake", s.flash_and_shake, why) &&
              read_key(root, "larger_text", s.larger_text, why) &&
              read_bindings(root, "keys", "key names", s.keys, why) &&
              read_bindings(root, "pad_buttons", "pad button names", s.pad_buttons, why);
    // The untouched defaults are returned, since `s` may be half filled: a good music_volume of
    // 0.5 is dropped too if effects_volume is 2. This message replaces one about unknown keys.
    if (!ok) {
        problem = path + ": " + why + "; using the defaults";
        return defaults;
    }
    return s;
}

}  // namespace zv
