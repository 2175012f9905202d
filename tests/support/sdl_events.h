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

}  // namespace zv::test
