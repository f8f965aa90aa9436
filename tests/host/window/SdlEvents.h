#pragma once

#include <SDL2/SDL.h>

/// SDL events as the window receives them, made by hand.
namespace ostras {

inline SDL_Event KeyEvent(bool down, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

inline SDL_Event EventOf(uint32_t type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

} // namespace ostras
