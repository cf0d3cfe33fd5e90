// A test application that draws through the GLES backend into an offscreen frame, with helpers
// to write fixture pictures and to read the drawn pixels in design points.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/drawing/gles/GlesBackend.hpp"
#include "platform/offscreen/OffscreenContext.hpp"
#include "tests/engine/TestApp.hpp"

namespace drawing::testing {

using Rgba = std::array<int, 4>;

// One frame size and design size; the context is made first and outlives the application.
class Canvas {
public:
    Canvas(engine::Size frame, engine::Size design) : context_(makeContext(frame)), app(frame) {
        app.sceneRunner().glView()->setDesignResolutionSize(design.width, design.height,
                                                            engine::FitPolicy::ExactFit);
        auto backend = std::make_unique<engine::gles::GlesBackend>();
        backend_ = backend.get();
        app.sceneRunner().setRenderBackend(std::move(backend));
    }

    // Ticks one frame of `dt` seconds and reads what it drew.
    offscreen::Image draw(double dt = 1.0 / 60.0) {
        (void)app.sceneRunner().tick(dt);
        return read();
    }
    [[nodiscard]] offscreen::Image read() const {
        context_->finish();
        return context_->read();
    }

    // The pixel under a design point.
    [[nodiscard]] static Rgba at(const offscreen::Image& image, const engine::Size& design,
                                 engine::Vec2 point) {
        const int x =
            static_cast<int>(std::floor(point.x * static_cast<float>(image.width) / design.width));
        const int y = image.height - 1 -
                      static_cast<int>(
                          std::floor(point.y * static_cast<float>(image.height) / design.height));
        const std::uint8_t* p = image.at(x, y);
        return {p[0], p[1], p[2], p[3]};
    }

    // Writes an RGBA picture below the application's resource root.
    void writePicture(const std::string& name, int width, int height,
                      const std::function<Rgba(int x, int y)>& pixel) const {
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (const int channel : pixel(x, y)) {
                    bytes.push_back(static_cast<std::uint8_t>(channel));
                }
            }
        }
        const auto file = app.folder.path() / name;
        std::filesystem::create_directories(file.parent_path());
        if (stbi_write_png(file.c_str(), width, height, 4, bytes.data(), width * 4) == 0) {
            throw std::runtime_error("cannot write " + file.string());
        }
    }

    [[nodiscard]] offscreen::OffscreenContext& context() { return *context_; }
    [[nodiscard]] engine::gles::GlesBackend& backend() { return *backend_; }

private:
    static std::unique_ptr<offscreen::OffscreenContext> makeContext(engine::Size frame) {
        auto made = offscreen::OffscreenContext::create(static_cast<int>(frame.width),
                                                        static_cast<int>(frame.height));
        if (!made) {
            throw std::runtime_error(made.error());
        }
        return std::move(made).value();
    }

    std::unique_ptr<offscreen::OffscreenContext> context_;
    engine::gles::GlesBackend* backend_ = nullptr;

public:
    engine::testing::TestApp app;
};

// A picture in four flat quadrants, so a wrong turn or mirror shows: top left red, top right
// green, bottom left blue, bottom right white (rows from the top, as files store them).
inline Rgba quadrant(int x, int y, int width, int height) {
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom) {
        return right ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255};
    }
    return right ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 255, 255};
}

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};

// Channels within `tolerance` of each other (alpha ignored: the frame is opaque).
inline bool near(const Rgba& a, const Rgba& b, int tolerance = 0) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(a[static_cast<std::size_t>(c)] - b[static_cast<std::size_t>(c)]) > tolerance) {
            return false;
        }
    }
    return true;
}

inline std::string show(const Rgba& c) {
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) +
           "," + std::to_string(c[3]) + ")";
}

} // namespace drawing::testing
