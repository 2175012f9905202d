// The advertising settings file ("ads.json" in the data folder; platform/services.h).
#include <string>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/services.h"

namespace zv {

namespace {

// Leaves out as it was when the key is missing or holds something other than a string, so the
// default survives one bad entry.
void take_text(const nlohmann::json& file, const char* key, std::string& out) {
    auto found = file.find(key);
    if (found != file.end() && found->is_string()) out = found->get<std::string>();
}

}  // namespace

AdSettings read_ad_settings(const std::string& data_folder, bool tell) {
    AdSettings settings;
    std::string path = data_folder + "/" + ad_settings_file_name, problem;
    // The limit is 64 << 10 = 65536 bytes.
    auto bytes = read_data_file(path, 64u << 10, &problem);
    if (!bytes) {
        if (tell && !problem.empty()) notice("adverts", path + " " + problem + "; using the defaults");
        return settings;
    }
    // With exceptions turned off, malformed text gives a discarded value instead of a throw. That
    // value is no object, so broken text and valid JSON such as [1] both end in the branch below.
    auto file = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!file.is_object()) {
        if (tell) notice("adverts", path + " is not a JSON object; using the defaults");
        return settings;
    }
    // Each setting is taken by itself: a file with only "enabled" keeps the default units and game
    // id.
    if (auto on = file.find("enabled"); on != file.end() && on->is_boolean())
        settings.enabled = on->get<bool>();
    take_text(file, "banner_unit", settings.banner_unit);
    take_text(file, "interstitial_unit", settings.interstitial_unit);
    take_text(file, "rewarded_unit", settings.rewarded_unit);
    take_text(file, "game_id", settings.game_id);
    return settings;
}

}  // namespace zv
