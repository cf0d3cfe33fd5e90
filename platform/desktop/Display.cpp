#include "platform/desktop/Display.hpp"

#include <SDL2/SDL.h>

namespace desktop {

std::optional<engine::Size> usableDisplaySize() {
    // Video stays started, as the window keeps it: SDL counts the starts.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return std::nullopt;
    }
    SDL_Rect bounds{};
    if (SDL_GetNumVideoDisplays() < 1 || SDL_GetDisplayUsableBounds(0, &bounds) != 0 ||
        bounds.w <= 0 || bounds.h <= 0) {
        return std::nullopt;
    }
    return engine::Size{static_cast<float>(bounds.w), static_cast<float>(bounds.h)};
}

} // namespace desktop
