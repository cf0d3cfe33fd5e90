// The apple, measured once on a roomy canvas, then scaled into the icon's middle.
#include "tools/artgen/WebIcon.hpp"

#include <algorithm>

#include "tools/artgen/Canvas.hpp"
#include "tools/artgen/Creatures.hpp"

namespace artgen {

// Draws the apple twice: first on a 600-pixel probe canvas, only to find the box of its visible
// pixels, then over a gradient on the icon itself. The longer side of that box is scaled to 60% of
// the icon, and an apple with no visible pixels leaves the bare field.
std::string webIconPng(int size) {
    constexpr int probeSize = 600;
    Canvas probe(probeSize, probeSize);
    cairo_translate(probe.cr(), probeSize / 2.0, probeSize / 2.0);
    drawHappyApple(probe.cr());
    const PixelBox box = probe.visibleBox();

    Canvas icon(size, size);
    cairo_t* cr = icon.cr();
    cairo_pattern_t* field = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(field, 0.0, 0.45, 0.78, 0.95);
    cairo_pattern_add_color_stop_rgb(field, 0.62, 0.62, 0.86, 0.98);
    // A second stop at the same offset, 0.62, makes a hard horizon instead of a blend.
    cairo_pattern_add_color_stop_rgb(field, 0.62, 0.36, 0.68, 0.25);
    cairo_pattern_add_color_stop_rgb(field, 1.0, 0.24, 0.52, 0.17);
    cairo_set_source(cr, field);
    cairo_paint(cr);
    cairo_pattern_destroy(field);
    if (box.width > 0 && box.height > 0) {
        // The middle 60%: a launcher's round mask leaves it whole.
        const double scale = size * 0.6 / std::max(box.width, box.height);
        // Box centre relative to the drawing origin: x 200 and width 220 give 310 - 300 = 10.
        const double cx = box.x + box.width / 2.0 - probeSize / 2.0;
        const double cy = box.y + box.height / 2.0 - probeSize / 2.0;
        cairo_translate(cr, size / 2.0, size / 2.0);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -cx, -cy);
        drawHappyApple(cr);
    }
    return icon.png();
}

void writeWebIcons(const std::filesystem::path& folder) {
    for (const int size : {192, 512}) {
        writeFile((folder / ("icon-" + std::to_string(size) + ".png")).string(), webIconPng(size));
    }
}

} // namespace artgen
