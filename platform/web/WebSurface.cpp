// The canvas, its WebGL context and its place in the window.
#include "platform/web/WebSurface.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "drive/SceneBars.hpp"
#include "engine/runner/Letterbox.hpp"

namespace web {

namespace {

constexpr const char* kCanvas = "#canvas";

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
    return surface;
}

WebSurface::~WebSurface() {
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
    if (pixels == pixels_) {
        return false;
    }
    pixels_ = pixels;
    (void)emscripten_set_canvas_element_size(kCanvas, static_cast<int>(pixels.width),
                                             static_cast<int>(pixels.height));
    return true;
}

engine::Vec2 WebSurface::fromClient(double clientX, double clientY) const {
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

void WebSurface::finish() const {
    if (context_ > 0) {
        finishDrawing();
    }
}

} // namespace web
