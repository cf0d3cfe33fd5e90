// Small cairo helpers shared by every picture: the palette, rounded shapes and the flat
// button body with its darker foot.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace artgen {

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

// 0xRRGGBB.
[[nodiscard]] constexpr Rgb hex(std::uint32_t v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// Path only.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// A flat button: face in `face`, a foot of `shade` below it, a soft top light. The face occupies
// the box minus the foot; returns the face's height.
double buttonBody(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb face,
                  Rgb shade);
// A round button filling the box.
void roundButtonBody(cairo_t* cr, double cx, double cy, double r, Rgb face, Rgb shade);

// Symbols, white unless a colour is given, drawn centred at (cx, cy) with the size s.
void tickSymbol(cairo_t* cr, double cx, double cy, double s, Rgb c);
void crossSymbol(cairo_t* cr, double cx, double cy, double s, Rgb c);
void playSymbol(cairo_t* cr, double cx, double cy, double s);
void retrySymbol(cairo_t* cr, double cx, double cy, double s);
void heartSymbol(cairo_t* cr, double cx, double cy, double s);
void bubbleSymbol(cairo_t* cr, double cx, double cy, double s, Rgb dots);
void shareSymbol(cairo_t* cr, double cx, double cy, double s);
// A gold cup; s is its height.
void trophy(cairo_t* cr, double cx, double cy, double s);

// A tiny deterministic generator for scattered decoration.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    // Uniform in [lo, hi).
    double next(double lo, double hi);

private:
    std::uint32_t state_;
};

} // namespace artgen
