// The SDL window, its GLES context and the translation of SDL's events.
#include "platform/desktop/Window.hpp"

#include "platform/desktop/Display.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

// Opens an SDL window with an OpenGL ES 2 context and turns SDL's event queue into WindowEvents.
// open() builds the window in a fixed order and returns a failure at a step it cannot do without.
// pollEvents() and waitEvents() hand what they take from the queue to translate(), which appends
// to the caller's vector and does not clear it. The mouse state and the list of fingers carry a
// touch from its beginning to its end, and cancelTouches() cuts them short when the focus or the
// visibility goes. Window and context are held as void pointers, cast back to SDL's types here.
SDL_Window* sdl(void* window) {
    return static_cast<SDL_Window*>(window);
}

// Drivers that open windows nobody sees.
bool showsNothing(const char* driver) {
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Compares the variable as a whole and ignores case, so "Offscreen" counts as asking for
// "offscreen".
bool askedFor(const char* driver) {
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted != nullptr && driver != nullptr && SDL_strcasecmp(wanted, driver) == 0;
}

// SDL keeps only its latest error message, so call this straight after the call that failed; the
// text is copied here.
engine::Failure sdlFailure(const std::string& what) {
    return engine::Failure{what + ": " + SDL_GetError()};
}

// SDL's video and its GL library are started by the first window and kept for the life of the
// process: unloading makes Mesa terminate its display, which leaves a few of its allocations
// unreachable, and a later window starts faster.
bool startVideo() {
    // The static runs the lambda once per process and keeps its result, a failure too: later calls
    // return false without another try.
    static const bool started = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return false;
        }
        // The profile decides which GL library SDL loads.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        // A null path lets SDL pick its default library. The load is counted, so destroying the
        // last window does not unload it.
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            // Gives back the video start counted above, so a failed attempt leaves none behind.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        return true;
    }();
    return started;
}

} // namespace

// Scales each axis by itself: with a window of 360 x 640 points and a drawable of 720 x 1280
// pixels, the point (90, 160) becomes (180, 320).
engine::Vec2 toDrawablePixels(engine::Vec2 point, engine::Size windowPoints,
                              engine::Size drawablePixels) {
    // Written as negated comparisons so that a NaN size is caught along with zero and negative
    // ones; the point then comes back unscaled instead of being divided by it.
    if (!(windowPoints.width > 0.0f) || !(windowPoints.height > 0.0f)) {
        return point;
    }
    return {point.x * drawablePixels.width / windowPoints.width,
            point.y * drawablePixels.height / windowPoints.height};
}

engine::Result<std::unique_ptr<Window>> Window::open(const WindowOptions& options) {
    // Checked before SDL is touched, so a bad size neither starts the video nor changes a hint.
    if (options.width <= 0 || options.height <= 0) {
        return engine::Failure{"a window of " + std::to_string(options.width) + " x " +
                               std::to_string(options.height) + " points cannot be opened"};
    }
    // Mouse and touch stay apart: touches synthesised from the mouse (or the reverse) would
    // reach the game twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!options.appId.empty()) {
        setApplicationId(options.appId); // in time only when SDL's video has not started yet
    }
    if (!startVideo()) {
        return sdlFailure("SDL cannot start its video");
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // With needDisplay set and SDL on "offscreen", an unset SDL_VIDEODRIVER means a fallback and
    // is refused, while SDL_VIDEODRIVER=offscreen goes on.
    if (options.needDisplay && showsNothing(driver) && !askedFor(driver)) {
        return engine::Failure{std::string(kNoDisplay)};
    }
    // From here an early return destroys the half-built window, and the destructor skips the parts
    // still null. The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<Window> window(new Window());
    const engine::GlContextAttributes& bits = options.attributes;
    // The attributes are global to SDL and are read when the window and the context are created,
    // so they are set in full for each window and before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, bits.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, bits.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, bits.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // With high density allowed the drawable can have more pixels than the window has points,
    // which is why mouse positions go through toDrawablePixels().
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    window->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (window->window_ == nullptr) {
        return sdlFailure("SDL cannot open a window");
    }
    window->id_ = SDL_GetWindowID(sdl(window->window_));
    // Both limits are needed: 200 x 0 sets no minimum at all.
    if (options.minimumWidth > 0 && options.minimumHeight > 0) {
        SDL_SetWindowMinimumSize(sdl(window->window_), options.minimumWidth, options.minimumHeight);
    }
    // Widened before multiplying so that a large size does not overflow int; 64 gives 64 * 64 * 4
    // = 16384 bytes. A negative size would give a meaningless product here, but the test for
    // iconSize > 0 rules it out.
    const std::size_t iconBytes =
        static_cast<std::size_t>(options.iconSize) * static_cast<std::size_t>(options.iconSize) * 4;
    if (options.iconSize > 0 && options.iconPixels.size() == iconBytes) {
        // The surface borrows the option's pixels without copying them, with rows of iconSize * 4
        // bytes, and is freed before open() returns. If it cannot be made, the window simply has
        // no icon.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(options.iconPixels.data()), options.iconSize,
            options.iconSize, 32, options.iconSize * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon != nullptr) {
            SDL_SetWindowIcon(sdl(window->window_), icon); // SDL keeps its own copy
            SDL_FreeSurface(icon);
        }
    }
    // SDL makes the new context current as it creates it, which is how open() keeps its promise
    // without calling makeCurrent().
    window->context_ = SDL_GL_CreateContext(sdl(window->window_));
    if (window->context_ == nullptr) {
        return sdlFailure("SDL cannot make an OpenGL ES 2 context"); // the window closes itself
    }
    // Synchronised with the screen where the driver can; the frame loop paces itself anyway.
    (void)SDL_GL_SetSwapInterval(1);
    if (showsNothing(driver)) {
        // Looked up once the context exists, as SDL requires for GL functions. If the lookup gives
        // null, swap() leaves the flush out.
        window->flush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    }
    return window;
}

// The context goes before the window it was made for. Either can be null after an open() that
// stopped halfway; SDL's video itself stays started.
Window::~Window() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(sdl(window_));
    }
}

engine::Size Window::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(sdl(window_), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Size Window::windowSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(sdl(window_), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

std::string Window::videoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    // A std::string must not be built from a null pointer, so no driver gives an empty name.
    return driver != nullptr ? driver : "";
}

// The shown flag alone is not enough, because a minimised window can still carry it.
bool Window::isVisible() const {
    const Uint32 flags = SDL_GetWindowFlags(sdl(window_));
    return (flags & SDL_WINDOW_SHOWN) != 0 &&
           (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void Window::makeCurrent() const {
    SDL_GL_MakeCurrent(sdl(window_), static_cast<SDL_GLContext>(context_));
}

void Window::swap() const {
    if (flush_ != nullptr) {
        flush_();
    }
    SDL_GL_SwapWindow(sdl(window_));
}

engine::Status Window::setClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        return engine::Failure{std::string("the clipboard refused the text: ") + SDL_GetError()};
    }
    return {};
}

std::string Window::clipboardText() const {
    // SDL hands over a string the caller must release with SDL_free, so it is copied first;
    // freeing null does nothing.
    char* text = SDL_GetClipboardText();
    std::string out = text != nullptr ? text : "";
    SDL_free(text);
    return out;
}

void Window::raise() {
    SDL_RestoreWindow(sdl(window_)); // out of the task bar, when minimised
    SDL_RaiseWindow(sdl(window_));
}

void Window::toggleFullscreen() {
    // The desktop kind of fullscreen keeps the screen's resolution instead of switching its mode;
    // flags of 0 go back to a window.
    const Uint32 flags = isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    (void)SDL_SetWindowFullscreen(sdl(window_), flags);
}

bool Window::isFullscreen() const {
    // The desktop fullscreen flag includes this bit, so the test holds for either kind of
    // fullscreen.
    return (SDL_GetWindowFlags(sdl(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Window::hasManagedSize() const {
    return (SDL_GetWindowFlags(sdl(window_)) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0;
}

void Window::pollEvents(std::vector<WindowEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        translate(&event, out);
    }
}

void Window::waitEvents(double seconds, std::vector<WindowEvent>& out) {
    SDL_Event event;
    // 0.25 s becomes 250 ms, 25 s is cut to 10000 ms, and a negative time becomes 0, an immediate
    // return. The lower bound matters because SDL takes -1 as waiting forever.
    const int ms = static_cast<int>(std::clamp(seconds, 0.0, 10.0) * 1000.0);
    if (SDL_WaitEventTimeout(&event, ms) != 0) {
        // The wait has already taken this event off the queue, so it is translated first, ahead of
        // those still waiting, to keep their order.
        translate(&event, out);
        pollEvents(out);
    }
}

// A touch cut short (the window lost the focus or went away) ends where it was last: a button
// under it sees its release there, as a phone's cancel reports the finger's last place.
void Window::cancelTouches(std::vector<WindowEvent>& out) {
    if (mouseDown_) {
        out.emplace_back(TouchEvent{engine::TouchPhase::Cancelled, 0, mousePoint_});
        mouseDown_ = false;
    }
    for (const engine::FingerIds::Finger& f : fingers_.down()) {
        out.emplace_back(TouchEvent{engine::TouchPhase::Cancelled, f.id, f.point});
    }
    fingers_.clear();
}

void Window::translate(const void* sdlEvent, std::vector<WindowEvent>& out) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    const auto mousePoint = [this](int x, int y) {
        return toDrawablePixels({static_cast<float>(x), static_cast<float>(y)}, windowSize(),
                                drawableSize());
    };
    switch (event.type) {
    case SDL_QUIT:
        out.emplace_back(CloseEvent{});
        return;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != id_) {
            return;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.emplace_back(CloseEvent{});
            return;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            cancelTouches(out);
            out.emplace_back(VisibilityEvent{false});
            return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            out.emplace_back(VisibilityEvent{true});
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            cancelTouches(out);
            out.emplace_back(FocusEvent{false});
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.emplace_back(FocusEvent{true});
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.emplace_back(ResizeEvent{drawableSize()});
            return;
        default:
            return;
        }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL made from touches come as fingers too.
        if (event.button.windowID != id_ || event.button.which == SDL_TOUCH_MOUSEID ||
            event.button.button != SDL_BUTTON_LEFT) {
            return;
        }
        if (event.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
            mouseDown_ = true;
            mousePoint_ = mousePoint(event.button.x, event.button.y);
            out.emplace_back(TouchEvent{engine::TouchPhase::Began, 0, mousePoint_});
        } else if (event.type == SDL_MOUSEBUTTONUP && mouseDown_) {
            mouseDown_ = false;
            mousePoint_ = mousePoint(event.button.x, event.button.y);
            out.emplace_back(TouchEvent{engine::TouchPhase::Ended, 0, mousePoint_});
        }
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.windowID == id_ && event.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            mousePoint_ = mousePoint(event.motion.x, event.motion.y);
            out.emplace_back(TouchEvent{engine::TouchPhase::Moved, 0, mousePoint_});
        }
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const bool down = event.type == SDL_FINGERDOWN;
        engine::FingerIds::Finger* f = fingers_.finger(event.tfinger.fingerId, down);
        if (f == nullptr) {
            return;
        }
        const int id = f->id;
        // Finger positions are fractions of the window.
        const engine::Size pixels = drawableSize();
        const engine::Vec2 point{event.tfinger.x * pixels.width, event.tfinger.y * pixels.height};
        const engine::TouchPhase phase = down ? engine::TouchPhase::Began
                                         : event.type == SDL_FINGERMOTION
                                             ? engine::TouchPhase::Moved
                                             : engine::TouchPhase::Ended;
        f->point = point;
        out.emplace_back(TouchEvent{phase, id, point});
        if (event.type == SDL_FINGERUP) {
            fingers_.release(event.tfinger.fingerId);
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.windowID != id_ || event.key.repeat != 0) {
            return;
        }
        out.emplace_back(KeyEvent{event.key.keysym.sym, SDL_GetKeyName(event.key.keysym.sym),
                                  event.type == SDL_KEYDOWN});
        return;
    default:
        return;
    }
}

} // namespace desktop
