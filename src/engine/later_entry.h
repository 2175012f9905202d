// A level piece that waits unbuilt until the view comes near (engine/awake_band.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zv {

class GameObject;
class World;
struct SceneFileData;

// A level piece whose building waits until the view comes near (engine/awake_band.h): checked
// with the rest of its scene at load, then kept as its scene text only. Only pieces made of
// pictures and colliders alone wait, and only those no other entry names.
struct LaterEntry {
    float low = 0, high = 0;  // where it stands: the world y of its lowest and highest edges
    std::string text;  // its scene entry
    std::shared_ptr<const SceneFileData> file;  // its scene's templates
    std::vector<std::string> names;  // of its objects, for the lookups by name during the load
};

// Builds a waiting piece into the world. nullptr with an error text.
GameObject* build_later(const LaterEntry& entry, World& world, std::string& error);

}  // namespace zv
