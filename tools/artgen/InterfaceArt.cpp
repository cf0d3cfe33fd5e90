#include "tools/artgen/InterfaceArt.hpp"

#include "tools/artgen/CardArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/artgen/Creatures.hpp"
#include "tools/artgen/Paint.hpp"

namespace artgen {

namespace {

constexpr double pi = 3.14159265358979323846;

// The two colours of a button, handed together to the body painters. The shade also colours the
// tick or cross on an answer button's badge.
struct Tone {
    Rgb face;
    Rgb shade;
};

const Tone blue{hex(0x2f80ed), hex(0x1b5cb8)};
const Tone green{hex(0x2fb766), hex(0x1c8247)};
const Tone red{hex(0xeb4d4b), hex(0xb3302e)};
const Tone purple{hex(0x7c5cd6), hex(0x573bad)};
const Tone lime{hex(0x49c25f), hex(0x2c8e40)};
const Tone orange{hex(0xff9d1c), hex(0xd07800)};
const Tone pink{hex(0xf2545b), hex(0xc0353c)};
const Tone teal{hex(0x22b3c6), hex(0x16869a)};
const Tone violet{hex(0x9b6ad8), hex(0x7245ad)};

Canvas canvasOf(Extent e) {
    return Canvas(e.width, e.height);
}

// Answer buttons: the number sits in the middle of the face; a badge near the top right
// corner tells right from wrong without relying on colour.
enum class Mark { None, Tick, Cross };

Canvas answerButton(Extent size, Tone tone, Mark mark) {
    Canvas c = canvasOf(size);
    cairo_t* cr = c.cr();
    const double w = size.width;
    const double h = size.height;
    buttonBody(cr, 0, 0, w, h, h * 0.2, tone.face, tone.shade);
    if (mark != Mark::None) {
        // The badge is sized and placed by the height alone, so it keeps its distance from the
        // corner at any width. On a 317x180 button it has radius 27 around (279.2, 41.4), ending
        // about 11 pixels from the right edge and 14 from the top.
        const double r = h * 0.15;
        const double cx = w - h * 0.21;
        const double cy = h * 0.23;
        cairo_arc(cr, cx, cy, r, 0, 2 * pi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        if (mark == Mark::Tick) {
            // The symbol takes the button's shade, since it sits on a white disc.
            tickSymbol(cr, cx, cy + r * 0.05, r * 1.25, tone.shade);
        } else {
            crossSymbol(cr, cx, cy, r * 1.2, tone.shade);
        }
    }
    return c;
}

Canvas scoresButton(Extent size) {
    Canvas c = canvasOf(size);
    cairo_t* cr = c.cr();
    const double h = size.height;
    // buttonBody returns the height of the face, and the trophy is centred on that rather than on
    // the whole picture.
    const double faceH = buttonBody(cr, 0, 0, size.width, h, h * 0.3, purple.face, purple.shade);
    // The distance from the left is measured in heights, so the trophy stays at the left end of a
    // wide button: at x 82 of 511 for a height of 132.
    trophy(cr, h * 0.62, faceH * 0.5, faceH * 0.78);
    return c;
}

Canvas playButton(Extent size) {
    Canvas c = canvasOf(size);
    cairo_t* cr = c.cr();
    const double h = size.height;
    const double faceH = buttonBody(cr, 0, 0, size.width, h, h * 0.3, lime.face, lime.shade);
    // Placed slightly right of the middle: at 179.4 instead of 172.5 on a button 345 wide.
    playSymbol(cr, size.width * 0.52, faceH * 0.5, faceH * 0.62);
    return c;
}

Canvas retryButton(Extent size) {
    Canvas c = canvasOf(size);
    cairo_t* cr = c.cr();
    const double h = size.height;
    const double faceH = buttonBody(cr, 0, 0, size.width, h, h * 0.26, orange.face, orange.shade);
    retrySymbol(cr, size.width * 0.5, faceH * 0.52, faceH * 0.78);
    return c;
}

enum class Glyph { Heart, Bubble, Share, Cross };

Canvas roundButton(Extent size, Tone tone, Glyph glyph) {
    Canvas c = canvasOf(size);
    cairo_t* cr = c.cr();
    // The shorter side decides, and half a pixel is left free for the smoothed edge: a side of 55
    // gives 27 and a side of 150 gives 74.5.
    const double r = std::min(size.width, size.height) / 2.0 - 0.5;
    const double cx = size.width / 2.0;
    const double cy = size.height / 2.0;
    roundButtonBody(cr, cx, cy, r, tone.face, tone.shade);
    // The symbol is raised by half of this so that it does not sit in the middle of the whole
    // picture. Radius 74.5 gives a foot of 12 and a centre 6 pixels higher; the minimum of 2 only
    // matters for very small buttons.
    const double foot = std::max(2.0, std::round(r * 0.16));
    const double fy = cy - foot / 2;
    const double s = r * 1.1;
    switch (glyph) {
    case Glyph::Heart:
        heartSymbol(cr, cx, fy + s * 0.02, s);
        break;
    case Glyph::Bubble:
        bubbleSymbol(cr, cx, fy + s * 0.04, s, tone.face);
        break;
    case Glyph::Share:
        shareSymbol(cr, cx, fy, s);
        break;
    case Glyph::Cross:
        crossSymbol(cr, cx, fy, s * 0.95, Rgb{1, 1, 1});
        break;
    }
    return c;
}

Canvas scoreBoard(Extent size) {
    Canvas c = canvasOf(size);
    cairo_t* cr = c.cr();
    const double w = size.width;
    const double h = size.height;
    // The minimum keeps the outline visible on low boards and takes effect below a height of about
    // 43. A height of 117 gives about 4.1.
    const double line = std::max(1.5, h * 0.035);
    // Inset by a whole line, while the stroke reaches only half a line outward, so the outline is
    // not cut off at the picture's edge.
    roundedRect(cr, line, line, w - 2 * line, h - 2 * line, h * 0.32);
    cairo_set_source_rgba(cr, 0.09, 0.14, 0.27, 0.74);
    // The fill is kept as the path for the outline, whose inner half therefore lies over the dark
    // fill.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, line);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_stroke(cr);
    return c;
}

Canvas cup(Extent size) {
    Canvas c = canvasOf(size);
    // The shorter side limits the trophy: 43.1 for a 44x50 picture and 90.2 for 92x100.
    trophy(c.cr(), size.width / 2.0, size.height / 2.0, std::min(size.height, size.width) * 0.98);
    return c;
}

// A chalkboard in a wooden frame; the white question text reads as chalk.
Canvas questionBoard(Extent size, double topMargin, double bottomMargin) {
    Canvas c = canvasOf(size);
    cairo_t* cr = c.cr();
    // The side margin is at least 3 pixels; a width of 320 gives 3.84 and one of 720 gives 8.64.
    const double m = std::max(3.0, size.width * 0.012);
    const double x = m;
    const double y = topMargin;
    const double w = size.width - 2 * m;
    // Only the part between the margins is painted, and the rest stays transparent: 400 with
    // margins of 76 and 76 leaves 248, and 280 with 80 and 60 leaves 140.
    const double h = size.height - topMargin - bottomMargin;
    // The rail's thickness, from the shorter side: 248 gives 18.6 and 140 gives 10.5. The insets,
    // corners and line widths below are shares of it.
    const double frame = std::min(w, h) * 0.075;
    // The shadow goes down before the frame and reaches below it into the bottom margin, by about
    // 3 pixels when the rail is 18.6.
    roundedRect(cr, x, y + frame * 0.18, w, h, frame * 0.9);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, frame * 0.9);
    setColor(cr, hex(0xb87a43));
    cairo_fill(cr);
    roundedRect(cr, x + frame * 0.3, y + frame * 0.3, w - frame * 0.6, h - frame * 0.6,
                frame * 0.6);
    setColor(cr, hex(0xcf9157));
    cairo_set_line_width(cr, frame * 0.16);
    cairo_stroke(cr);
    roundedRect(cr, x + frame, y + frame, w - 2 * frame, h - 2 * frame, frame * 0.35);
    setColor(cr, hex(0x2f5b4e));
    cairo_fill_preserve(cr);
    // The clip holds the smudges inside the writing surface, and the restore after the loop lifts
    // it again, since the border and the chalk must be drawn beyond it.
    cairo_save(cr);
    cairo_clip(cr);
    // Faint smudges of wiped chalk.
    Scatter scatter(7);
    for (int i = 0; i < 9; ++i) {
        const double sx = x + frame + scatter.next(0.05, 0.95) * (w - 2 * frame);
        const double sy = y + frame + scatter.next(0.1, 0.9) * (h - 2 * frame);
        ellipse(cr, sx, sy, scatter.next(0.08, 0.2) * w, scatter.next(0.03, 0.07) * h);
        // So faint that one smudge hardly shows; where several overlap they add up to a lighter
        // patch.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.035);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // cairo_clip used up the path, so the outline is built again for the border. Its stroke lies
    // half on the board and half on the wood.
    roundedRect(cr, x + frame, y + frame, w - 2 * frame, h - 2 * frame, frame * 0.35);
    cairo_set_line_width(cr, frame * 0.14);
    setColor(cr, hex(0x8a5a2e));
    cairo_stroke(cr);
    // A stick of chalk on the lower rail.
    const double chalkW = w * 0.07;
    const double chalkH = frame * 0.38;
    // Centred half a rail above the frame's lower edge, which is the middle of the lower rail, and
    // running from 78 to 85 percent of the width.
    roundedRect(cr, x + w * 0.78, y + h - frame * 0.5 - chalkH / 2, chalkW, chalkH, chalkH / 2);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.94);
    cairo_fill(cr);
    return c;
}

// ---- full pictures ----

void sky(cairo_t* cr, double w, double h, double groundY) {
    // The gradient ends at the ground line. Cairo continues the last colour beyond it, so the
    // rectangle can cover the whole picture without a seam.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, groundY);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.36, 0.72, 0.93);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.80, 0.94, 0.99);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference while the pattern is its source, so the local one can be
    // dropped here.
    cairo_pattern_destroy(g);
}

void cloud(cairo_t* cr, double x, double y, double s, double alpha) {
    cairo_new_path(cr);
    // Offsets and radii are in units of s. The first circle is centred on (x, y) and the others
    // reach from 0.77 s left to 1.3 s right, so x is not the cloud's middle.
    for (const auto& [dx, dy, r] : {std::array{0.0, 0.0, 0.5}, std::array{0.45, -0.22, 0.42},
                                    std::array{0.9, 0.02, 0.4}, std::array{-0.45, 0.08, 0.32}}) {
        // Without this cairo would draw a line from the end of the last arc to the start of the
        // next one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + dx * s, y + dy * s, r * s, 0, 2 * pi);
    }
    roundedRect(cr, x - 0.7 * s, y, 1.9 * s, 0.42 * s, 0.2 * s);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    // A single fill gives the overlapping parts the same alpha; filling each circle on its own
    // would make the overlaps denser.
    cairo_fill(cr);
}

void hills(cairo_t* cr, double w, double groundY, double u) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, groundY);
    // The ridge is a line through 41 samples of two added waves. It stays 6 to 86 units above the
    // ground, as 46 - 26 - 14 and 46 + 26 + 14 show, so the shape never dips below its own base.
    for (int i = 0; i <= 40; ++i) {
        const double x = w * i / 40.0;
        const double y = groundY - u * (46 + 26 * std::sin(x / w * 2 * pi * 1.3 + 0.6) +
                                        14 * std::sin(x / w * 2 * pi * 3.1));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, groundY);
    cairo_close_path(cr);
    setColor(cr, hex(0xa5d98f));
    cairo_fill(cr);
}

void ground(cairo_t* cr, double w, double h, double groundY, double u) {
    // Grass with a scalloped top edge, then soil.
    const double grass = 26 * u;
    cairo_pattern_t* soil = cairo_pattern_create_linear(0, groundY, 0, h);
    cairo_pattern_add_color_stop_rgb(soil, 0, 0.60, 0.42, 0.24);
    cairo_pattern_add_color_stop_rgb(soil, 1, 0.42, 0.28, 0.15);
    // The soil starts partway down the grass band, which is painted later and covers the seam. The
    // height of h runs past the bottom edge, where the surface cuts it off.
    cairo_rectangle(cr, 0, groundY + grass * 0.6, w, h);
    cairo_set_source(cr, soil);
    cairo_fill(cr);
    cairo_pattern_destroy(soil);
    Scatter scatter(11);
    // One stone for each 5200 square units of soil, so the density looks alike in both families:
    // 720x578 at unit 1 gives 80 and 360x229 at unit 0.5 gives 63.
    const int stones = static_cast<int>(w * (h - groundY) / (5200 * u * u));
    for (int i = 0; i < stones; ++i) {
        const double sx = scatter.next(0, w);
        // The grass hangs down to at most 32 units and stones start at 41.6, so even one of radius
        // 9, which is 5.85 units high above its centre, stays clear of it.
        const double sy = scatter.next(groundY + grass * 1.6, h);
        const double r = scatter.next(3, 9) * u;
        ellipse(cr, sx, sy, r, r * 0.65);
        cairo_set_source_rgba(cr, 0.3, 0.18, 0.08, 0.28);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 0, groundY + grass);
    // One step for about 22 units, never fewer than 8. Both families get 32, since width and unit
    // shrink together.
    const int bumps = std::max(8, static_cast<int>(w / (22 * u)));
    for (int i = 0; i <= bumps; ++i) {
        const double x = w * i / bumps;
        // The lower edge runs left to right, alternating between 26 and 32 units below the ground
        // line.
        cairo_line_to(cr, x, groundY + grass + (i % 2 == 0 ? 0 : 6 * u));
    }
    cairo_line_to(cr, w, groundY - 4 * u);
    // The upper edge runs back from right to left so that the outline does not cross itself. It
    // has twice as many steps and alternates between 9 and 3 units above the ground line.
    for (int i = bumps * 2; i >= 0; --i) {
        const double x = w * i / (bumps * 2.0);
        cairo_line_to(cr, x, groundY - 4 * u + (i % 2 == 0 ? -5 * u : 1 * u));
    }
    cairo_close_path(cr);
    setColor(cr, hex(0x62b843));
    cairo_fill(cr);
    // A light strip from 3.9 to 10.4 units below the ground line, laid over the finished grass.
    cairo_rectangle(cr, 0, groundY + grass * 0.15, w, grass * 0.25);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill(cr);
}

Canvas gameBackground(const Family& f) {
    Canvas c = canvasOf(f.background);
    cairo_t* cr = c.cr();
    const double w = f.background.width;
    const double h = f.background.height;
    const double u = w / 720.0;
    // groundLine is counted from the bottom while cairo counts from the top: 1280 - 578 puts the
    // ground at y 702, and 540 - 229 at 311.
    const double groundY = h - f.groundLine;
    sky(cr, w, h, groundY);
    cloud(cr, w * 0.16, groundY * 0.42, 70 * u, 0.75);
    cloud(cr, w * 0.84, groundY * 0.5, 55 * u, 0.65);
    cloud(cr, w * 0.62, groundY * 0.62, 48 * u, 0.55);
    cloud(cr, w * 0.12, groundY * 0.72, 40 * u, 0.5);
    // The hills come after the clouds and before the ground, so they cover the sky behind them and
    // the grass covers their base.
    hills(cr, w, groundY, u);
    ground(cr, w, h, groundY, u);
    return c;
}

void mathSign(cairo_t* cr, int kind, double x, double y, double s, double angle) {
    // Saved so that the shift, turn, line width and round caps do not reach the caller. The sign
    // is then drawn around the origin, which makes it turn about its own centre.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    const double d = s * 0.5;
    // The remainder lets a caller pass a running number: 0 to 9 draws each of the five signs
    // twice.
    switch (kind % 5) {
    case 0: // plus
        cairo_move_to(cr, -d, 0);
        cairo_line_to(cr, d, 0);
        cairo_move_to(cr, 0, -d);
        cairo_line_to(cr, 0, d);
        break;
    case 1: // minus
        cairo_move_to(cr, -d, 0);
        cairo_line_to(cr, d, 0);
        break;
    case 2: // times
        cairo_move_to(cr, -d * 0.75, -d * 0.75);
        cairo_line_to(cr, d * 0.75, d * 0.75);
        cairo_move_to(cr, d * 0.75, -d * 0.75);
        cairo_line_to(cr, -d * 0.75, d * 0.75);
        break;
    case 3: // divide
        cairo_move_to(cr, -d, 0);
        cairo_line_to(cr, d, 0);
        // The bar is stroked early because the dots are filled, and each of these calls clears the
        // path. The shared stroke after the switch then has nothing left to draw for this sign.
        cairo_stroke(cr);
        cairo_arc(cr, 0, -d * 0.62, s * 0.12, 0, 2 * pi);
        cairo_fill(cr);
        cairo_arc(cr, 0, d * 0.62, s * 0.12, 0, 2 * pi);
        cairo_fill(cr);
        break;
    default: // equals
        cairo_move_to(cr, -d, -d * 0.3);
        cairo_line_to(cr, d, -d * 0.3);
        cairo_move_to(cr, -d, d * 0.3);
        cairo_line_to(cr, d, d * 0.3);
        break;
    }
    // Both bars of a plus or a times sign are stroked as one path, so their crossing is no more
    // opaque than the rest.
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The title picture: the same meadow, a big apple with the worm beside it, signs of arithmetic
// floating in the sky. The small family is cropped on the left, so its middle sits further right.
Canvas menuBackground(const Family& f, const std::filesystem::path& fontDir) {
    Canvas c = canvasOf(f.background);
    cairo_t* cr = c.cr();
    const double w = f.background.width;
    const double h = f.background.height;
    const bool small = w < 500;
    const double u = w / 720.0;
    const double groundY = h * (small ? 0.695 : 0.633);
    sky(cr, w, h, groundY);
    cloud(cr, w * 0.2, h * 0.2, 64 * u, 0.7);
    cloud(cr, w * 0.8, h * 0.3, 52 * u, 0.6);
    hills(cr, w, groundY, u * 1.4);
    ground(cr, w, h, groundY, u);
    Scatter scatter(23);
    const double top = h * (small ? 0.2 : 0.15);
    for (int i = 0; i < 10; ++i) {
        const double x = scatter.next(0.08, 0.92) * w;
        const double y = top + scatter.next(0, 1) * (groundY * 0.55 - top);
        mathSign(cr, i, x, y, scatter.next(34, 56) * u, scatter.next(-0.35, 0.35));
    }
    const double appleScale = small ? 1.1 : 2.4;
    const double cx = small ? w * 0.42 : w * 0.36;
    cairo_save(cr);
    cairo_translate(cr, cx, groundY - 60 * appleScale);
    cairo_scale(cr, appleScale, appleScale);
    drawHappyApple(cr);
    cairo_restore(cr);
    const double wormScale = appleScale * 0.6;
    cairo_save(cr);
    cairo_translate(cr, cx + 74 * appleScale, groundY - 27 * wormScale);
    cairo_scale(cr, wormScale, wormScale);
    drawRestingWorm(cr);
    cairo_restore(cr);
    // The name, between the icon buttons along the top and the apple's leaf, in every tier.
    // The small art is shown a little left of the screens' centre (at x 150 of 320, 118 of 240).
    drawGameTitle(cr, fontDir, small ? 188 : w / 2.0, small ? 150 : 305, small ? 44 : 104);
    return c;
}

void appleCore(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // From here on lengths are shares of s, line widths included: with s at 167 the 0.025 outline
    // is about 4 pixels wide.
    cairo_scale(cr, s, s);
    // Red caps top and bottom, bitten flesh between.
    cairo_move_to(cr, -0.34, -0.36);
    cairo_curve_to(cr, -0.1, -0.2, -0.18, 0.16, -0.32, 0.36);
    cairo_line_to(cr, 0.32, 0.36);
    cairo_curve_to(cr, 0.18, 0.16, 0.1, -0.2, 0.34, -0.36);
    cairo_close_path(cr);
    setColor(cr, hex(0xfff1c9));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.025);
    setColor(cr, hex(0xd9b77a));
    cairo_stroke(cr);
    // One cap is drawn for each sign: -1 puts it at the top, as y grows downward, and 1 mirrors it
    // to the bottom. Both cover the ends of the flesh drawn before them.
    for (const double sign : {-1.0, 1.0}) {
        cairo_move_to(cr, -0.4, sign * 0.3);
        cairo_curve_to(cr, -0.3, sign * 0.5, 0.3, sign * 0.5, 0.4, sign * 0.3);
        cairo_curve_to(cr, 0.2, sign * 0.36, -0.2, sign * 0.36, -0.4, sign * 0.3);
        cairo_close_path(cr);
        setColor(cr, hex(0xe8372c));
        cairo_fill(cr);
    }
    for (const double y : {-0.08, 0.06}) {
        ellipse(cr, 0, y, 0.035, 0.06);
        setColor(cr, hex(0x4a2a12));
        cairo_fill(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 0.06);
    cairo_move_to(cr, 0, -0.42);
    cairo_curve_to(cr, 0, -0.5, 0.03, -0.56, 0.08, -0.6);
    setColor(cr, hex(0x7b4a26));
    cairo_stroke(cr);
    cairo_restore(cr);
}

Canvas popupBackground(const Family& f) {
    Canvas c = canvasOf(f.popup);
    cairo_t* cr = c.cr();
    const double w = f.popup.width;
    const double h = f.popup.height;
    // Measured against the large pop-up: 552 gives 1 and 278 about 0.504. This differs from the
    // unit of the scenes, which comes from the background's width.
    const double u = w / 552.0;
    const double line = 10 * u;
    // The shadow is drawn first, 6 units lower, and the shared height is reduced by the same 6
    // units so that it ends inside the picture.
    roundedRect(cr, line / 2, line / 2 + 6 * u, w - line, h - line - 6 * u, 40 * u);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    roundedRect(cr, line / 2, line / 2, w - line, h - line - 6 * u, 40 * u);
    setColor(cr, hex(0xfff6e6));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_rectangle(cr, 0, 0, w, h * 0.3);
    setColor(cr, hex(0xffd27a));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, line);
    setColor(cr, hex(0xf0a23b));
    cairo_stroke(cr);
    // Placed and sized by the pop-up's height, and painted last so that it lies over the
    // background: s is about 167 for a height of 644.
    appleCore(cr, w * 0.42, h * 0.155, h * 0.26);
    return c;
}

} // namespace

PictureList interfaceFrames(const Family& f) {
    PictureList frames;
    // The three answer buttons share one extent and differ only in tone and mark, so one can
    // replace another without moving the layout.
    frames.push_back({"button_blue.png", answerButton(f.answerButton, blue, Mark::None)});
    frames.push_back({"button_green.png", answerButton(f.answerButton, green, Mark::Tick)});
    frames.push_back({"button_red.png", answerButton(f.answerButton, red, Mark::Cross)});
    frames.push_back({"button_retry.png", retryButton(f.retryButton)});
    frames.push_back({"button_close.png", roundButton(f.closeButton, red, Glyph::Cross)});
    frames.push_back({"topscores.png", scoresButton(f.scoresButton)});
    frames.push_back({"play.png", playButton(f.playButton)});
    frames.push_back({"like.png", roundButton(f.socialButton, pink, Glyph::Heart)});
    frames.push_back({"comment.png", roundButton(f.socialButton, teal, Glyph::Bubble)});
    frames.push_back({"share.png", roundButton(f.socialButton, violet, Glyph::Share)});
    frames.push_back({"topbg.png", scoreBoard(f.scoreBoard)});
    frames.push_back({"cup.png", cup(f.cup)});
    // The margins come from the family, so a change to them alters the painted board but not the
    // picture's size.
    frames.push_back({"qbg.png", questionBoard(f.questionBg, f.boardTop, f.boardBottom)});
    return frames;
}

PictureList screenPictures(const Family& f, const std::filesystem::path& fontDir) {
    PictureList pictures;
    pictures.push_back({"bg.png", gameBackground(f)});
    pictures.push_back({"mainbg.png", menuBackground(f, fontDir)});
    pictures.push_back({"popupbg.png", popupBackground(f)});
    return pictures;
}

} // namespace artgen
