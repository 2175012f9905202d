// Feeds arbitrary bytes to the input script parser and applies every event it accepts to a
// small world. Bad lines must end in one error text; no accepted number may be out of range or
// not finite by the time it reaches the world.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness/automation.h"
#include "platform/class_info.h"
#include "platform/components.h"
#include "platform/world.h"

namespace {

void check_input(const zv::World& world) {
    const zv::InputState& in = world.input();
    for (float v : {in.pointer.x, in.pointer.y, in.stick_axes.x, in.stick_axes.y, in.acceleration.x,
                    in.acceleration.y, world.time().time_scale})
        if (!std::isfinite(v)) std::abort();
    if (in.touch_count < 0 || in.touch_count > 10) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zv::ClassRegistry classes = [] {
        zv::ClassRegistry registry;
        zv::register_engine_classes(registry);
        return registry;
    }();
    std::string text(reinterpret_cast<const char*>(data), size), error;
    auto script = zv::parse_script(text, "input.txt", error);
    if (!script) {
        if (error.empty()) std::abort();
        return 0;
    }
    zv::World world(classes, zv::Platform{});
    zv::GameObject& button = world.create_object("button");
    button.add<zv::UiRect>().size = {100, 100};
    button.add<zv::Button>();
    std::vector<zv::ScriptEvent> follow_up;
    for (std::size_t i = 0; i < script->size() && i < 200; ++i) {
        const zv::ScriptEvent& event = (*script)[i];
        if (event.action == "print" && !zv::check_expression(event.args[0], world.classes(), error)) continue;
        zv::apply_event(event, world, follow_up);
        check_input(world);
        world.step(1.0 / 60);
    }
    return 0;
}
