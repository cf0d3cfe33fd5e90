/*
 * Draws the shared shapes with cairo: outlines, button bodies, symbols and a cup, plus a small
 * number generator. roundedRect and ellipse only add to the current path and leave painting to the
 * caller, while the other shapes fill or stroke at once, which also empties the path. Saving the
 * context does not save the path, so a painting function that does not clear it first expects to
 * find it empty. The symbols' measures are fractions of their size s, line widths included, so
 * they keep their look at any size.
 */
#include "tools/artgen/Paint.hpp"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
constexpr double pi = 3.14159265358979323846;
} // namespace

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// The radius is cut to half the shorter side, so a large one gives a capsule: with w 100, h 40 and
// radius 30, r becomes 20. cairo_arc itself draws the straight line from the end of one corner to
// the start of the next.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    const double r = std::min({radius, w / 2, h / 2});
    // Without a new sub-path, cairo would draw a line from the current point to the first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// Adds a unit circle under a stretched matrix. The points are transformed as they are added, so
// the path survives the restore and a later stroke has an even width. Neither radius may be zero,
// because cairo rejects a matrix that cannot be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
}

// Paints the shade first, moved down by the foot, and then a face of the same size over it, so
// only the foot stays visible. With h 100 the foot is 9 and the returned face height 91; below
// about 28 the minimum of 2 applies. Content centred on the button should use the returned height,
// not h.
double buttonBody(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb face,
                  Rgb shade) {
    const double foot = std::max(2.0, std::round(h * 0.09));
    const double faceH = h - foot;
    roundedRect(cr, x, y + foot, w, faceH, radius);
    setColor(cr, shade);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, faceH, radius);
    setColor(cr, face);
    cairo_fill(cr);
    // A light band over the upper half of the face.
    cairo_save(cr);
    // cairo_fill has emptied the path, so the face is outlined again as a clip that keeps the
    // light off the foot and the corners. The restore below lifts the clip.
    roundedRect(cr, x, y, w, faceH, radius);
    cairo_clip(cr);
    roundedRect(cr, x + h * 0.06, y + h * 0.05, w - h * 0.12, faceH * 0.42, radius * 0.7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_fill(cr);
    cairo_restore(cr);
    return faceH;
}

// Two equal discs lie half a foot above and below the centre, so together they are exactly 2r high
// but one foot narrower. With r 50 the foot is 8 and each disc has radius 46, reaching from cy -
// 50 to cy + 50. The face is centred at cy - foot / 2.
void roundButtonBody(cairo_t* cr, double cx, double cy, double r, Rgb face, Rgb shade) {
    const double foot = std::max(2.0, std::round(r * 0.16));
    const double rr = r - foot / 2;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + foot / 2, rr, 0, 2 * pi);
    setColor(cr, shade);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - foot / 2, rr, 0, 2 * pi);
    setColor(cr, face);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_arc(cr, cx, cy - foot / 2, rr, 0, 2 * pi);
    cairo_clip(cr);
    ellipse(cr, cx, cy - foot / 2 - rr * 0.45, rr * 0.72, rr * 0.42);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_fill(cr);
    cairo_restore(cr);
}

void tickSymbol(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.18);
    cairo_move_to(cr, cx - s * 0.36, cy + s * 0.02);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.28);
    cairo_line_to(cr, cx + s * 0.38, cy - s * 0.26);
    setColor(cr, c);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void crossSymbol(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.18);
    const double d = s * 0.3;
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    cairo_move_to(cr, cx + d, cy - d);
    cairo_line_to(cr, cx - d, cy + d);
    setColor(cr, c);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void playSymbol(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.12);
    const double h = s * 0.5;
    cairo_move_to(cr, cx - h * 0.75, cy - h);
    cairo_line_to(cr, cx + h * 0.95, cy);
    cairo_line_to(cr, cx - h * 0.75, cy + h);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The path is kept and stroked in the same white, which rounds the corners and grows the
    // triangle by 0.06 s on each side.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The arc runs clockwise on screen from just right of the top through 1.7 pi, which leaves a gap
// of 0.3 pi at the upper left for the arrow head.
void retrySymbol(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    const double r = s * 0.34;
    cairo_set_line_width(cr, s * 0.14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 1, 1, 1);
    const double start = -pi * 0.42;
    const double end = pi * 1.28;
    cairo_arc(cr, cx, cy, r, start, end);
    cairo_stroke(cr);
    // Arrow head at the start of the arc, pointing along the turn.
    const double ax = cx + r * std::cos(start);
    const double ay = cy + r * std::sin(start);
    // (tx, ty) is the direction of travel at the arc's start and (nx, ny) points outwards from the
    // centre. The head's base lies across the line along n, and its tip is moved against t. For s
    // 100 the base is 40 wide and the tip 24 away from it.
    const double tx = -std::sin(start);
    const double ty = std::cos(start);
    const double nx = std::cos(start);
    const double ny = std::sin(start);
    const double a = s * 0.2;
    // The head sits on the arc's start and points back into the gap.
    cairo_move_to(cr, ax - tx * a * 1.2, ay - ty * a * 1.2);
    cairo_line_to(cr, ax + nx * a, ay + ny * a);
    cairo_line_to(cr, ax - nx * a, ay - ny * a);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.05);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Goes from the lower tip up the left lobe to the notch at (0, -0.2) and mirrors that on the
// right. The restore drops the scale but keeps the path; the colour is set after it, so white
// remains the context's source colour.
void heartSymbol(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, 0, 0.36);
    cairo_curve_to(cr, -0.5, 0.02, -0.52, -0.38, -0.26, -0.4);
    cairo_curve_to(cr, -0.1, -0.41, -0.02, -0.3, 0, -0.2);
    cairo_curve_to(cr, 0.02, -0.3, 0.1, -0.41, 0.26, -0.4);
    cairo_curve_to(cr, 0.52, -0.38, 0.5, 0.02, 0, 0.36);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void bubbleSymbol(cairo_t* cr, double cx, double cy, double s, Rgb dots) {
    cairo_save(cr);
    const double w = s * 0.84;
    const double h = s * 0.6;
    roundedRect(cr, cx - w / 2, cy - h / 2 - s * 0.06, w, h, h * 0.42);
    cairo_move_to(cr, cx - w * 0.22, cy + h / 2 - s * 0.08);
    cairo_line_to(cr, cx - w * 0.3, cy + h / 2 + s * 0.14);
    cairo_line_to(cr, cx + w * 0.02, cy + h / 2 - s * 0.08);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // The dots share the body's centre line, which lies 0.06 s above cy. For s 100 they are about
    // 20 apart with radius 5.5.
    for (int i = -1; i <= 1; ++i) {
        cairo_arc(cr, cx + i * w * 0.24, cy - s * 0.06, s * 0.055, 0, 2 * pi);
        setColor(cr, dots);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void shareSymbol(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    const double ax = cx + s * 0.24;
    const double ay = cy - s * 0.26;
    const double bx = cx - s * 0.26;
    const double by = cy;
    const double dx = cx + s * 0.24;
    const double dy = cy + s * 0.26;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, s * 0.09);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, dx, dy);
    cairo_stroke(cr);
    // The discs come after the lines and cover their ends and the bend.
    for (const auto& [x, y] : {std::pair{ax, ay}, std::pair{bx, by}, std::pair{dx, dy}}) {
        cairo_arc(cr, x, y, s * 0.14, 0, 2 * pi);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Works in units of s around the centre, so even the line width 0.075 is a fraction of s. Later
// parts paint over earlier ones, so their order matters. The cup reaches from -0.44 to 0.46.
void trophy(cairo_t* cr, double cx, double cy, double s) {
    const Rgb gold = hex(0xf7c948);
    const Rgb deep = hex(0xd99a1e);
    const Rgb light = hex(0xffe89a);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Handles.
    cairo_set_line_width(cr, 0.075);
    setColor(cr, deep);
    cairo_arc(cr, -0.3, -0.2, 0.14, pi * 0.5, pi * 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, 0.3, -0.2, 0.14, -pi * 0.5, pi * 0.5);
    cairo_stroke(cr);
    // Bowl.
    cairo_move_to(cr, -0.34, -0.44);
    cairo_line_to(cr, 0.34, -0.44);
    cairo_curve_to(cr, 0.34, -0.08, 0.2, 0.08, 0, 0.1);
    cairo_curve_to(cr, -0.2, 0.08, -0.34, -0.08, -0.34, -0.44);
    cairo_close_path(cr);
    setColor(cr, gold);
    cairo_fill(cr);
    // Light side of the bowl.
    cairo_move_to(cr, -0.25, -0.38);
    cairo_curve_to(cr, -0.25, -0.12, -0.16, -0.02, -0.06, 0.02);
    cairo_curve_to(cr, -0.12, -0.1, -0.15, -0.22, -0.14, -0.38);
    cairo_close_path(cr);
    setColor(cr, light, 0.85);
    cairo_fill(cr);
    // Stem and foot.
    cairo_rectangle(cr, -0.06, 0.08, 0.12, 0.18);
    setColor(cr, deep);
    cairo_fill(cr);
    roundedRect(cr, -0.24, 0.26, 0.48, 0.1, 0.03);
    setColor(cr, gold);
    cairo_fill(cr);
    roundedRect(cr, -0.3, 0.36, 0.6, 0.1, 0.03);
    setColor(cr, deep);
    cairo_fill(cr);
    // A star on the bowl.
    cairo_move_to(cr, 0, -0.34);
    // Nine more points follow the top one in steps of 36 degrees around (0, -0.22), odd ones on
    // the inner radius and even ones on the outer.
    for (int i = 1; i < 10; ++i) {
        const double r = i % 2 == 1 ? 0.05 : 0.12;
        const double a = -pi / 2 + i * pi / 5;
        cairo_line_to(cr, r * std::cos(a), -0.22 + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A linear congruential step that relies on unsigned wrap-around at 32 bits. The low 8 bits, the
// least random ones, are dropped, and the remaining 24 are divided by 2^24 to give a fraction
// below 1. From seed 0 the first state is 1013904223, so next(0, 10) gives about 2.36. Each call
// moves the state on, so adding or reordering calls changes everything drawn after them.
double Scatter::next(double lo, double hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * ((state_ >> 8) / 16777216.0);
}

} // namespace artgen
