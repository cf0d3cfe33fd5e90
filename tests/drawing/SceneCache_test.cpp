// Which pixels of a kept scene are drawn again: the boxes of the quads that changed between two
// frames, and none elsewhere.
#include "engine/drawing/gles/SceneCache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace engine::gles {
namespace {

// The transform only moves the quad, so it covers x to x + side and y to y + side in points, and
// the expected boxes can be worked out by hand.
DrawQuad square(float x, float y, float side = 10) {
    DrawQuad quad;
    quad.texture = TextureHandle::intern("a");
    quad.textureRect = {{0, 0}, {side, side}};
    quad.size = {side, side};
    quad.transform = {1, 0, 0, 1, x, y};
    return quad;
}

// Each box is the changed area in pixels, grown by one on every side and cut to the frame. The
// square at 10 moved to 12 covers 10 to 22 across, so its box starts at 9 and is 14 wide.
TEST(SceneCacheTest, BoxesCoverWhatChangedOneMoreRoundAndNothingElse) {
    const std::vector<DrawQuad> before = {square(0, 0, 100), square(10, 10), square(50, 50),
                                          square(80, 10)};
    const auto with = [&before](std::size_t index, DrawQuad quad) {
        std::vector<DrawQuad> list = before;
        list[index] = quad;
        return list;
    };
    // Taking out or putting in a quad shifts the index of those after it. They must still count as
    // unchanged, or their boxes would turn up too.
    std::vector<DrawQuad> removed = before;
    removed.erase(removed.begin() + 2);
    std::vector<DrawQuad> added = before;
    added.insert(added.begin() + 1, square(30, 70, 5));
    // Only the opacity differs here, so equal corners are not enough to call a quad unchanged.
    DrawQuad faded = before[3];
    faded.opacity = 100;
    DrawQuad broken = before[1];
    // An infinite corner gives no usable box, so the whole frame is expected.
    broken.transform.tx = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<DrawQuad> after;
        Vec2 pixelsPerPoint;
        std::vector<PixelBox> boxes;
    };
    const Case cases[] = {
        {"nothing changed", before, {1, 1}, {}},
        {"moved two points: both places, merged",
         with(1, square(12, 10)),
         {1, 1},
         {{9, 9, 14, 12}}},
        {"faded where it is", with(3, faded), {1, 1}, {{79, 9, 12, 12}}},
        {"taken out: where it was", removed, {1, 1}, {{49, 49, 12, 12}}},
        {"put in: where it is", added, {1, 1}, {{29, 69, 7, 7}}},
        {"moved outside the frame", with(3, square(200, 10)), {1, 1}, {{79, 9, 12, 12}}},
        {"scaled frame", with(1, square(12, 10)), {2, 3}, {{19, 29, 26, 32}}},
        {"corners not finite: the whole frame", with(1, broken), {1, 1}, {{0, 0, 100, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame stays 100 points a side whatever the scale. The extra round is in pixels: at 2
        // by 3, points 10 to 22 become pixels 20 to 44, then 19 to 45, which is 26 wide.
        const int width = static_cast<int>(100 * c.pixelsPerPoint.x);
        const int height = static_cast<int>(100 * c.pixelsPerPoint.y);
        EXPECT_EQ(changedBoxes(before, c.after, c.pixelsPerPoint, width, height), c.boxes);
    }
}

TEST(SceneCacheTest, ManyChangesMergeIntoFewBoxesThatStillCoverEachOne) {
    std::vector<DrawQuad> before;
    std::vector<DrawQuad> after;
    // Nine squares 40 apart each move one point right. Their own boxes would not touch, so staying
    // within four means joining distant ones.
    for (int i = 0; i < 9; ++i) {
        const float x = static_cast<float>(i % 3) * 40;
        const float y = static_cast<float>(i / 3) * 40;
        before.push_back(square(x, y));
        after.push_back(square(x + 1, y));
    }
    const std::vector<PixelBox> boxes = changedBoxes(before, after, {1, 1}, 100, 100);
    EXPECT_LE(boxes.size(), 4u);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const int x = static_cast<int>(before[i].transform.tx);
        const int y = static_cast<int>(before[i].transform.ty);
        const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const PixelBox& b) {
            // Old and new place together span x to x + 11, hence x - 1 to x + 12 with the extra
            // round; the near edges stop at 0.
            return b.x <= std::max(x - 1, 0) && b.y <= std::max(y - 1, 0) &&
                   b.x + b.width >= x + 12 && b.y + b.height >= y + 11;
        });
        EXPECT_TRUE(inside) << "quad " << i;
    }
}

// A cache knows no frame until told one, and none of another size.
TEST(SceneCacheTest, AnUnknownFrameOrSizeIsRedrawnWhole) {
    SceneCache cache;
    const std::vector<DrawQuad> quads = {square(10, 10)};
    const std::vector<PixelBox> whole = {{0, 0, 100, 100}};
    // Asking does not record the frame; only the remember call below makes the same question come
    // back empty.
    EXPECT_EQ(cache.changes(quads, {100, 100}, 100, 100), whole);
    cache.remember(quads, {100, 100}, 100, 100);
    EXPECT_TRUE(cache.changes(quads, {100, 100}, 100, 100).empty());
    EXPECT_EQ(cache.changes(quads, {100, 100}, 200, 100),
              (std::vector<PixelBox>{{0, 0, 200, 100}}));
    // The pixel size matches again, but the other size differs, and that alone makes the kept
    // frame unusable.
    EXPECT_EQ(cache.changes(quads, {50, 100}, 100, 100), whole);
    cache.forget();
    EXPECT_EQ(cache.changes(quads, {100, 100}, 100, 100), whole);
}

} // namespace
} // namespace engine::gles
