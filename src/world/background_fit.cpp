/*
 * Centres the picture on the main camera at z 0 on the first tick, measures the view through
 * CameraView and sets the scale from it. Nothing here runs again, so later camera moves or size
 * changes are not followed.
 */
#include "world/background_fit.h"

#include "platform/world.h"
#include "world/camera_view.h"

namespace zv {

namespace {
constexpr float kScalePerUnit = 100;  // a picture 0.01 units across at scale 1 fits exactly
}

Vec3 fitted_background_scale(float view_width, float view_height, float aspect) {
    // Nothing spills over the view: 1600 x 1000 with aspect 1.5 gives 1500 x 1000, and 1200 x 1000
    // gives 1200 x 800.
    if (view_width / view_height > aspect) return {view_height * aspect, view_height, 0};
    return {view_width, view_width / aspect, 0};
}

const ClassInfo& FitWorkgroundToCamera::klass() {
    static const ClassInfo info = ClassBuilder<FitWorkgroundToCamera>("FitWorkgroundToCamera")
                                      .field("mainCamera", &FitWorkgroundToCamera::mainCamera)
                                      .build();
    return info;
}

void FitWorkgroundToCamera::on_first_tick() {
    mainCamera = world().main_camera();
    Vec3 eye = mainCamera->object().position();
    object().set_position({eye.x, eye.y, 0});

    CameraView view = CameraView::of(*mainCamera);
    Vec3 lower_left = view.viewport_to_world({0, 0}, 0);
    Vec3 upper_right = view.viewport_to_world({view.viewport_width, view.viewport_height}, 0);
    float width = upper_right.x * kScalePerUnit - lower_left.x * kScalePerUnit;
    float height = upper_right.y * kScalePerUnit - lower_left.y * kScalePerUnit;

    // The scene's own scale counts only as a ratio, so its y must not be 0.
    Vec3 scale = object().transform.scale();
    object().transform.set_scale(fitted_background_scale(width, height, scale.x / scale.y));
}

}  // namespace zv
