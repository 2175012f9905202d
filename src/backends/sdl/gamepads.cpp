/*
 * Keeps the connected pads open in a map keyed by SDL's instance id. handle changes that map from
 * device events, so it has to be given them for pads to be noticed; left_stick and acceleration
 * then read the current state of whatever pads are open.
 */
#include "backends/sdl/gamepads.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace zv {

Vec2 stick_deflection(Sint16 raw_x, Sint16 raw_y) {
    // The clamp is for -32768, which divided by 32767 falls just below -1.
    Vec2 v{std::clamp(static_cast<float>(raw_x) / 32767.0f, -1.0f, 1.0f),
           std::clamp(-static_cast<float>(raw_y) / 32767.0f, -1.0f, 1.0f)};
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    // This return also keeps a zero length out of the divisions below.
    if (length <= kStickDeadZone) return {};
    // Stretching avoids a jump at the dead zone's edge: a length of 0.6 becomes 0.5. The cap holds
    // diagonals, whose raw length can exceed 1, to 1.
    float stretched = std::min(1.0f, (length - kStickDeadZone) / (1 - kStickDeadZone));
    return {v.x / length * stretched, v.y / length * stretched};
}

Vec3 phone_acceleration(const float reading[3]) {
    const float g = SDL_STANDARD_GRAVITY;
    return {-reading[0] / g, reading[2] / g, -reading[1] / g};
}

std::optional<SDL_JoystickID> Gamepads::handle(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // In an added event `which` is a device index, in a removed event an instance id; the map
        // needs the latter, hence the lookup after opening.
        ControllerPtr controller(SDL_GameControllerOpen(event.cdevice.which));
        if (!controller) {
            notice("input", std::string("cannot open a gamepad: ") + SDL_GetError());
            return std::nullopt;
        }
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
        if (pads_.count(id)) return std::nullopt;  // already open
        Pad pad;
        // SDL leaves a sensor off until it is enabled, so a pad counts as having one only if
        // enabling worked.
        pad.has_accelerometer =
            SDL_GameControllerHasSensor(controller.get(), SDL_SENSOR_ACCEL) &&
            SDL_GameControllerSetSensorEnabled(controller.get(), SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
        pad.controller = std::move(controller);
        pads_.emplace(id, std::move(pad));
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (pads_.erase(event.cdevice.which)) return event.cdevice.which;
    }
    return std::nullopt;
}

Vec2 Gamepads::left_stick() const {
    Vec2 best;
    for (const auto& [id, pad] : pads_) {
        SDL_GameController* c = pad.controller.get();
        Vec2 v = stick_deflection(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                                  SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
        // Squared lengths order the same way as lengths; on a tie the lower id wins.
        if (v.x * v.x + v.y * v.y > best.x * best.x + best.y * best.y) best = v;
    }
    return best;
}

std::optional<Vec3> Gamepads::acceleration() const {
    // A pad whose reading fails is passed over for the next one.
    for (const auto& [id, pad] : pads_) {
        float reading[3] = {};
        if (pad.has_accelerometer &&
            SDL_GameControllerGetSensorData(pad.controller.get(), SDL_SENSOR_ACCEL, reading, 3) == 0)
            return phone_acceleration(reading);
    }
    return std::nullopt;
}

}  // namespace zv
