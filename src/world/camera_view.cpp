#include "world/camera_view.h"

#include "platform/components.h"
#include "platform/input.h"

namespace zv {

CameraView CameraView::of(const Camera& camera) {
    CameraView view;
    Vec3 p = camera.object().position();
    view.centre = {p.x + camera.offset.x, p.y + camera.offset.y};
    // The drawing falls back to 1 for a camera without a size; so do we.
    view.half_height = camera.size > 0 ? camera.size : 1.0f;
    view.aspect = static_cast<float>(kReferenceWidth) / static_cast<float>(kReferenceHeight);
    return view;
}

Vec3 CameraView::viewport_to_world(Vec2 viewport_point, float z) const {
    float height = 2 * half_height;
    float width = height * aspect;
    return {centre.x + (viewport_point.x - 0.5f) * width,
            centre.y + (viewport_point.y - 0.5f) * height, z};
}

Vec3 CameraView::screen_to_world(Vec2 screen_point, float z) const {
    // Screen y runs down, viewport y up.
    Vec2 fraction{screen_point.x / static_cast<float>(kReferenceWidth),
                  1.0f - screen_point.y / static_cast<float>(kReferenceHeight)};
    return viewport_to_world({viewport_x + fraction.x * viewport_width,
                              viewport_y + fraction.y * viewport_height},
                             z);
}

}  // namespace zv
