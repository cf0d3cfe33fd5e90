// Each size is drawn on its own (not scaled from the largest), so the small ones stay sharp.
#include "tools/artgen/AppIcon.hpp"

#include <cairo-svg.h>

#include <stdexcept>
#include <string>

#include "tools/artgen/Creatures.hpp"
#include "tools/artgen/Paint.hpp"

namespace artgen {

namespace {

// The icon on a square of `s` units from the origin.
void drawIcon(cairo_t* cr, double s) {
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
}

Canvas icon(int size) {
    Canvas c(size, size);
    drawIcon(c.cr(), size);
    return c;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

PictureList appIcons() {
    PictureList out;
    for (const int size : kIconSizes) {
        out.push_back({"icons/krodwell-" + std::to_string(size) + ".png", icon(size)});
    }
    return out;
}

std::string appIconSvg() {
    constexpr double side = 256;
    std::string bytes;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(appendBytes, &bytes, side, side);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, side);
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("icon: cairo cannot write an SVG");
    }
    return bytes;
}

void writeThemeIcons(const std::filesystem::path& folder) {
    const std::filesystem::path theme = folder / "hicolor";
    for (const int size : kThemeIconSizes) {
        const std::string side = std::to_string(size);
        writeFile((theme / (side + "x" + side) / "apps" / "krodwell.png").string(),
                  icon(size).png());
    }
    writeFile((theme / "scalable" / "apps" / "krodwell.svg").string(), appIconSvg());
}

} // namespace artgen
