// Vertices and batches of a frame.
#include "engine/drawing/gles/QuadBatch.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace engine::gles {

namespace {

// How far back a quad may move to join a run on its texture, and how many quads of a run are
// tested one by one; beyond that the run counts as overlapping. Bounds the work per quad.
constexpr std::size_t kRunsLookedBack = 8;
constexpr std::size_t kMembersChecked = 64;
// A quad drawn texel for pixel over at least this many pixels keeps to runs sampled nearest
// rather than join a linear one: on the software rasteriser linear filtering costs about half as
// much again a pixel as nearest, far more than a draw call. Smaller ones join whatever run suits.
constexpr float kPixelsWorthARun = 128.0f * 128.0f;

std::uint8_t scaled(std::uint8_t channel, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

// An axis-aligned box in design points. Boxes that only touch do not overlap: a pixel on the
// shared edge belongs to one of them.
struct Bounds {
    float left = std::numeric_limits<float>::infinity();
    float bottom = std::numeric_limits<float>::infinity();
    float right = -std::numeric_limits<float>::infinity();
    float top = -std::numeric_limits<float>::infinity();

    void add(Vec2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    void add(const Bounds& b) {
        add(Vec2{b.left, b.bottom});
        add(Vec2{b.right, b.top});
    }
    [[nodiscard]] bool overlaps(const Bounds& o) const {
        return !(o.left >= right || o.right <= left || o.bottom >= top || o.top <= bottom);
    }
};

} // namespace

Corners textureCorners(const Rect& rect, bool rotated) {
    const float left = rect.origin.x;
    const float top = rect.origin.y;
    if (!rotated) {
        const float right = left + rect.size.width;
        const float bottom = top + rect.size.height;
        return {{left, right, left, right}, {bottom, bottom, top, top}};
    }
    // The region spans height x width; the picture's left edge is the region's top row.
    const float right = left + rect.size.height;
    const float bottom = top + rect.size.width;
    return {{left, left, right, right}, {top, bottom, top, bottom}};
}

std::vector<Batch> appendQuads(const std::vector<DrawQuad>& quads, std::size_t first,
                               std::size_t count, const TextureLookup& lookup,
                               std::vector<Vertex>& vertices, Vec2 pixelsPerPoint,
                               Size designArea) {
    struct Placed {
        unsigned texture;
        bool blend;
        bool nearest;
        bool ownRun; // only joins runs sampled nearest
        Bounds box;
        Vertex corners[4];
    };
    struct Run {
        unsigned texture;
        bool blend;
        bool nearest;
        bool exactOnly; // keeps to quads drawn texel for pixel
        Bounds box;     // of all its quads
        std::vector<std::size_t> members;
    };
    std::vector<Placed> placed;
    std::vector<Run> runs;
    const std::size_t end = first + count < quads.size() ? first + count : quads.size();
    // Start at the last quad that hides everything drawn before it.
    if (designArea.width > 0.0f && designArea.height > 0.0f) {
        for (std::size_t i = end; i-- > first;) {
            if (coversArea(quads[i], lookup(quads[i]), designArea)) {
                first = i;
                break;
            }
        }
    }
    for (std::size_t i = first; i < end; ++i) {
        const DrawQuad& quad = quads[i];
        if (quad.opacity == 0 || !(quad.size.width > 0.0f) || !(quad.size.height > 0.0f)) {
            continue;
        }
        const TextureInfo texture = lookup(quad);
        if (texture.handle == 0 || texture.width <= 0 || texture.height <= 0) {
            continue;
        }
        // A flat colour is one texel: every filter gives the same.
        const bool nearest = quad.texture.empty() || isTexelExact(quad, pixelsPerPoint);
        Placed p{texture.handle, !texture.opaque || quad.opacity != 255, nearest, false, {}, {}};
        const Corners corners = quad.texture.empty()
                                    ? Corners{{0, 1, 0, 1}, {0, 0, 0, 0}}
                                    : textureCorners(quad.textureRect, quad.rotated);
        const float su = quad.texture.empty() ? 1.0f : 1.0f / static_cast<float>(texture.width);
        const float sv = quad.texture.empty() ? 1.0f : 1.0f / static_cast<float>(texture.height);
        const Vec2 points[4] = {{0, 0},
                                {quad.size.width, 0},
                                {0, quad.size.height},
                                {quad.size.width, quad.size.height}};
        const std::uint8_t a = quad.opacity;
        for (int k = 0; k < 4; ++k) {
            const Vec2 at = quad.transform.apply(points[k]);
            p.corners[k] = {at.x,
                            at.y,
                            corners.u[k] * su,
                            corners.v[k] * sv,
                            scaled(quad.color.r, a),
                            scaled(quad.color.g, a),
                            scaled(quad.color.b, a),
                            a};
            p.box.add(at);
        }
        p.ownRun = nearest && (p.box.right - p.box.left) * pixelsPerPoint.x *
                                      (p.box.top - p.box.bottom) * pixelsPerPoint.y >=
                                  kPixelsWorthARun;

        // Join the latest run on the same texture unless something drawn after that run
        // overlaps this quad: quads that do not overlap may swap places without a visible change.
        const auto crosses = [&placed, &p](const Run& run) {
            if (!run.box.overlaps(p.box)) {
                return false;
            }
            if (run.members.size() > kMembersChecked) {
                return true;
            }
            return std::any_of(run.members.begin(), run.members.end(),
                               [&](std::size_t m) { return placed[m].box.overlaps(p.box); });
        };
        Run* target = nullptr;
        for (std::size_t back = 0; back < runs.size() && back < kRunsLookedBack; ++back) {
            Run& run = runs[runs.size() - 1 - back];
            if (run.texture == p.texture && run.blend == p.blend && run.exactOnly == p.ownRun) {
                target = &run;
                break;
            }
            if (crosses(run)) {
                break;
            }
        }
        if (target == nullptr) {
            runs.push_back({p.texture, p.blend, p.nearest, p.ownRun, {}, {}});
            target = &runs.back();
        }
        target->nearest = target->nearest && p.nearest;
        target->box.add(p.box);
        target->members.push_back(placed.size());
        placed.push_back(p);
    }

    std::vector<Batch> batches;
    batches.reserve(runs.size());
    for (const Run& run : runs) {
        batches.push_back(
            {run.texture, vertices.size() / 4, run.members.size(), run.blend, run.nearest});
        for (const std::size_t m : run.members) {
            vertices.insert(vertices.end(), std::begin(placed[m].corners),
                            std::end(placed[m].corners));
        }
    }
    return batches;
}

bool coversArea(const DrawQuad& quad, const TextureInfo& texture, Size designArea) {
    const AffineTransform& t = quad.transform;
    if (quad.opacity != 255 || texture.handle == 0 || !texture.opaque || texture.width <= 0 ||
        texture.height <= 0 || t.b != 0.0f || t.c != 0.0f) {
        return false;
    }
    const Vec2 a = t.apply({0, 0});
    const Vec2 b = t.apply({quad.size.width, quad.size.height});
    return std::min(a.x, b.x) <= 0.0f && std::min(a.y, b.y) <= 0.0f &&
           std::max(a.x, b.x) >= designArea.width && std::max(a.y, b.y) >= designArea.height;
}

bool isTexelExact(const DrawQuad& quad, Vec2 pixelsPerPoint) {
    const AffineTransform& t = quad.transform;
    if (quad.rotated || t.b != 0.0f || t.c != 0.0f) {
        return false;
    }
    const auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
    const auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    // The quad's extent in pixels against its picture's in texels, and its corner.
    return same(quad.size.width * t.a * pixelsPerPoint.x, quad.textureRect.size.width) &&
           same(quad.size.height * t.d * pixelsPerPoint.y, quad.textureRect.size.height) &&
           whole(t.tx * pixelsPerPoint.x) && whole(t.ty * pixelsPerPoint.y) &&
           whole(quad.textureRect.origin.x) && whole(quad.textureRect.origin.y);
}

void appendFullScreen(Size designSize, std::uint8_t alpha, std::vector<Vertex>& vertices) {
    const float w = designSize.width;
    const float h = designSize.height;
    vertices.push_back({0, 0, 0, 0, alpha, alpha, alpha, alpha});
    vertices.push_back({w, 0, 1, 0, alpha, alpha, alpha, alpha});
    vertices.push_back({0, h, 0, 1, alpha, alpha, alpha, alpha});
    vertices.push_back({w, h, 1, 1, alpha, alpha, alpha, alpha});
}

} // namespace engine::gles
