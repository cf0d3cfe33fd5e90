// Creatures are drawn in large-family units (y down, as cairo draws) and scaled per family.
// The apple's and the worm's frames share one centre line: both sprites stand at the same
// height, so the ground, 68 units below the frame centre, is the apple's foot and the worm's
// belly. The worm's mouth reaches the apple's right side where the layout lets it arrive, and
// the apple's bite marks sit where the worm's mouth will have been.
#include "tools/artgen/Creatures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/Paint.hpp"

namespace artgen {

namespace {

constexpr double pi = 3.14159265358979323846;

constexpr double ground = 68;      // below the frame centre
constexpr double appleDrop = 8;    // the apple's body centre below the frame centre
constexpr double mouthHeight = 38; // the worm's mouth below the apple's body centre
constexpr double appleReach = 52;  // the worm's mouth tip at rest, right of the apple's centre
constexpr double biteLunge = 6;    // how far the head pushes in while it bites
constexpr Extent appleUnits{150, 176};
constexpr Extent wormUnits{320, 144};

const Rgb appleRed = hex(0xe8372c);
const Rgb appleDark = hex(0xb3211b);
const Rgb flesh = hex(0xfff1c9);
const Rgb ink = hex(0x3b1212);
const Rgb leafGreen = hex(0x4caf50);
const Rgb leafDark = hex(0x2e7d32);
const Rgb stalkBrown = hex(0x7b4a26);
const Rgb wormGreen = hex(0x82cc46);
const Rgb wormHead = hex(0x93d957);
const Rgb wormLine = hex(0x2f7a1f);
const Rgb wormRing = hex(0x5ea833);
const Rgb cheekPink = hex(0xff8a80);

double smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

int evenPixels(double units, double scale) {
    const int n = static_cast<int>(std::lround(units * scale));
    return std::max(2, n + (n % 2));
}

// ---- apple ----

enum class Mood { Calm, Worried, Panic };

struct AppleLook {
    Mood mood = Mood::Calm;
    double eyeOpen = 1;        // 1 open, 0 shut
    double lookX = 3;          // pupils' shift, towards the worm
    int worry = 0;             // 1 to 3 after bites
    double shake = 0;          // panic shiver, sideways
    int panicStep = 0;         // varies the open mouth
    std::vector<double> bites; // reach of each bite, right of the centre
};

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
    const double y = mouthHeight - 2 + (index % 2 == 0 ? 0 : 3);
    return {{{reach + 12, y - 11, 11}, {reach + 9.5, y, 11.5}, {reach + 12, y + 11, 11}}};
}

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
    ellipse(cr, cx, cy, rx, h);
    cairo_set_line_width(cr, 1.8);
    setColor(cr, ink);
    cairo_stroke(cr);
}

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
    if (look.mood == Mood::Panic) {
        eye(cr, leftEye, eyeY - 2, 13, 16, 1, 0, 3.6);
        eye(cr, rightEye, eyeY - 2, 13, 16, 1, 0, 3.6);
        brow(cr, leftEye - 11, eyeY - 26, leftEye + 9, eyeY - 30);
        brow(cr, rightEye - 9, eyeY - 30, rightEye + 11, eyeY - 26);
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
        cairo_arc(cr, -10, 14, 11, pi * 0.2, pi * 0.8);
        cairo_stroke(cr);
        return;
    }
    // Worried: brows up in the middle, a frown that deepens with every bite.
    const double lift = 2.0 * look.worry;
    brow(cr, leftEye - 11, eyeY - 20, leftEye + 9, eyeY - 24 - lift);
    brow(cr, rightEye - 9, eyeY - 24 - lift, rightEye + 11, eyeY - 20);
    cairo_move_to(cr, -21, 27);
    cairo_curve_to(cr, -15, 20 - look.worry * 2.0, -5, 20 - look.worry * 2.0, 1, 27);
    setColor(cr, ink);
    cairo_stroke(cr);
    if (look.worry >= 3) {
        drop(cr, leftEye - 4, eyeY + 20, 5);
    }
}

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

    cairo_push_group(cr);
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
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

// ---- worm ----

constexpr double headRadius = 23;
constexpr double bodyRadius = 16.5;
constexpr double tailRadius = 10;
constexpr double bodyLength = 136;
constexpr double stride = 26;
constexpr double headY = ground - bodyRadius - 11;

struct WormPose {
    double headX = 0; // head centre
    double span = 0;  // from the neck to the tail tip, along the ground
    double hump = 0;  // height of the arch
    double jaw = 0;   // half the mouth's opening angle
    bool crumbs = false;
    bool frown = false;
};

struct BodyPoint {
    double x;
    double y;
    double r;
};

double bodyRadiusAt(double s) {
    return bodyRadius + (tailRadius - bodyRadius) * std::pow(s, 1.6);
}

std::vector<BodyPoint> bodyLine(double neckX, double span, double hump) {
    constexpr int samples = 48;
    std::vector<BodyPoint> points;
    points.reserve(samples + 1);
    for (int i = 0; i <= samples; ++i) {
        const double s = static_cast<double>(i) / samples;
        const double r = bodyRadiusAt(s);
        const double u = std::clamp((s - 0.16) / 0.74, 0.0, 1.0);
        const double arch = std::pow(std::sin(pi * u), 2);
        const double lift = 10 * (1 - smooth(s / 0.2));
        points.push_back({neckX + s * span, ground - r - lift - hump * arch, r});
    }
    return points;
}

double lineLength(const std::vector<BodyPoint>& points) {
    double length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    }
    return length;
}

// The span that keeps the body its length under an arch of the given height.
double spanFor(double hump) {
    double lo = 10;
    double hi = bodyLength;
    for (int i = 0; i < 50; ++i) {
        const double mid = (lo + hi) / 2;
        (lineLength(bodyLine(0, mid, hump)) > bodyLength ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

// The arch at which the tail has been drawn in by one stride.
double fullHump() {
    const double target = spanFor(0) - stride;
    double lo = 0;
    double hi = 90;
    for (int i = 0; i < 50; ++i) {
        const double mid = (lo + hi) / 2;
        (spanFor(mid) < target ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

void drawWorm(cairo_t* cr, const WormPose& pose) {
    const double neckX = pose.headX + 4;
    const std::vector<BodyPoint> line = bodyLine(neckX, pose.span, pose.hump);
    const auto normal = [&line](std::size_t i) {
        const std::size_t a = i == 0 ? 0 : i - 1;
        const std::size_t b = std::min(line.size() - 1, i + 1);
        const double dx = line[b].x - line[a].x;
        const double dy = line[b].y - line[a].y;
        const double n = std::hypot(dx, dy);
        return std::pair{dy / n, -dx / n}; // points up for a body running to the right
    };
    // Outline of the body: upper edge to the tail, round tail, lower edge back.
    cairo_new_path(cr);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto [nx, ny] = normal(i);
        cairo_line_to(cr, line[i].x + nx * line[i].r, line[i].y + ny * line[i].r);
    }
    {
        const auto [nx, ny] = normal(line.size() - 1);
        const double a0 = std::atan2(ny, nx);
        cairo_arc(cr, line.back().x, line.back().y, line.back().r, a0, a0 + pi);
    }
    for (std::size_t i = line.size(); i-- > 0;) {
        const auto [nx, ny] = normal(i);
        cairo_line_to(cr, line[i].x - nx * line[i].r, line[i].y - ny * line[i].r);
    }
    cairo_close_path(cr);
    cairo_path_t* outline = cairo_copy_path(cr);
    setColor(cr, wormGreen);
    cairo_fill(cr);
    // Light along the back, rings across it.
    cairo_save(cr);
    cairo_append_path(cr, outline);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    for (std::size_t i = 4; i + 4 < line.size(); ++i) {
        const auto [nx, ny] = normal(i);
        cairo_line_to(cr, line[i].x + nx * line[i].r * 0.5, line[i].y + ny * line[i].r * 0.5);
    }
    cairo_set_line_width(cr, 4.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.2);
    setColor(cr, wormRing);
    for (std::size_t i = 6; i + 3 < line.size(); i += 5) {
        const auto [nx, ny] = normal(i);
        const double r = line[i].r * 1.1;
        cairo_move_to(cr, line[i].x + nx * r, line[i].y + ny * r);
        cairo_curve_to(cr, line[i].x + nx * r * 0.3 + 2.5, line[i].y + ny * r * 0.3,
                       line[i].x - nx * r * 0.3 + 2.5, line[i].y - ny * r * 0.3, line[i].x - nx * r,
                       line[i].y - ny * r);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_append_path(cr, outline);
    cairo_path_destroy(outline);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, wormLine);
    cairo_stroke(cr);

    // Head, opening to the left like a pair of jaws.
    const double hx = pose.headX;
    const double hy = headY;
    const double px = hx + 4;
    const double py = hy + 7;
    // The lower jaw drops further than the upper one lifts.
    const double upper = pose.jaw * 0.45;
    const double lower = pose.jaw;
    cairo_new_path(cr);
    if (pose.jaw > 0.01) {
        cairo_arc(cr, hx, hy, headRadius, pi + upper, 3 * pi - lower);
        cairo_line_to(cr, px, py);
        cairo_close_path(cr);
    } else {
        cairo_arc(cr, hx, hy, headRadius, 0, 2 * pi);
    }
    setColor(cr, wormHead);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.6);
    setColor(cr, wormLine);
    cairo_stroke(cr);
    if (pose.jaw > 0.01) {
        // Throat, tongue and teeth inside the opening.
        cairo_save(cr);
        cairo_arc(cr, hx, hy, headRadius - 1, 0, 2 * pi);
        cairo_clip(cr);
        cairo_move_to(cr, px, py);
        cairo_arc(cr, px, py, headRadius * 1.2, pi - lower, pi + upper);
        cairo_close_path(cr);
        setColor(cr, hex(0x7a1d1d));
        cairo_fill_preserve(cr);
        cairo_clip(cr);
        ellipse(cr, px - headRadius * 0.55, py + headRadius * 0.35 * lower / 0.8, 7, 4);
        setColor(cr, hex(0xf07a8a));
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        const double middle = pi + (upper - lower) / 2;
        for (const double edge : {pi + upper, pi - lower}) {
            for (const double d : {0.62, 0.92}) {
                // A tooth on the jaw's edge, pointing towards the middle of the mouth.
                const double ex = std::cos(edge);
                const double ey = std::sin(edge);
                const double tx = px + ex * headRadius * d;
                const double ty = py + ey * headRadius * d;
                const double mx = px + std::cos(middle) * headRadius * d - tx;
                const double my = py + std::sin(middle) * headRadius * d - ty;
                const double m = std::max(1e-6, std::hypot(mx, my));
                const double reach = std::min(4.5, m * 0.8);
                cairo_move_to(cr, tx - ex * 3, ty - ey * 3);
                cairo_line_to(cr, tx + ex * 3, ty + ey * 3);
                cairo_line_to(cr, tx + mx / m * reach, ty + my / m * reach);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
        }
        cairo_restore(cr);
    } else {
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 2.4);
        cairo_move_to(cr, hx - headRadius * 0.92, py - 1);
        cairo_curve_to(cr, hx - 14, py + 5, hx - 6, py + 5, hx - 1, py);
        setColor(cr, wormLine);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    ellipse(cr, hx + 9, hy + 7, 4.5, 3);
    setColor(cr, cheekPink, 0.6);
    cairo_fill(cr);
    // Eye, looking ahead to the apple.
    ellipse(cr, hx - 2, hy - 10, 8.2, 9.3);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    setColor(cr, wormLine);
    cairo_stroke(cr);
    cairo_arc(cr, hx - 5.5, hy - 9, 4.6, 0, 2 * pi);
    setColor(cr, ink);
    cairo_fill(cr);
    cairo_arc(cr, hx - 7, hy - 11, 1.5, 0, 2 * pi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    if (pose.frown) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 2.4);
        cairo_move_to(cr, hx - 11, hy - 23);
        cairo_line_to(cr, hx + 3, hy - 19);
        setColor(cr, wormLine);
        cairo_stroke(cr);
    }
    if (pose.crumbs) {
        const double tip = hx - headRadius;
        for (const auto& [x, y, r] :
             {std::array{tip - 5.0, hy - 2.0, 2.6}, std::array{tip - 10.0, hy + 9.0, 2.2},
              std::array{tip - 2.0, hy + 17.0, 2.0}}) {
            cairo_arc(cr, x, y, r, 0, 2 * pi);
            setColor(cr, flesh);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.8);
            setColor(cr, hex(0xd9b77a));
            cairo_stroke(cr);
        }
    }
}

// ---- frames ----

Canvas appleFrame(const Family& family, const AppleLook& look) {
    const double k = family.creatureScale;
    Canvas canvas(evenPixels(appleUnits.width, k), evenPixels(appleUnits.height, k));
    cairo_t* cr = canvas.cr();
    cairo_translate(cr, canvas.width() / 2.0, canvas.height() / 2.0);
    cairo_scale(cr, k, k);
    cairo_translate(cr, 0, appleDrop);
    drawApple(cr, look);
    return canvas;
}

Canvas wormFrame(const Family& family, const WormPose& pose) {
    const double k = family.creatureScale;
    Canvas canvas(evenPixels(wormUnits.width, k), evenPixels(wormUnits.height, k));
    cairo_t* cr = canvas.cr();
    cairo_translate(cr, canvas.width() / 2.0, canvas.height() / 2.0);
    cairo_scale(cr, k, k);
    drawWorm(cr, pose);
    return canvas;
}

// Where the worm's mouth is at each bite, right of the apple's centre: its arrival point moves
// into the apple by biteShift after the first bite, twice that after the second, and so on.
std::vector<double> biteReaches(const Family& family) {
    std::vector<double> reaches;
    double shift = 0;
    for (int n = 1; n <= 3; ++n) {
        reaches.push_back(appleReach - biteLunge - shift / family.creatureScale);
        shift += n * family.biteShift;
    }
    return reaches;
}

std::string numbered(const char* prefix, int n) {
    return std::string(prefix) + std::to_string(n) + ".png";
}

} // namespace

PictureList creatureFrames(const Family& family) {
    PictureList frames;
    // Idle: open, a blink, open again with a glance.
    const std::array<double, 5> blink{1.0, 0.45, 0.0, 0.45, 1.0};
    for (int i = 0; i < 5; ++i) {
        AppleLook look;
        look.eyeOpen = blink[static_cast<std::size_t>(i)];
        look.lookX = i == 4 ? 1 : 3;
        frames.push_back({numbered("e_", i + 1), appleFrame(family, look)});
    }
    const std::vector<double> reaches = biteReaches(family);
    for (int n = 1; n <= 3; ++n) {
        AppleLook look;
        look.mood = Mood::Worried;
        look.worry = n;
        look.bites.assign(reaches.begin(), reaches.begin() + n);
        frames.push_back({numbered("e_i_", n), appleFrame(family, look)});
    }
    const std::array<double, 7> shiver{0, -4, 4, -3.5, 3.5, -2.5, 2.5};
    for (int i = 0; i < 7; ++i) {
        AppleLook look;
        look.mood = Mood::Panic;
        look.shake = shiver[static_cast<std::size_t>(i)];
        look.panicStep = i;
        frames.push_back({numbered("e_k_", i + 1), appleFrame(family, look)});
    }

    // The worm at rest has its mouth tip where the layout makes it arrive.
    const double restHead = appleReach - family.appleToWorm / family.creatureScale + headRadius;
    const double flatSpan = spanFor(0);
    const double hump = fullHump();
    for (int i = 0; i < 12; ++i) {
        // First half: the tail draws in under a rising arch while the head holds its ground;
        // second half: the head reaches forward as the arch falls. The frame itself moves on at
        // one stride a cycle, so that drift is taken back out.
        const double p = i / 12.0;
        WormPose pose;
        double head = 0;
        if (p < 0.5) {
            pose.hump = hump * smooth(p / 0.5);
            pose.span = spanFor(pose.hump);
        } else {
            pose.hump = hump * (1 - smooth((p - 0.5) / 0.5));
            pose.span = spanFor(pose.hump);
            head = flatSpan - stride - pose.span;
        }
        pose.headX = restHead + head + stride * p;
        frames.push_back({numbered("t_s_", i + 1), wormFrame(family, pose)});
    }
    struct BiteStep {
        double jaw;
        double lunge;
        bool crumbs;
    };
    const std::array<BiteStep, 6> bite{{{0, 0, false},
                                        {0.4, 1.5, false},
                                        {0.8, 3.5, false},
                                        {0, biteLunge, true},
                                        {0.4, 4, true},
                                        {0, 1, false}}};
    for (int i = 0; i < 6; ++i) {
        const BiteStep& step = bite[static_cast<std::size_t>(i)];
        WormPose pose;
        pose.headX = restHead - step.lunge;
        pose.span = flatSpan;
        pose.jaw = step.jaw;
        pose.crumbs = step.crumbs;
        pose.frown = i >= 1 && i <= 4;
        frames.push_back({numbered("t_i_", i + 1), wormFrame(family, pose)});
    }
    return frames;
}

void drawHappyApple(cairo_t* cr) {
    drawApple(cr, AppleLook{});
}

void drawRestingWorm(cairo_t* cr) {
    WormPose pose;
    pose.headX = headRadius;
    pose.hump = fullHump() * 0.6;
    pose.span = spanFor(pose.hump);
    cairo_save(cr);
    cairo_translate(cr, 0, -headY);
    drawWorm(cr, pose);
    cairo_restore(cr);
}

} // namespace artgen
