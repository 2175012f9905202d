// Scales a background picture once so that it fits the main camera's view, keeping its aspect.
// Holds `FitWorkgroundToCamera` (the names are the game's own: see "Names" in scenes/README.md).
#pragma once

#include "platform/behaviour.h"
#include "platform/components.h"

namespace zv {

class FitWorkgroundToCamera : public Behaviour {
public:
    ZV_CLASS(FitWorkgroundToCamera)

    void on_first_tick() override;

private:
    Ref<Camera> mainCamera;
};

// The fitted scale for a view of W x H (world units x 100) and a picture of aspect a (x scale
// over y scale): touch top and bottom when the view is relatively wider, else left and right.
Vec3 fitted_background_scale(float view_width, float view_height, float aspect);

}  // namespace zv
