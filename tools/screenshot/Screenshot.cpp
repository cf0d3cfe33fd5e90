// Running a scene to a moment and drawing it.
#include "tools/screenshot/Screenshot.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/drawing/gles/GlesBackend.hpp"
#include "tools/screenshot/ShotScenes.hpp"

namespace screenshot {

// Draws a named scene at a chosen virtual time into an image, and makes images smaller by
// averaging blocks. takeShot checks the request, creates the offscreen context, launches the scene
// and ticks its runner through a list of steps planned beforehand. The GLES backend is installed
// just before the last step, and the context has to live from then until the pixels are read. Each
// stage that fails returns its reason as a Failure. shrink knows nothing of scenes and works on
// the finished image alone.
engine::Result<offscreen::Image> takeShot(const ShotOptions& options) {
    const ShotScene* scene = findShotScene(options.scene);
    if (scene == nullptr) {
        return engine::Failure{"no scene called \"" + options.scene + "\""};
    }
    // An infinite time would keep the planning loop below from ending.
    if (!std::isfinite(options.time) || options.time < 0.0) {
        return engine::Failure{"the time must be 0 or more seconds"};
    }
    // The context first: the drawing needs it, and a machine without one fails before launching.
    auto context = offscreen::OffscreenContext::create(options.width, options.height);
    if (!context) {
        return engine::Failure{context.error()};
    }
    const engine::Size frame{static_cast<float>(options.width), static_cast<float>(options.height)};
    auto shot = scene->make({frame, options.resources});
    if (!shot) {
        return engine::Failure{shot.error()};
    }
    engine::SceneRunner& runner = (*shot)->app().sceneRunner();

    // A tick at 0 shows the scene as it starts; whole frames follow, the last one shortened to
    // land on the moment. Only that last frame needs drawing.
    std::vector<double> steps{0.0};
    const double step = runner.animationInterval();
    double planned = 0.0;
    // With a step of 1/60, a time of 0.11 gives six whole steps and a last one of about 0.01. The
    // tolerance keeps rounding errors from adding a tiny extra frame. The interval must be above
    // zero, or the loop would not end.
    while (planned + step <= options.time + 1e-9) {
        steps.push_back(step);
        planned += step;
    }
    if (options.time - planned > 1e-9) {
        steps.push_back(options.time - planned);
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // At time 0 the opening step is also the last, so it is the one drawn.
        if (i + 1 == steps.size()) {
            runner.setRenderBackend(std::make_unique<engine::gles::GlesBackend>());
        }
        (void)runner.tick(steps[i]);
    }
    // The cast holds because the list has at least one step, so the loop has installed this
    // backend. It is asked before the runner ends.
    const bool drawn = static_cast<engine::gles::GlesBackend&>(runner.renderBackend()).usable();
    runner.end();
    if (!drawn) {
        return engine::Failure{"the GLES backend cannot draw (see the log)"};
    }
    (*context)->finish();
    return (*context)->read();
}

offscreen::Image shrink(const offscreen::Image& image, int factor) {
    if (factor <= 1 || image.width <= 0 || image.height <= 0) {
        return image;
    }
    offscreen::Image small;
    // Rounds up, so a cut block still gets a pixel: width 5 at factor 2 gives 3, the last covering
    // one column.
    small.width = (image.width + factor - 1) / factor;
    small.height = (image.height + factor - 1) / factor;
    small.pixels.resize(static_cast<std::size_t>(small.width) *
                        static_cast<std::size_t>(small.height) * 4);
    std::size_t out = 0;
    for (int by = 0; by < small.height; ++by) {
        for (int bx = 0; bx < small.width; ++bx) {
            std::array<unsigned, 4> sum{};
            // Counts the pixels really covered; the rounded-up size means at least one, so the
            // division below is never by zero.
            unsigned count = 0;
            for (int y = by * factor; y < std::min(image.height, (by + 1) * factor); ++y) {
                for (int x = bx * factor; x < std::min(image.width, (bx + 1) * factor); ++x) {
                    const std::uint8_t* pixel = image.at(x, y);
                    for (std::size_t c = 0; c < 4; ++c) {
                        sum[c] += pixel[c];
                    }
                    ++count;
                }
            }
            for (std::size_t c = 0; c < 4; ++c) {
                // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4
                // = 3 where plain division gives 2.
                small.pixels[out++] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            }
        }
    }
    return small;
}

} // namespace screenshot
