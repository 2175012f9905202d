#include "platform/draw_blend.h"

#include <cmath>

#include "platform/object.h"

namespace zv {

namespace {

float distance(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void DrawBlend::record(const std::vector<std::shared_ptr<GameObject>>& objects, std::uint64_t frame,
                       int steps) {
    for (const auto& object : objects)
        if (object->active_in_scene()) record_one(*object, frame, steps);
    if (steps > 0) last_step_frame_ = frame;
}

void DrawBlend::record_one(GameObject& object, std::uint64_t frame, int steps) const {
    DrawPose& pose = object.draw_pose;
    Vec3 now = object.position();
    bool known = pose.recorded_in != 0;
    if (steps == 0) {
        // Moved while nothing stepped: something other than the steps moves it.
        if (known && now != pose.latest) pose.free_frames = kFreeFrames;
        else if (pose.free_frames > 0) --pose.free_frames;
        if (!known) pose.previous = now;
        pose.latest = now;
        pose.recorded_in = frame;
        return;
    }
    if (pose.free_frames > 0) --pose.free_frames;
    // Blend only from a record of the frame with the previous steps; anything else is new.
    bool continuous = known && pose.recorded_in >= last_step_frame_;
    Vec3 from = continuous ? pose.latest : now;
    // Several steps in one frame: blend over the last of them.
    Vec3 per_step = (now - from) * (1.0f / static_cast<float>(steps));
    if (distance(now, now - per_step) > kMaxBlendStep) per_step = {};
    pose.previous = now - per_step;
    pose.latest = now;
    pose.recorded_in = frame;
}

Vec3 DrawBlend::position(const GameObject& object, float fraction) {
    const DrawPose& pose = object.draw_pose;
    Vec3 now = object.position();
    // Moved since the record (by the frame's own code, before drawing) or moving by frames.
    if (pose.recorded_in == 0 || pose.free_frames > 0 || now != pose.latest) return now;
    return pose.previous + (pose.latest - pose.previous) * fraction;
}

}  // namespace zv
