// Feeds arbitrary bytes to the scene loader as a scene file, then runs what it accepts for a
// few frames. A broken scene must end in one error text; nothing may crash, read out of bounds,
// overflow or hand physics a value it cannot take.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_loader.h"
#include "fuzz_support.h"
#include "platform/class_info.h"
#include "platform/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zv::ClassRegistry classes = [] {
        zv::ClassRegistry registry;
        zv::register_engine_classes(registry);
        return registry;
    }();
    std::string path = zv::fuzz::write_scratch("scene.json", data, size);
    zv::World world(classes, zv::Platform{});
    zv::SceneLoader loader;  // a fresh one: nothing cached from an earlier input
    std::vector<std::shared_ptr<zv::GameObject>> built;
    if (!loader.build_file(path, world, built).empty()) return 0;
    world.adopt(built);
    for (int frame = 0; frame < 3; ++frame) world.step(1.0 / 60);
    return 0;
}
