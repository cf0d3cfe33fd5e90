// Telling which pixels of a scene can have changed between two frames.
#include "engine/drawing/gles/SceneCache.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::gles {

namespace {

// More boxes cost a pass over the scene's draw calls each; fewer cover more pixels.
constexpr std::size_t kMostBoxes = 4;
// Past this many changed quads the boxes are not worth sorting out: the whole frame.
constexpr std::size_t kMostChangedQuads = 256;

struct Box {
    int left;
    int bottom;
    int right;
    int top;

    [[nodiscard]] long long area() const {
        return static_cast<long long>(right - left) * (top - bottom);
    }
    [[nodiscard]] Box merged(const Box& o) const {
        return {std::min(left, o.left), std::min(bottom, o.bottom), std::max(right, o.right),
                std::max(top, o.top)};
    }
};

// The pixels a quad can touch, clamped to the frame; none when it lies outside. False when its
// corners are not finite.
bool boxOf(const DrawQuad& quad, Vec2 scale, int width, int height, std::vector<Box>& boxes) {
    float left = std::numeric_limits<float>::infinity();
    float bottom = left;
    float right = -left;
    float top = -left;
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{quad.size.width, 0}, Vec2{0, quad.size.height},
                              Vec2{quad.size.width, quad.size.height}}) {
        const Vec2 at = quad.transform.apply(corner);
        const float x = at.x * scale.x;
        const float y = at.y * scale.y;
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return false;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    // A pixel is drawn when its centre is inside; one more all round leaves rounding no room.
    const auto clampTo = [](float v, int most) {
        return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(most) + 1.0f));
    };
    const Box box{std::max(clampTo(std::floor(left), width) - 1, 0),
                  std::max(clampTo(std::floor(bottom), height) - 1, 0),
                  std::min(clampTo(std::ceil(right), width) + 1, width),
                  std::min(clampTo(std::ceil(top), height) + 1, height)};
    if (box.left < box.right && box.bottom < box.top) {
        boxes.push_back(box);
    }
    return true;
}

} // namespace

std::vector<PixelBox> changedBoxes(std::span<const DrawQuad> before,
                                   std::span<const DrawQuad> after, Vec2 pixelsPerPoint, int width,
                                   int height) {
    const std::vector<PixelBox> whole = {{0, 0, width, height}};
    // The same quads at both ends; between them, pairs at the same place when both lists have
    // as many, else every quad of both.
    std::size_t head = 0;
    const std::size_t shorter = std::min(before.size(), after.size());
    while (head < shorter && before[head] == after[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    const std::span<const DrawQuad> was = before.subspan(head, before.size() - head - tail);
    const std::span<const DrawQuad> is = after.subspan(head, after.size() - head - tail);
    if (was.size() + is.size() > 2 * kMostChangedQuads) {
        return whole;
    }
    std::vector<Box> boxes;
    for (std::size_t i = 0; i < std::max(was.size(), is.size()); ++i) {
        const bool paired = was.size() == is.size();
        if (paired && was[i] == is[i]) {
            continue;
        }
        if ((i < was.size() && !boxOf(was[i], pixelsPerPoint, width, height, boxes)) ||
            (i < is.size() && !boxOf(is[i], pixelsPerPoint, width, height, boxes))) {
            return whole;
        }
    }
    // Overlapping boxes become one; then the pair that grows least when merged, until few are left.
    for (bool mergedAny = true; mergedAny;) {
        mergedAny = false;
        for (std::size_t i = 0; i < boxes.size() && !mergedAny; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                if (a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top) {
                    boxes[i] = a.merged(b);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    mergedAny = true;
                    break;
                }
            }
        }
        if (!mergedAny && boxes.size() > kMostBoxes) {
            std::size_t bestI = 0;
            std::size_t bestJ = 1;
            long long bestGrowth = std::numeric_limits<long long>::max();
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    const long long growth =
                        boxes[i].merged(boxes[j]).area() - boxes[i].area() - boxes[j].area();
                    if (growth < bestGrowth) {
                        bestGrowth = growth;
                        bestI = i;
                        bestJ = j;
                    }
                }
            }
            boxes[bestI] = boxes[bestI].merged(boxes[bestJ]);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestJ));
            mergedAny = true;
        }
    }
    std::vector<PixelBox> result;
    result.reserve(boxes.size());
    for (const Box& b : boxes) {
        result.push_back({b.left, b.bottom, b.right - b.left, b.top - b.bottom});
    }
    return result;
}

std::vector<PixelBox> SceneCache::changes(std::span<const DrawQuad> now, Size design,
                                          int frameWidth, int frameHeight) const {
    if (!known || width != frameWidth || height != frameHeight || !(designSize == design)) {
        return {{0, 0, frameWidth, frameHeight}};
    }
    return changedBoxes(quads, now,
                        {static_cast<float>(frameWidth) / design.width,
                         static_cast<float>(frameHeight) / design.height},
                        frameWidth, frameHeight);
}

void SceneCache::remember(std::span<const DrawQuad> now, Size design, int frameWidth,
                          int frameHeight) {
    quads.assign(now.begin(), now.end());
    designSize = design;
    width = frameWidth;
    height = frameHeight;
    known = true;
}

void SceneCache::forget() {
    picture.forget();
    known = false;
    drawn = false;
}

void SceneCache::destroy() {
    picture.destroy();
    known = false;
    drawn = false;
}

} // namespace engine::gles
