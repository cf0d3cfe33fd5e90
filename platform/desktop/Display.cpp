#include "platform/desktop/Display.hpp"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace desktop {

namespace {

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

} // namespace

void setApplicationId(const std::string& id) {
    // SDL 2.26 reads these when its video starts.
    ::setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
}

bool noDisplayInSight() {
    return !named("DISPLAY") && !named("WAYLAND_DISPLAY") && !named("SDL_VIDEODRIVER");
}

std::optional<engine::Size> usableDisplaySize() {
    // Video stays started, as the window keeps it: SDL counts the starts.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return std::nullopt;
    }
    // The offscreen and dummy drivers make up a display that no window could be too large for.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "offscreen") == 0 ||
        SDL_strcmp(driver, "dummy") == 0) {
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
