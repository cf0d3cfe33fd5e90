// A GLES 2 context without a window, for tests and tools: EGL's surfaceless platform on Mesa
// (the software rasteriser where there is no GPU), drawing into a framebuffer of a chosen size
// that is read back as RGBA pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/drawing/gles/FrameImage.hpp"
#include "engine/drawing/gles/RenderTexture.hpp"

namespace offscreen {

// RGBA, 8 bits a channel, rows from the top.
using Image = engine::gles::FrameImage;

class OffscreenContext {
public:
    // The context is current and its framebuffer bound when this returns.
    [[nodiscard]] static engine::Result<std::unique_ptr<OffscreenContext>> create(int width,
                                                                                  int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    // Makes the context current on this thread and binds its framebuffer.
    void makeCurrent() const;
    // Destroys the context with every GL object in it and makes a fresh one, as a phone does
    // when the game goes to the background. The framebuffer is made again, bound and current.
    [[nodiscard]] engine::Status recreate();

    // Waits for the drawing to end (glFinish).
    void finish() const;
    // The framebuffer's pixels.
    [[nodiscard]] Image read() const;

private:
    OffscreenContext(int width, int height) : width_(width), height_(height) {}
    [[nodiscard]] engine::Status makeContext();
    void destroyContext();

    int width_;
    int height_;
    void* context_ = nullptr;
    engine::gles::RenderTexture frame_;
};

// Saves an image as a PNG file.
using engine::gles::writePng;

} // namespace offscreen
