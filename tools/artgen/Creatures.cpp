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

#include "tools/artgen/Apple.hpp"
#include "tools/artgen/CreatureParts.hpp"
#include "tools/artgen/Worm.hpp"

namespace artgen {

namespace {

using namespace creature;

constexpr Extent appleUnits{150, 176};
constexpr Extent wormUnits{320, 144};

int evenPixels(double units, double scale) {
    const int n = static_cast<int>(std::lround(units * scale));
    return std::max(2, n + (n % 2));
}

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
