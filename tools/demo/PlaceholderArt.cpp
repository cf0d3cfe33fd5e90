// Flat-colour placeholder pictures, a sheet describing four frames of them, and a block font.
#include "tools/demo/PlaceholderArt.hpp"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <stb/stb_image_write.h>

namespace demo {

namespace fs = std::filesystem;

namespace {

// Paints a sprite sheet, a font page and a background in memory and writes them, with the texts
// that describe them, under one root folder. writePlaceholderArt drives the work: it makes the
// folders, fills rectangles in Picture objects, assembles the texts with frameEntry and fontText,
// and saves the five files until one fails. The texts and the painted rectangles state their
// coordinates separately, so a change of layout has to be made in both. Picture hands its pixels
// to the PNG writer as raw memory, so Rgba must stay four bytes in red, green, blue, alpha order.
struct Rgba {
    std::uint8_t r, g, b, a;
};

// A picture of `width` x `height` pixels filled rectangle by rectangle.
class Picture {
public:
    // The vector zeroes its elements, so whatever is not filled later stays transparent black.
    Picture(int width, int height) : width_(width), height_(height), pixels_(width * height) {}
    // Clips at the right and bottom edges only, so x and y must not be negative.
    void fill(int x, int y, int w, int h, Rgba colour) {
        for (int row = y; row < y + h && row < height_; ++row) {
            for (int col = x; col < x + w && col < width_; ++col) {
                pixels_[static_cast<std::size_t>(row * width_ + col)] = colour;
            }
        }
    }
    [[nodiscard]] bool save(const fs::path& file) const {
        return stbi_write_png(file.string().c_str(), width_, height_, 4, pixels_.data(),
                              width_ * 4) != 0;
    }

private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

// Binary mode keeps each newline as the one byte in the text; an existing file is replaced.
bool writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The same size serves as frame size and source size, with no offset or rotation, so a frame is
// the whole picture. "worm_2.png" gets the frame {{16,0},{16,16}}.
std::string frameEntry(const std::string& name, int x, int y, int w, int h) {
    std::string size = "{";
    size += std::to_string(w);
    size += ',';
    size += std::to_string(h);
    size += '}';
    return "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) + "," +
           std::to_string(y) + "}," + size + "}</string><key>offset</key><string>{0,0}</string>" +
           "<key>rotated</key><false/><key>sourceSize</key><string>" + size + "</string></dict>";
}

// Glyph cells of 8 x 12 pixels, 16 to a row, for code points 32 to 126.
constexpr int kCellW = 8;
// The 95 glyphs need 6 rows, so the page is 16 * 8 = 128 by 6 * 12 = 72 pixels, which fontText and
// the page picture repeat as plain numbers.
constexpr int kCellH = 12;

std::string fontText() {
    std::string text = "info face=\"demo\" size=12\n"
                       "common lineHeight=14 base=11 scaleW=128 scaleH=72 pages=1\n"
                       "page id=0 file=\"demo_0.png\"\n"
                       "chars count=95\n";
    for (int c = 32; c < 127; ++c) {
        // 'A' is 65, so its cell is 33: column 1, row 2, at x=8 and y=24.
        const int cell = c - 32;
        // The space has no picture but still advances by a full cell. Other glyphs are two pixels
        // smaller than their cell, which leaves a gap between neighbours.
        const int width = c == ' ' ? 0 : kCellW - 2;
        text += "char id=" + std::to_string(c) + " x=" + std::to_string(cell % 16 * kCellW) +
                " y=" + std::to_string(cell / 16 * kCellH) + " width=" + std::to_string(width) +
                " height=" + std::to_string(c == ' ' ? 0 : kCellH - 2) +
                " xoffset=1 yoffset=1 xadvance=" + std::to_string(kCellW) + " page=0\n";
    }
    return text;
}

} // namespace

engine::Status writePlaceholderArt(const fs::path& root) {
    std::error_code error;
    // Creates the root as well when it is absent, and folders that already exist are no error.
    fs::create_directories(root / "fonts", error);
    if (error) {
        return engine::Failure{"cannot create " + (root / "fonts").string() + ": " +
                               error.message()};
    }

    Picture sheet(64, 32);
    const std::array<Rgba, 3> worm = {Rgba{90, 160, 60, 255}, Rgba{110, 180, 70, 255},
                                      Rgba{130, 200, 80, 255}};
    for (int i = 0; i < 3; ++i) {
        sheet.fill(i * 16, 0, 16, 16, worm[static_cast<std::size_t>(i)]);
    }
    sheet.fill(0, 16, 64, 16, Rgba{40, 90, 200, 255});
    const std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>frames</key><dict>" +
        frameEntry("worm_1.png", 0, 0, 16, 16) + frameEntry("worm_2.png", 16, 0, 16, 16) +
        frameEntry("worm_3.png", 32, 0, 16, 16) + frameEntry("button.png", 0, 16, 64, 16) +
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>demo.png</string></dict></dict></plist>\n";

    Picture page(128, 72);
    // Starts at 1 because cell 0 is the space, which stays unpainted.
    for (int cell = 1; cell < 95; ++cell) {
        page.fill(cell % 16 * kCellW, cell / 16 * kCellH, kCellW - 2, kCellH - 2,
                  Rgba{255, 255, 255, 255});
    }

    Picture background(32, 32);
    background.fill(0, 0, 32, 32, Rgba{60, 60, 60, 255});

    // The first failure stops the chain, and files written before it stay in place.
    if (!sheet.save(root / "demo.png") || !writeText(root / "demo.plist", plist) ||
        !page.save(root / "fonts" / "demo_0.png") ||
        !writeText(root / "fonts" / "demo.fnt", fontText()) || !background.save(root / "bg.png")) {
        return engine::Failure{"cannot write the placeholder art into " + root.string()};
    }
    return {};
}

} // namespace demo
