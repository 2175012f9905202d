// Scene files on disk: the catalog of scenes (scenes/index.json), and reading a scene file with
// its includes spliced in, each file checked as JSON before anything is built of it.
#include "engine/scene_files.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>

#include "platform/files.h"

namespace zv {

using nlohmann::json;

// ---- the catalog ------------------------------------------------------------------------------

const SceneEntry* SceneCatalog::find(int index) const {
    // The result points into `scenes`, so it goes stale once that vector grows or is destroyed.
    for (auto& s : scenes)
        if (s.index == index) return &s;
    return nullptr;
}

const SceneEntry* SceneCatalog::find(const std::string& name) const {
    for (auto& s : scenes)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {

// How deep lists and objects nest, counted over the text (brackets inside strings excluded),
// stopping as soon as it passes `limit`.
int nesting_depth(const std::vector<std::uint8_t>& text, int limit) {
    // For [{"a": "[["}] the depth goes to 1 at the list and 2 at the object; the brackets in the
    // string are skipped, so the result is 2. Past the limit the result is limit + 1, not the true
    // depth.
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (std::uint8_t c : text) {
        if (in_string) {
            // The character after a backslash is passed over whatever it is, so an escaped quote
            // does not end the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<json> parse_json_file(const std::string& path, std::string& error) {
    std::string problem;
    auto bytes = read_file(path, 16u << 20, &problem);
    if (!bytes) {
        error = path + ": cannot be read" + (problem.empty() ? "" : " (it " + problem + ")");
        return std::nullopt;
    }
    // Counted on the raw bytes, so that a file nested too deep is refused before any value is made
    // of it.
    if (nesting_depth(*bytes, kMaxNesting) > kMaxNesting) {
        error = path + ": lists and objects nest more than " + std::to_string(kMaxNesting) + " deep";
        return std::nullopt;
    }
    try {
        return json::parse(bytes->begin(), bytes->end());
    } catch (const json::exception& e) {  // parse errors, and numbers beyond any range (1e400)
        error = path + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

namespace {

// A scene's build index: a small whole number.
bool is_build_index(const json& v) {
    // The parser stores negative whole numbers as signed and the others as unsigned, and
    // is_number_integer is true for both. Each kind is compared in its own type:
    // 18446744073709551615 read as signed would turn into -1.
    return v.is_number_integer() && !v.is_number_unsigned() ? v.get<std::int64_t>() >= 0 &&
                                                                  v.get<std::int64_t>() <= 1000
                                                            : v.is_number_unsigned() && v.get<std::uint64_t>() <= 1000;
}

}  // namespace

std::string folder_of(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::optional<SceneCatalog> load_scene_catalog(const std::string& index_path, std::string& error) {
    auto root = parse_json_file(index_path, error);
    if (!root) return std::nullopt;
    // The order matters: indexing anything but an object (or null) by key throws. On an object, a
    // missing "scenes" is inserted as null, which then fails the list test.
    if (!root->is_object() || !(*root)["scenes"].is_array()) {
        error = index_path + ": expected {\"scenes\": [...]}";
        return std::nullopt;
    }
    SceneCatalog catalog;
    std::string folder = folder_of(index_path);
    for (auto& s : (*root)["scenes"]) {
        if (!s.is_object() || !s["index"].is_number_integer() || !s["name"].is_string() ||
            !s["file"].is_string()) {
            error = index_path + ": each scene needs \"index\", \"name\" and \"file\"";
            return std::nullopt;
        }
        // Must come before get<int>() below, which would narrow a larger number without an error.
        if (!is_build_index(s["index"])) {
            error = index_path + ": scene index " + s["index"].dump() + " is not a build index (0 to 1000)";
            return std::nullopt;
        }
        SceneEntry entry{s["index"].get<int>(), s["name"].get<std::string>(),
                         folder + "/" + s["file"].get<std::string>()};
        // Both must be unique, since find() returns the first match and a second entry with the
        // same index or name could not be reached by it.
        if (catalog.find(entry.index) || catalog.find(entry.name)) {
            error = index_path + ": scene " + entry.name + " is listed twice";
            return std::nullopt;
        }
        catalog.scenes.push_back(entry);
    }
    return catalog;
}

// ---- reading files and includes ----------------------------------------------------------------

bool splice(const std::string& path, const std::string& base_folder, SceneFileData& into,
            std::set<std::string>& visiting, std::string& error, ParsedFiles* parsed) {
    // Holds the chain of files now being spliced, not every file seen: the path is erased at the
    // end, so one file may be included twice side by side, while a loop meets its own path again
    // and fails. After an error the path stays in the set, as the whole splice is given up.
    if (!visiting.insert(path).second) {
        error = path + ": includes itself";
        return false;
    }
    std::optional<json> read;
    const json* root = nullptr;
    // Without a cache `found` is a default iterator that must not be compared, so `parsed` is
    // tested first.
    if (auto found = parsed ? parsed->find(path) : ParsedFiles::iterator{}; parsed && found != parsed->end()) {
        root = &found->second;
    } else {
        read = parse_json_file(path, error);
        if (!read) return false;
        // Points either into the cache or at the local `read`. Map nodes do not move, so the
        // pointer holds while nested includes add their own files to the cache.
        root = parsed ? &((*parsed)[path] = std::move(*read)) : &*read;
    }
    if (!root->is_object()) {
        error = path + ": expected an object with \"objects\"";
        return false;
    }
    for (auto& [key, value] : root->items())
        if (key != "objects" && key != "templates") {
            error = path + ": unknown key \"" + key + "\"";
            return false;
        }
    if (root->contains("templates")) {
        if (!(*root)["templates"].is_object()) {
            error = path + ": \"templates\" must be an object of named object entries";
            return false;
        }
        for (auto& [name, entry] : (*root)["templates"].items()) {
            // All spliced files share one set of template names, so a file that defines templates
            // can be included only once in a scene.
            if (into.templates.count(name)) {
                error = path + ": template \"" + name + "\" is defined twice";
                return false;
            }
            into.templates[name] = entry;
        }
    }
    // A missing "objects" counts as an empty list, so a file may hold templates alone.
    json objects = root->value("objects", json::array());
    if (!objects.is_array()) {
        error = path + ": \"objects\" must be a list";
        return false;
    }
    for (auto& entry : objects) {
        if (entry.is_object() && entry.contains("include")) {
            if (!entry["include"].is_string() || entry.size() != 1) {
                error = path + ": an include entry is {\"include\": \"file.json\"}";
                return false;
            }
            // The base folder stays that of the scene at every level: if scenes/a.json includes
            // shared/b.json, an include of "c.json" in there means scenes/c.json, not
            // scenes/shared/c.json.
            std::string included = base_folder + "/" + entry["include"].get<std::string>();
            if (!splice(included, base_folder, into, visiting, error, parsed)) {
                // Each level puts its own file in front, so the text reads from the outermost file
                // down to the one that failed.
                error = path + ": in the include \"" + entry["include"].get<std::string>() +
                        "\": " + error;
                return false;
            }
            continue;
        }
        into.objects.push_back(entry);
    }
    visiting.erase(path);
    return true;
}

std::shared_ptr<const SceneFileData> read_scene_file(const std::string& path, std::string& error) {
    auto data = std::make_shared<SceneFileData>();
    data->path = path;
    data->folder = folder_of(path);
    std::set<std::string> visiting;
    if (!splice(path, data->folder, *data, visiting, error)) return nullptr;
    return data;
}

}  // namespace zv
