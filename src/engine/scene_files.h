// Scene files on disk (engine-internal): the catalog's reading, a file's JSON checked before
// anything is built of it, and a scene file with its includes spliced in. The scene loader
// builds objects of what these read.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene_loader.h"

namespace zv {

// A scene file after its includes were spliced in: its objects and its named templates.
struct SceneFileData {
    std::string path;
    std::string folder;  // where includes are looked up
    nlohmann::json objects = nlohmann::json::array();
    std::map<std::string, nlohmann::json> templates;
};

// Included files read before, by path (given a cache): the shared parts every level includes.
using ParsedFiles = std::map<std::string, nlohmann::json>;

struct ParsedIncludes {
    ParsedFiles files;
};

// Scenes nest a dozen levels deep; far deeper nesting is a broken file, and taking it in would
// cost stack in every step that walks the values.
constexpr int kMaxNesting = 100;

// The file's JSON (at most 16 MB, nested at most kMaxNesting deep), or nothing with an error text that
// names the file.
std::optional<nlohmann::json> parse_json_file(const std::string& path, std::string& error);
// The folder of a path ("." for a bare file name).
std::string folder_of(const std::string& path);

// Splices the scene file at `path` into `into`: its templates and its objects, each include
// entry replaced by the objects of the file it names (found in `base_folder`). `visiting`
// holds the files being spliced (a file that includes itself fails); `parsed`, if given, keeps
// the files read for later scenes. False with an error text naming the file.
bool splice(const std::string& path, const std::string& base_folder, SceneFileData& into,
            std::set<std::string>& visiting, std::string& error, ParsedFiles* parsed = nullptr);

// Reads a scene file and splices its includes. Empty with an error text.
std::shared_ptr<const SceneFileData> read_scene_file(const std::string& path, std::string& error);

}  // namespace zv
