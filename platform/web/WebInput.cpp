// html5.h's callbacks, each turned into the engine's terms as it comes.
#include "platform/web/WebInput.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/web/PageKeys.hpp"
#include "platform/web/WebSurface.hpp"

namespace web {

namespace {

constexpr const char* kCanvas = "#canvas";

// The data pointer is the `this` that the constructor registers with each callback.
WebInput& inputOf(void* data) {
    return *static_cast<WebInput*>(data);
}

// Turns the left button into touch 0, from press to release. The mouseDown flag ties the three
// events together: moves and releases count only after a press on the canvas.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    WebInput& input = inputOf(data);
    // Other buttons neither start nor end a touch. A move is let through whatever its button field
    // says, since no button changes in a move; the flag below decides instead.
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        return EM_FALSE;
    }
    const engine::Vec2 point = input.surface().fromClient(static_cast<double>(event->clientX),
                                                          static_cast<double>(event->clientY));
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        input.setMouseDown(true);
        input.addTouch(engine::TouchPhase::Began, 0, point);
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (input.mouseDown()) {
            input.addTouch(engine::TouchPhase::Moved, 0, point);
        }
        return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        // Releases are heard from the whole window, so one may belong to a press that began
        // outside the canvas; the game never saw that touch begin and must not see it end.
        if (!input.mouseDown()) {
            return EM_FALSE;
        }
        input.setMouseDown(false);
        input.addTouch(engine::TouchPhase::Ended, 0, point);
        return EM_TRUE;
    default:
        return EM_FALSE;
    }
}

// One event can carry several fingers, so each changed one becomes its own touch, under the id
// that TouchIds holds for it from its start to its end or cancel.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    WebInput& input = inputOf(data);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that are merely still down; without this test a second
        // finger's start would begin the first one's touch again.
        if (touch.isChanged == EM_FALSE) {
            continue;
        }
        const engine::Vec2 point = input.surface().fromClient(static_cast<double>(touch.clientX),
                                                              static_cast<double>(touch.clientY));
        const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
        const int id = input.fingers().idOf(touch.identifier, down);
        // A finger whose start was not heard here has no touch to move or end.
        if (id < 0) {
            continue;
        }
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            input.addTouch(engine::TouchPhase::Began, id, point);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            input.addTouch(engine::TouchPhase::Moved, id, point);
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            input.addTouch(engine::TouchPhase::Ended, id, point);
            // Freed only once the finger has ended: with 1 and 2 down, lifting 1 lets the next
            // finger take 1 while 2 keeps its id.
            input.fingers().release(touch.identifier);
            break;
        // Of the four types registered, only touchcancel comes here.
        default:
            input.addTouch(engine::TouchPhase::Cancelled, id, point);
            input.fingers().release(touch.identifier);
            break;
        }
    }
    // Taken: the browser neither scrolls nor makes mouse events of the touches.
    return EM_TRUE;
}

// The return value decides whether the browser still acts on the key: true suppresses its default
// action.
EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void* data) {
    if (event->ctrlKey != EM_FALSE || event->altKey != EM_FALSE || event->metaKey != EM_FALSE) {
        return EM_FALSE; // the browser's shortcuts
    }
    const drive::HostKey key = hostKeyOf(event->key);
    const bool taken = key.kind != drive::HostKey::Kind::Other;
    // Repeats are not queued but are still reported as taken below, so holding a game key does not
    // set off the browser's default action either.
    if (event->repeat == EM_FALSE) {
        inputOf(data).addKey(key); // any key takes a card down
    }
    return taken ? EM_TRUE : EM_FALSE; // the browser's own keys keep working
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    inputOf(data).setVisible(event->hidden == EM_FALSE);
    return EM_FALSE;
}

// Only a flag is set, so many resize events between two frames cost one takeResize().
EM_BOOL onResize(int, const EmscriptenUiEvent*, void* data) {
    inputOf(data).setResized();
    return EM_FALSE;
}

EM_BOOL onOrientation(int, const EmscriptenOrientationChangeEvent*, void* data) {
    inputOf(data).setResized();
    return EM_FALSE;
}

} // namespace

// The raw `this` goes to the browser as callback data, so the object must stay at its address
// while it listens; that is why it cannot be copied.
WebInput::WebInput(const WebSurface& surface) : surface_(surface) {
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, onMouse);
    // Up anywhere: a press that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, visibilityChanged);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onResize);
    emscripten_set_orientationchange_callback(this, EM_FALSE, onOrientation);
}

// A null callback removes the listener. Each registration above needs its match here, with the
// same target, or a later event would reach a destroyed object.
WebInput::~WebInput() {
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_orientationchange_callback(nullptr, EM_FALSE, nullptr);
}

// The reset after the move is needed: moving empties no plain flag, so a back press could
// otherwise be handed out again in the next frame.
drive::FrameInput WebInput::takeFrame() {
    drive::FrameInput out = std::move(pending_);
    pending_ = {};
    return out;
}

std::vector<drive::HostKey> WebInput::takeKeys() {
    std::vector<drive::HostKey> out = std::move(keys_);
    keys_.clear();
    return out;
}

// Reads and clears in one step, so a resize is reported once.
bool WebInput::takeResize() {
    return std::exchange(resized_, false);
}

// Appended in order of arrival, so a press and release between two frames both reach the game,
// Began first.
void WebInput::addTouch(engine::TouchPhase phase, int id, engine::Vec2 point) {
    pending_.touches.push_back({phase, id, point});
}

} // namespace web
