// Gamepads through SDL's game-controller API, plugged in and out while the game runs: the left
// stick (with a dead zone) and, where the pad has one, its accelerometer.
#pragma once

#include <map>
#include <optional>

#include "backends/sdl/sdl_handles.h"
#include "platform/input.h"
#include "platform/math.h"

namespace zv {

// Sticks rest a little off centre; deflections below this fraction read as none.
inline constexpr float kStickDeadZone = 0.2f;

// A raw stick reading (SDL's y grows downwards) as a deflection with up positive, the dead
// zone cut out and the rest stretched back to [-1, 1].
Vec2 stick_deflection(Sint16 raw_x, Sint16 raw_y);

// An accelerometer reading in m/s^2 (SDL's axes for a pad held in front of you: x right, y up,
// z towards you; at rest it reads +1 g upwards) as a phone's reading in g: x across, y along
// the screen, z out of it, pointing along gravity, so a pad held level reads (0, 0, -1) like
// a phone lying face up, and rolling it to the right gives a positive x.
Vec3 phone_acceleration(const float reading[3]);

class Gamepads {
public:
    // Opens pads on SDL_CONTROLLERDEVICEADDED (sent for pads present at start too) and closes
    // them on SDL_CONTROLLERDEVICEREMOVED. Returns the instance id of a removed pad.
    std::optional<SDL_JoystickID> handle(const SDL_Event& event);

    // The largest left-stick deflection among the pads (zero without pads).
    Vec2 left_stick() const;
    // The reading of the first pad with an accelerometer, if any.
    std::optional<Vec3> acceleration() const;

private:
    struct Pad {
        ControllerPtr controller;
        bool has_accelerometer = false;
    };
    std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace zv
