// One screenshot: a named scene at a virtual time, drawn offscreen with the GLES backend.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Result.hpp"
#include "platform/offscreen/OffscreenContext.hpp"

namespace screenshot {

struct ShotOptions {
    std::string scene = "demo";
    double time = 0.0; // virtual seconds since the scene started
    int width = 320;   // frame pixels
    int height = 480;
    std::filesystem::path resources;
};

// Launches the scene, ticks the virtual clock at the application's frame interval (the last
// step shortened to land on `time`), and draws the frame of that moment.
[[nodiscard]] engine::Result<offscreen::Image> takeShot(const ShotOptions& options);

// The image made `factor` times smaller on each side, each pixel the rounded mean of the block
// it covers; blocks cut by the right or bottom edge average the pixels they have.
[[nodiscard]] offscreen::Image shrink(const offscreen::Image& image, int factor);

} // namespace screenshot
