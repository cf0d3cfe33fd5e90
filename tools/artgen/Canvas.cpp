#include "tools/artgen/Canvas.hpp"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "engine/core/FileWrite.hpp"

namespace artgen {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("canvas: empty size " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    // Cairo returns an object in an error state rather than null, and a context made on a failed
    // surface carries that error, so one check covers both. The destructor does not run when a
    // constructor throws, hence the clean-up here.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        throw std::runtime_error("canvas: cairo cannot make a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " picture");
    }
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    if (cr_ != nullptr) {
        cairo_destroy(cr_);
    }
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
    }
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_),
      surface_(std::exchange(other.surface_, nullptr)), cr_(std::exchange(other.cr_, nullptr)) {}

// Swapping leaves this canvas's old handles in the other one, whose destructor releases them.
Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        std::swap(width_, other.width_);
        std::swap(height_, other.height_);
        std::swap(surface_, other.surface_);
        std::swap(cr_, other.cr_);
    }
    return *this;
}

PixelBox Canvas::visibleBox() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // The minimums start past the far edges and the maximums at -1, so a blank picture is known by
    // maxX staying negative.
    int minX = width_;
    int minY = height_;
    int maxX = -1;
    int maxY = -1;
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            // ARGB32 pixels are native-endian words with alpha in the top byte, whatever the
            // machine's byte order.
            if ((row[x] >> 24) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        return {};
    }
    // Both ends are inclusive, hence the + 1: a lone pixel at (3, 5) gives {3, 5, 1, 1}.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

namespace {

// Cairo hands over the PNG in pieces; the explicit length keeps its zero bytes.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::string Canvas::png() const {
    cairo_surface_flush(surface_);
    std::string bytes;
    if (cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("canvas: cairo cannot encode a PNG");
    }
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
    const std::filesystem::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            throw std::runtime_error("cannot create the folder " + file.parent_path().string() +
                                     ": " + ec.message());
        }
    }
    // Every write and the close checked: a full disk is an error, never a cut file.
    if (const engine::Status written =
            engine::writeWholeFile(file, bytes, false, engine::SpecialFile::Refuse);
        !written) {
        throw std::runtime_error(written.error());
    }
}

} // namespace artgen
