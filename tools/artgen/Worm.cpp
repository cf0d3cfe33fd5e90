// The worm: a tapering body along an arched line, its head with eyes, cheeks and mouth.
#include "tools/artgen/Worm.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/artgen/Paint.hpp"

namespace artgen::creature {

namespace {

// Builds the worm from a line of 49 centre points, each with its own radius, and paints it in
// layers: body, light and rings, outline, head, mouth, then face. The same line serves for
// measuring: spanFor searches for the span at which it has the fixed body length, and fullHump
// searches over spanFor for the arch that shortens the span by one stride. A pose's span and hump
// should therefore come as a matching pair, or the body seems to stretch. Y grows downwards, so
// heights are subtracted from the ground line.
constexpr double tailRadius = 10;
constexpr double bodyLength = 136;

const Rgb wormGreen = hex(0x82cc46);
const Rgb wormHead = hex(0x93d957);
const Rgb wormLine = hex(0x2f7a1f);
const Rgb wormRing = hex(0x5ea833);

struct BodyPoint {
    double x;
    double y;
    double r;
};

// Runs from the neck at s = 0 to the tail at s = 1. The exponent keeps the front half thick: at s
// = 0.5 the radius is about 14.4, where a straight taper would give 13.25.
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
        // The arch covers s from 0.16 to 0.90 and peaks at 0.53. The clamp keeps the parts outside
        // that range flat, and the squared sine meets them without a kink.
        const double u = std::clamp((s - 0.16) / 0.74, 0.0, 1.0);
        const double arch = std::pow(std::sin(pi * u), 2);
        const double lift = 10 * (1 - smooth(s / 0.2));
        // Subtracting r puts the underside, not the centre line, on the ground, so the thin tail
        // rests there as well as the thick middle.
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

} // namespace

// Bisection on the span, since a wider span gives a longer line. The upper bound is always long
// enough: a line that covers 136 units sideways measures at least 136. An arch too tall for the
// body even at a span of 10 yields about 10.
double spanFor(double hump) {
    double lo = 10;
    double hi = bodyLength;
    for (int i = 0; i < 50; ++i) {
        const double mid = (lo + hi) / 2;
        (lineLength(bodyLine(0, mid, hump)) > bodyLength ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

// Bisection again, but the other way round: a higher arch shortens the span, so a span below the
// target lowers the upper bound. The answer lies between 0 and 90. Each step runs a whole spanFor,
// about 2500 body lines in all, so the result is worth keeping rather than asking for per frame.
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
    // The direction at a point is taken from its two neighbours, or from the point and its one
    // neighbour at either end. A span above zero keeps dx, and with it the divisor n, above zero.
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
        // Half a turn from the upper edge round to the lower one. For a level tail a0 is -pi/2, so
        // the arc passes through 0, pointing right and away from the body, and ends at pi/2.
        cairo_arc(cr, line.back().x, line.back().y, line.back().r, a0, a0 + pi);
    }
    // The test comes before the decrement, so index 0 is still visited and the unsigned counter is
    // not used after it wraps.
    for (std::size_t i = line.size(); i-- > 0;) {
        const auto [nx, ny] = normal(i);
        cairo_line_to(cr, line[i].x - nx * line[i].r, line[i].y - ny * line[i].r);
    }
    cairo_close_path(cr);
    // Filling consumes the path, and the outline is needed twice more, for the clip and for the
    // final stroke. The copy belongs to this function until cairo_path_destroy.
    cairo_path_t* outline = cairo_copy_path(cr);
    setColor(cr, wormGreen);
    cairo_fill(cr);
    // Light along the back, rings across it.
    cairo_save(cr);
    cairo_append_path(cr, outline);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // The first line_to after cairo_new_path acts as a move_to, so the loop needs no special
    // start.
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
        // The rings reach 10% beyond the body so that their round ends fall outside the clip and
        // they meet the edge squarely.
        const double r = line[i].r * 1.1;
        cairo_move_to(cr, line[i].x + nx * r, line[i].y + ny * r);
        cairo_curve_to(cr, line[i].x + nx * r * 0.3 + 2.5, line[i].y + ny * r * 0.3,
                       line[i].x - nx * r * 0.3 + 2.5, line[i].y - ny * r * 0.3, line[i].x - nx * r,
                       line[i].y - ny * r);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Stroked only after the restore, because the clip would hide the outer half of the line; it
    // also covers the cut ends of the rings.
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
        // Angles grow clockwise on screen and pi points left. With a jaw of 0.4 the arc runs from
        // pi + 0.18 to 3 pi - 0.4, leaving a gap of 0.58 radians, and the line to (px, py) makes
        // the corner of the mouth.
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
        // The wedge is deliberately larger than the head; the circular clip trims it. The second
        // clip narrows the area to the mouth, so tongue and teeth cannot spill over the face.
        cairo_arc(cr, px, py, headRadius * 1.2, pi - lower, pi + upper);
        cairo_close_path(cr);
        setColor(cr, hex(0x7a1d1d));
        cairo_fill_preserve(cr);
        cairo_clip(cr);
        // The tongue sinks with the lower jaw: at a jaw of 0.8 it lies about 8 units below the
        // corner of the mouth.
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
                // The floor avoids a division by zero when a tooth's base lies on the middle line.
                // In a narrow mouth the 0.8 stops each tooth short of that line, so upper and
                // lower teeth do not cross.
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

} // namespace artgen::creature
