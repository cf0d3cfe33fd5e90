// The apple: its body, leaf and stalk, its face by mood, and the marks of the worm's bites.
#include "tools/artgen/Apple.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/artgen/CreatureParts.hpp"
#include "tools/artgen/Paint.hpp"

namespace artgen::creature {

namespace {

const Rgb appleRed = hex(0xe8372c);
const Rgb appleDark = hex(0xb3211b);
const Rgb leafGreen = hex(0x4caf50);
const Rgb leafDark = hex(0x2e7d32);
const Rgb stalkBrown = hex(0x7b4a26);

// Leaves the closed outline as the current path, for the caller to fill or clip. It is symmetric
// about x = 0, with a dip at y = -46 on top and a notch at y = 56 between two feet at y = 60.
void applePath(cairo_t* cr) {
    cairo_move_to(cr, 0, -46);
    cairo_curve_to(cr, 18, -64, 64, -62, 67, -14);
    cairo_curve_to(cr, 70, 26, 48, 60, 22, 60);
    cairo_curve_to(cr, 10, 60, 6, 56, 0, 56);
    cairo_curve_to(cr, -6, 56, -10, 60, -22, 60);
    cairo_curve_to(cr, -48, 60, -70, 26, -67, -14);
    cairo_curve_to(cr, -64, -62, -18, -64, 0, -46);
    cairo_close_path(cr);
}

// Tooth marks of one bite: three overlapping rounds.
std::array<std::array<double, 3>, 3> biteRounds(double reach, int index) {
    // Bites alternate between two heights 3 units apart. The middle round cuts deepest: for a
    // reach of 40 its left edge is at 40 + 9.5 - 11.5 = 38, while the outer two stop at 41.
    const double y = mouthHeight - 2 + (index % 2 == 0 ? 0 : 3);
    return {{{reach + 12, y - 11, 11}, {reach + 9.5, y, 11.5}, {reach + 12, y + 11, 11}}};
}

// Below 0.25 open, the eye is a single sagging lid line. From there up only the height shrinks,
// and the clip trims the pupil to it: ry 13 at 0.5 open gives a half height of 6.5, where a pupil
// of radius 6 set 1 lower would reach 7.
void eye(cairo_t* cr, double cx, double cy, double rx, double ry, double open, double lookX,
         double pupil) {
    if (open < 0.25) {
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, cx - rx, cy);
        cairo_curve_to(cr, cx - rx * 0.4, cy + ry * 0.45, cx + rx * 0.4, cy + ry * 0.45, cx + rx,
                       cy);
        setColor(cr, ink);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    const double h = ry * open;
    ellipse(cr, cx, cy, rx, h);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_save(cr);
    ellipse(cr, cx, cy, rx, h);
    cairo_clip(cr);
    cairo_arc(cr, cx + lookX, cy + 1, pupil, 0, 2 * pi);
    setColor(cr, ink);
    cairo_fill(cr);
    cairo_arc(cr, cx + lookX - pupil * 0.35, cy + 1 - pupil * 0.4, pupil * 0.32, 0, 2 * pi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
    // Outlined after the restore has dropped the clip, which would cut away the outer half of the
    // line.
    ellipse(cr, cx, cy, rx, h);
    cairo_set_line_width(cr, 1.8);
    setColor(cr, ink);
    cairo_stroke(cr);
}

// Restores the pen afterwards: the frown in face() is stroked with the cap and width set before
// the brows.
void brow(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.2);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, ink);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The tip is s above y and the round bottom ends 0.97 s below it, so s = 7 spans about 14 units.
// The line width and colour stay changed afterwards, so face() draws its drops last.
void drop(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x, y - s);
    cairo_curve_to(cr, x + s * 0.2, y - s * 0.4, x + s * 0.62, y + s * 0.05, x + s * 0.62,
                   y + s * 0.35);
    cairo_arc(cr, x, y + s * 0.35, s * 0.62, 0, pi);
    cairo_curve_to(cr, x - s * 0.62, y + s * 0.05, x - s * 0.2, y - s * 0.4, x, y - s);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.55, 0.82, 1.0, 0.95);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.4);
    cairo_set_source_rgba(cr, 0.2, 0.45, 0.75, 0.9);
    cairo_stroke(cr);
}

// The eyes and mouth centre on x = -10, left of the body's axis, away from the side where the
// bites come in.
void face(cairo_t* cr, const AppleLook& look) {
    constexpr double leftEye = -27;
    constexpr double rightEye = 7;
    constexpr double eyeY = -8;
    // Cheeks.
    for (const double x : {-44.0, 22.0}) {
        ellipse(cr, x, 13, 7.5, 4.5);
        setColor(cr, cheekPink, look.mood == Mood::Panic ? 0.3 : 0.6);
        cairo_fill(cr);
    }
    // Panic ignores eyeOpen, lookX and worry: the eyes are fully open with small centred pupils.
    if (look.mood == Mood::Panic) {
        eye(cr, leftEye, eyeY - 2, 13, 16, 1, 0, 3.6);
        eye(cr, rightEye, eyeY - 2, 13, 16, 1, 0, 3.6);
        brow(cr, leftEye - 11, eyeY - 26, leftEye + 9, eyeY - 30);
        brow(cr, rightEye - 9, eyeY - 30, rightEye + 11, eyeY - 26);
        // For steps from 0 up, the mouth's half height alternates between 8.5 and 11 while each
        // drop cycles through three heights, so the whole face repeats every six steps.
        const double open = 8.5 + (look.panicStep % 2) * 2.5;
        ellipse(cr, -10, 27, 7.5, open);
        setColor(cr, hex(0x5d1010));
        cairo_fill(cr);
        ellipse(cr, -10, 27 + open * 0.5, 5, open * 0.35);
        setColor(cr, hex(0xff7b8a));
        cairo_fill(cr);
        drop(cr, -52, -30 + (look.panicStep % 3) * 3, 7);
        drop(cr, 34, -36 + ((look.panicStep + 1) % 3) * 3, 5.5);
        return;
    }
    eye(cr, leftEye, eyeY, 11, 13, look.eyeOpen, look.lookX, 6);
    eye(cr, rightEye, eyeY, 11, 13, look.eyeOpen, look.lookX, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.2);
    setColor(cr, ink);
    if (look.mood == Mood::Calm) {
        // With y pointing down, angles grow clockwise, so this arc is the bottom of the circle: a
        // smile.
        cairo_arc(cr, -10, 14, 11, pi * 0.2, pi * 0.8);
        cairo_stroke(cr);
        return;
    }
    // Worried: brows up in the middle, a frown that deepens with every bite.
    const double lift = 2.0 * look.worry;
    brow(cr, leftEye - 11, eyeY - 20, leftEye + 9, eyeY - 24 - lift);
    brow(cr, rightEye - 9, eyeY - 24 - lift, rightEye + 11, eyeY - 20);
    cairo_move_to(cr, -21, 27);
    // The ends stay at y = 27 while the control points rise with worry: at 3 they are at 14, which
    // puts the middle of the mouth at 0.25 * 27 + 0.75 * 14 = 17.25.
    cairo_curve_to(cr, -15, 20 - look.worry * 2.0, -5, 20 - look.worry * 2.0, 1, 27);
    setColor(cr, ink);
    cairo_stroke(cr);
    if (look.worry >= 3) {
        drop(cr, leftEye - 4, eyeY + 20, 5);
    }
}

} // namespace

void drawApple(cairo_t* cr, const AppleLook& look) {
    cairo_save(cr);
    cairo_translate(cr, look.shake, 0);
    // Stalk and leaf first: the body covers the stalk's foot.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, 0, -44);
    cairo_curve_to(cr, -2, -60, 1, -72, 7, -82);
    setColor(cr, stalkBrown);
    cairo_stroke(cr);
    cairo_move_to(cr, 4, -66);
    cairo_curve_to(cr, 14, -90, 36, -94, 48, -80);
    cairo_curve_to(cr, 36, -64, 16, -60, 4, -66);
    cairo_close_path(cr);
    setColor(cr, leafGreen);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, leafDark);
    cairo_stroke(cr);
    cairo_move_to(cr, 8, -67);
    cairo_curve_to(cr, 20, -76, 32, -80, 42, -80);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);

    // The body is drawn in a group so that the bites clear only the apple. An apple without
    // bites needs none, and the SVG icon goes without: Debian's cairo (1.16) leaks a group's
    // snapshot on its SVG surface. Pictures keep the group, and so their bytes.
    const bool grouped = !look.bites.empty() ||
                         cairo_surface_get_type(cairo_get_target(cr)) != CAIRO_SURFACE_TYPE_SVG;
    if (grouped) {
        cairo_push_group(cr);
    }
    applePath(cr);
    setColor(cr, appleRed);
    cairo_fill(cr);
    // Shade on the lower right, light on the upper left.
    cairo_save(cr);
    applePath(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, -100, -100, 200, 200);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -12, -20, 80, 0, 2 * pi);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, appleDark, 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, -38, -30);
    cairo_rotate(cr, 0.5);
    ellipse(cr, 0, 0, 8, 15);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_fill(cr);
    cairo_restore(cr);
    face(cr, look);
    // Bites: a flesh rim inside the body, then the bitten-out part cleared.
    cairo_save(cr);
    applePath(cr);
    cairo_clip(cr);
    for (std::size_t i = 0; i < look.bites.size(); ++i) {
        for (const auto& [x, y, r] : biteRounds(look.bites[i], static_cast<int>(i))) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, r + 6, 0, 2 * pi);
        }
    }
    setColor(cr, flesh);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (std::size_t i = 0; i < look.bites.size(); ++i) {
        for (const auto& [x, y, r] : biteRounds(look.bites[i], static_cast<int>(i))) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, r, 0, 2 * pi);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
    if (grouped) {
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

} // namespace artgen::creature
