/*
 * Writes a world's changes as text by comparing each frame with the values last written. A record
 * call checks the scene first, then tagged objects with a collider, then the watched expressions,
 * and sends its output through one helper that puts the frame heading before the first line. A
 * frame without changes writes nothing.
 */
#include "harness/world_trace.h"

#include <cmath>

#include "harness/automation.h"
#include "platform/components.h"
#include "platform/world.h"

namespace zv {

WorldTrace::WorldTrace(std::FILE* file, std::vector<std::string> watches)
    : file_(file), watches_(std::move(watches)) {}

void WorldTrace::line(long long frame, const std::string& text) {
    if (frame != written_frame_) {
        std::fprintf(file_, "frame %lld\n", frame);
        written_frame_ = frame;
    }
    std::fprintf(file_, "%s\n", text.c_str());
}

void WorldTrace::record(long long frame, World& world) {
    if (world.scene_index() != scene_) {
        scene_ = world.scene_index();
        // Forgetting the old scene's objects makes each one in the new scene count as added and
        // get a line.
        objects_.clear();
        line(frame, "scene " + std::to_string(scene_) + " " + world.scene_name());
    }
    // Moves below a hundredth of a millimetre are not worth a line.
    auto moved = [](float a, float b) { return std::fabs(a - b) > 1e-5f; };
    char text[512];
    for (const auto& object : world.objects()) {
        if (object->tag.empty() || !object->get<BoxCollider>()) continue;
        Vec3 at = object->position();
        Seen now{object->active_in_scene(), at.x, at.y};
        auto [seen, added] = objects_.try_emplace(object->load_order(), now);
        if (!added && seen->second.active == now.active && !moved(seen->second.x, now.x) &&
            !moved(seen->second.y, now.y))
            continue;
        // Holds the last written position, not the last frame's, so slow drift adds up: at
        // 0.000004 a frame, the third frame passes the threshold.
        seen->second = now;
        std::snprintf(text, sizeof text, "o %llu %s %s %d %.5f %.5f",
                      static_cast<unsigned long long>(object->load_order()), object->name.c_str(),
                      object->tag.c_str(), now.active ? 1 : 0, now.x, now.y);
        line(frame, text);
    }
    for (const auto& expr : watches_) {
        std::string error;
        auto value = evaluate_expression(expr, world, error);
        std::string shown = value ? *value : expr + "=none";  // nothing to read in this scene
        // A first lookup yields an empty string, which never equals shown, so the starting value
        // is written.
        if (watched_[expr] == shown) continue;
        watched_[expr] = shown;
        line(frame, "w " + shown);
    }
}

}  // namespace zv
