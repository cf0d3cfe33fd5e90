// What the desktop window reports, already in the engine's terms: touches in window pixels
// (the drawable's, origin top left), keys, visibility, focus, size changes and the request to
// close.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/Geometry.hpp"
#include "engine/input/TouchListener.hpp"

namespace desktop {

// The left mouse button is touch 0; fingers of a touch screen get ids from 1.
struct TouchEvent {
    engine::TouchPhase phase = engine::TouchPhase::Began;
    int id = 0;
    engine::Vec2 point;
};

// A key pressed or released (auto-repeat is dropped). `code` is SDL's key code, which is the
// character itself for printable keys ('a', '1', ' '); `name` is SDL's name ("Escape", "A").
struct KeyEvent {
    std::int32_t code = 0;
    std::string name;
    bool down = true;
};

// Minimised or hidden (false), restored or shown again (true).
struct VisibilityEvent {
    bool visible = true;
};

// The drawable's new size in pixels.
struct ResizeEvent {
    engine::Size drawable;
};

struct CloseEvent {};

// The window lost the keyboard focus (false) or got it back (true).
struct FocusEvent {
    bool focused = true;
};

using WindowEvent =
    std::variant<TouchEvent, KeyEvent, VisibilityEvent, ResizeEvent, CloseEvent, FocusEvent>;

} // namespace desktop
