// SDL events made by a test, as SDL would send them.
#pragma once

#include <SDL2/SDL.h>

namespace zv::test {

inline SDL_Event key_event(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.keysym.scancode = code;
    return e;
}

// A button of the pad with instance id `pad` going down or up.
inline SDL_Event pad_button_event(int button, bool down, SDL_JoystickID pad = 7) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.type = e.type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

}  // namespace zv::test
