// Running a scene to a moment and drawing it.
#include "tools/screenshot/Screenshot.hpp"

#include <cmath>
#include <vector>

#include "engine/drawing/gles/GlesBackend.hpp"
#include "tools/screenshot/ShotScenes.hpp"

namespace screenshot {

engine::Result<offscreen::Image> takeShot(const ShotOptions& options) {
    const ShotScene* scene = findShotScene(options.scene);
    if (scene == nullptr) {
        return engine::Failure{"no scene called \"" + options.scene + "\""};
    }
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
    while (planned + step <= options.time + 1e-9) {
        steps.push_back(step);
        planned += step;
    }
    if (options.time - planned > 1e-9) {
        steps.push_back(options.time - planned);
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i + 1 == steps.size()) {
            runner.setRenderBackend(std::make_unique<engine::gles::GlesBackend>());
        }
        (void)runner.tick(steps[i]);
    }
    const bool drawn = static_cast<engine::gles::GlesBackend&>(runner.renderBackend()).usable();
    runner.end();
    if (!drawn) {
        return engine::Failure{"the GLES backend cannot draw (see the log)"};
    }
    (*context)->finish();
    return (*context)->read();
}

} // namespace screenshot
