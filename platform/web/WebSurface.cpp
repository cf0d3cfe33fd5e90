// The canvas, its WebGL context and its place in the window.
#include "platform/web/WebSurface.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "drive/SceneBars.hpp"
#include "engine/core/Log.hpp"
#include "engine/runner/Letterbox.hpp"

namespace web {

namespace {

constexpr const char* kCanvas = "#canvas";
// Phones' browsers give no canvas past 4096 x 4096 pixels, and a software renderer spends
// seconds on one frame of that size already: no frame is larger, whatever the context allows.
constexpr double kLargestArea = 4096.0 * 4096.0;

// clang-format off
EM_JS(double, windowInnerWidth, (), { return window.innerWidth; });
// clang-format on
// clang-format off
EM_JS(double, windowInnerHeight, (), { return window.innerHeight; });
// clang-format on
// clang-format off
EM_JS(void, placeCanvas, (double left, double top), {
    const style = document.getElementById('canvas').style;
    style.left = left + 'px';
    style.top = top + 'px';
});
// clang-format on
// The page behind the canvas: one colour down to `split` pixels from the top, another below.
// clang-format off
EM_JS(void, paintBars, (int r1, int g1, int b1, int r2, int g2, int b2, double split), {
    const above = 'rgb(' + r1 + ',' + g1 + ',' + b1 + ')';
    const below = 'rgb(' + r2 + ',' + g2 + ',' + b2 + ')';
    const style = document.body.style;
    style.background = 'linear-gradient(to bottom, ' + above + ' ' + split + 'px, ' + below + ' ' +
                       split + 'px)';
    style.backgroundColor = below;
});
// clang-format on

// WebGL's finish() does not wait in Chromium; a query does, for every command before it. An error
// it takes is kept for the program's next glGetError.
// clang-format off
EM_JS(void, finishDrawing, (), {
    const error = GLctx.getError();
    if (error && !GL.lastError) {
        GL.lastError = error;
    }
});
// clang-format on

// The largest sides the context draws: its viewport, its renderbuffers and its textures (the
// kept scene pictures are the frame's size), and the drawing buffer it gave the canvas, which
// a browser may make smaller than asked without a word.
// clang-format off
EM_JS(void, drawableSides, (int* sides), {
    const gl = GLctx;
    const viewport = gl.getParameter(gl.MAX_VIEWPORT_DIMS) || [0, 0];
    const most = Math.min(gl.getParameter(gl.MAX_TEXTURE_SIZE) || 0,
                          gl.getParameter(gl.MAX_RENDERBUFFER_SIZE) || 0);
    const canvas = gl.canvas;
    const given = (asked, drawn) => drawn < asked ? drawn : Infinity;
    HEAP32[sides >> 2] = Math.min(viewport[0], most, given(canvas.width, gl.drawingBufferWidth));
    HEAP32[(sides >> 2) + 1] =
        Math.min(viewport[1], most, given(canvas.height, gl.drawingBufferHeight));
});
// clang-format on

// A context given back starts with no extension enabled and no error kept from before.
// clang-format off
EM_JS(void, contextBack, (int handle), {
    const context = GL.contexts[handle];
    if (context && typeof GL.initExtensions === 'function') {
        context.initExtensionsDone = false;
        GL.initExtensions(context);
    }
    GL.lastError = 0;
    if (context) {
        context.GLctx.getError();
    }
});
// clang-format on

// `wanted` scaled down, keeping its shape, to the sides and kLargestArea; whole pixels, at least
// one a side.
engine::Size fitDrawable(engine::Size wanted, engine::Size sides) {
    const double width = wanted.width;
    const double height = wanted.height;
    const double scale = std::min({1.0, sides.width / width, sides.height / height,
                                   std::sqrt(kLargestArea / (width * height))});
    if (scale >= 1.0) {
        return wanted;
    }
    return {static_cast<float>(std::max(1.0, std::floor(width * scale))),
            static_cast<float>(std::max(1.0, std::floor(height * scale)))};
}

std::string sizeText(engine::Size size) {
    return std::to_string(static_cast<long>(size.width)) + "x" +
           std::to_string(static_cast<long>(size.height));
}

} // namespace

engine::Result<std::unique_ptr<WebSurface>> WebSurface::open(const SurfaceOptions& options) {
    std::unique_ptr<WebSurface> surface(new WebSurface());
    surface->options_ = options;
    (void)surface->layout();

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE; // the page behind never shows through
    attributes.antialias = EM_FALSE;
    attributes.depth = options.attributes.depth > 0 ? EM_TRUE : EM_FALSE;
    attributes.stencil = options.attributes.stencil > 0 ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        return engine::Failure{"this browser gives no WebGL context (error " +
                               std::to_string(static_cast<long>(context)) + ")"};
    }
    surface->context_ = static_cast<int>(context);
    surface->makeCurrent();
    int sides[2] = {0, 0};
    drawableSides(sides);
    if (sides[0] < 1 || sides[1] < 1) {
        return engine::Failure{"this browser's WebGL context draws nothing (its largest sides " +
                               std::to_string(sides[0]) + "x" + std::to_string(sides[1]) + ")"};
    }
    surface->drawable_ = engine::Size{static_cast<float>(sides[0]), static_cast<float>(sides[1])};
    (void)surface->layout(); // within them now
    return surface;
}

WebSurface::~WebSurface() {
    (void)emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, nullptr);
    (void)emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, nullptr);
    if (context_ > 0) {
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    }
}

bool WebSurface::layout() {
    const engine::Size window{static_cast<float>(windowInnerWidth()),
                              static_cast<float>(windowInnerHeight())};
    const engine::Rect box = engine::letterbox(window);
    landscape_ = window.width > window.height;
    const engine::BarColours& bars = drive::kSceneBars;
    paintBars(bars.above.r, bars.above.g, bars.above.b, bars.below.r, bars.below.g, bars.below.b,
              box.origin.y + box.size.height * bars.split);
    cssOrigin_ = box.origin;
    css_ = box.size;
    (void)emscripten_set_element_css_size(kCanvas, css_.width, css_.height);
    placeCanvas(cssOrigin_.x, cssOrigin_.y);

    engine::Size pixels;
    if (options_.pixels) {
        pixels = *options_.pixels;
    } else {
        const double ratio = emscripten_get_device_pixel_ratio();
        pixels = {std::max(1.0f, std::round(css_.width * static_cast<float>(ratio))),
                  std::max(1.0f, std::round(css_.height * static_cast<float>(ratio)))};
    }
    if (drawable_) {
        const engine::Size fitted = fitDrawable(pixels, *drawable_);
        if (fitted != pixels && !cappedSaid_) {
            cappedSaid_ = true;
            engine::logWrite(engine::LogPriority::Warn, "web",
                             std::string(options_.pixels ? "?window=" : "the window's ") +
                                 sizeText(pixels) + " is larger than this browser can draw " +
                                 "(sides up to " + sizeText(*drawable_) +
                                 ", 4096x4096 pixels in all): the game draws at " +
                                 sizeText(fitted));
        }
        pixels = fitted;
    }
    if (pixels == pixels_) {
        return false;
    }
    pixels_ = pixels;
    (void)emscripten_set_canvas_element_size(kCanvas, static_cast<int>(pixels.width),
                                             static_cast<int>(pixels.height));
    return true;
}

engine::Vec2 WebSurface::fromClient(double clientX, double clientY) const {
    // With a box 360 wide at x = 100 and 720 frame pixels, clientX 280 gives (280 - 100) * 2 =
    // 360. Points outside the box are not clamped; an empty box scales by 1 instead of dividing by
    // zero.
    const double sx = css_.width > 0.0f ? pixels_.width / css_.width : 1.0;
    const double sy = css_.height > 0.0f ? pixels_.height / css_.height : 1.0;
    return {static_cast<float>((clientX - cssOrigin_.x) * sx),
            static_cast<float>((clientY - cssOrigin_.y) * sy)};
}

void WebSurface::makeCurrent() const {
    if (context_ > 0) {
        (void)emscripten_webgl_make_context_current(
            static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    }
}

void WebSurface::watchContext(std::function<void(bool lost)> changed) {
    contextChanged_ = std::move(changed);
    const auto told = [](int type, const void*, void* data) -> EM_BOOL {
        auto* surface = static_cast<WebSurface*>(data);
        const bool lost = type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST;
        if (!lost) {
            surface->makeCurrent();
            contextBack(surface->context_);
        }
        if (surface->contextChanged_) {
            surface->contextChanged_(lost);
        }
        return EM_TRUE; // for a loss: the browser may give the context back
    };
    (void)emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, told);
    (void)emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, told);
}

void WebSurface::finish() const {
    if (context_ > 0) {
        finishDrawing();
    }
}

} // namespace web
