// A transparent RGBA picture to draw on with cairo, and what the resource tree needs of it: the
// box of its visible pixels and its PNG bytes.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

namespace artgen {

struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] cairo_t* cr() const { return cr_; }
    [[nodiscard]] cairo_surface_t* surface() const { return surface_; }

    // The smallest box holding every pixel that is not fully transparent; empty for a blank
    // picture.
    [[nodiscard]] PixelBox visibleBox() const;

    // PNG bytes (8-bit RGBA, straight alpha); the same pixels always give the same bytes.
    [[nodiscard]] std::string png() const;

private:
    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// Writes bytes to a file, creating its folders; throws with the path on failure.
void writeFile(const std::string& path, const std::string& bytes);

} // namespace artgen
