// What the main camera sees: conversions from screen and viewport points to world points.
// The camera is orthographic, centred on its object (moved by its `offset`), `size` world units from the centre to the
// top edge, with the aspect of the reference canvas.
#pragma once

#include "platform/math.h"

namespace zv {

class Camera;

struct CameraView {
    Vec2 centre;               // world units
    float half_height = 1;     // world units
    float aspect = 1;          // width / height of the view
    // The camera's viewport rectangle, fractions of the screen.
    float viewport_x = 0, viewport_y = 0, viewport_width = 1, viewport_height = 1;

    static CameraView of(const Camera& camera);

    // A viewport point (0,0 lower left, 1,1 upper right of the view) in the world, at depth z.
    Vec3 viewport_to_world(Vec2 viewport_point, float z) const;
    // A screen point in reference pixels (x right, y down from the top-left corner).
    Vec3 screen_to_world(Vec2 screen_point, float z) const;
};

}  // namespace zv
