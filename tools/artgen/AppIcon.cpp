// Each size is drawn on its own (not scaled from the largest), so the small ones stay sharp.
#include "tools/artgen/AppIcon.hpp"

#include <string>

#include "tools/artgen/Creatures.hpp"
#include "tools/artgen/Paint.hpp"

namespace artgen {

namespace {

Canvas icon(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double s = size;
    roundedRect(cr, s * 0.03, s * 0.03, s * 0.94, s * 0.94, s * 0.2);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, s);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.36, 0.72, 0.93);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.80, 0.94, 0.99);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    // The ground along the bottom, clipped to the square.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, s * 0.8, s, s * 0.2);
    setColor(cr, hex(0x62b843));
    cairo_fill(cr);
    cairo_reset_clip(cr);
    // The apple is about 130 units tall with its stalk and leaf.
    cairo_save(cr);
    cairo_translate(cr, s * 0.5, s * 0.54);
    cairo_scale(cr, s / 170.0, s / 170.0);
    drawHappyApple(cr);
    cairo_restore(cr);
    return c;
}

} // namespace

PictureList appIcons() {
    PictureList out;
    for (const int size : kIconSizes) {
        out.push_back({"icons/krodwell-" + std::to_string(size) + ".png", icon(size)});
    }
    return out;
}

} // namespace artgen
