// Vertices and batches made on the CPU: corners through the transform, texture corners of plain
// and turned pictures, premultiplied colours, and batches that keep drawing order.
#include "engine/drawing/gles/QuadBatch.hpp"

#include <gtest/gtest.h>

#include "engine/drawing/gles/Picture.hpp"

namespace engine::gles {
namespace {

DrawQuad quadOn(std::string texture, Size size = {10, 20}) {
    DrawQuad quad;
    quad.texture = TextureHandle::intern(texture);
    quad.textureRect = {{4, 8}, size};
    quad.size = size;
    return quad;
}

TextureInfo lookup(const DrawQuad& quad) {
    const std::string& path = quad.texture.path();
    if (path == "missing") {
        return {};
    }
    // Pictures named "opaque..." have no translucent texel; a flat colour has none either.
    const bool opaque = quad.texture.empty() || path.starts_with("opaque");
    return {quad.texture.empty() ? 99u : static_cast<unsigned>(path.size()), 100, 50, opaque};
}

TEST(QuadBatchTest, CornersGoThroughTheTransform) {
    DrawQuad quad = quadOn("a");
    quad.transform = {0, -1, 1, 0, 30, 40}; // a quarter turn clockwise, then moved
    std::vector<Vertex> vertices;
    (void)appendQuads({quad}, 0, 1, lookup, vertices);
    ASSERT_EQ(vertices.size(), 4u);
    const float expected[4][2] = {{30, 40}, {30, 30}, {50, 40}, {50, 30}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(vertices[static_cast<std::size_t>(k)].x, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(vertices[static_cast<std::size_t>(k)].y, expected[k][1]) << k;
    }
}

TEST(QuadBatchTest, TextureCornersOfPlainAndTurnedPictures) {
    const Rect rect{{4, 8}, {10, 20}};
    const Corners plain = textureCorners(rect, false);
    // Bottom left, bottom right, top left, top right; texture rows run downwards.
    const float plainU[4] = {4, 14, 4, 14};
    const float plainV[4] = {28, 28, 8, 8};
    // Turned: the region is 20 wide and 10 tall; the picture's left edge is its top row.
    const Corners turned = textureCorners(rect, true);
    const float turnedU[4] = {4, 4, 24, 24};
    const float turnedV[4] = {8, 18, 8, 18};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(plain.u[k], plainU[k]) << k;
        EXPECT_EQ(plain.v[k], plainV[k]) << k;
        EXPECT_EQ(turned.u[k], turnedU[k]) << k;
        EXPECT_EQ(turned.v[k], turnedV[k]) << k;
    }
}

TEST(QuadBatchTest, ColourIsTintTimesOpacityPremultiplied) {
    DrawQuad quad = quadOn("a");
    quad.color = {255, 128, 0};
    quad.opacity = 128;
    std::vector<Vertex> vertices;
    (void)appendQuads({quad}, 0, 1, lookup, vertices);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[0].r, 128);
    EXPECT_EQ(vertices[0].g, 64);
    EXPECT_EQ(vertices[0].b, 0);
    EXPECT_EQ(vertices[0].a, 128);
}

TEST(QuadBatchTest, BatchesFollowDrawingOrderAndSkipWhatShowsNothing) {
    std::vector<DrawQuad> quads = {quadOn("a"),         quadOn("a"),  quadOn("bb"),
                                   quadOn("missing"),   quadOn("bb"), quadOn("a"),
                                   quadOn("a", {0, 5}), quadOn("")};
    quads[4].opacity = 0; // invisible: no vertices, and it does not split the batch
    std::vector<Vertex> vertices;
    const std::vector<Batch> batches = appendQuads(quads, 0, quads.size(), lookup, vertices);
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(vertices.size(), 5u * 4u);
    const std::size_t expected[4][3] = {{1, 0, 2}, {2, 2, 1}, {1, 3, 1}, {99, 4, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(batches[i].texture, expected[i][0]) << i;
        EXPECT_EQ(batches[i].firstQuad, expected[i][1]) << i;
        EXPECT_EQ(batches[i].quadCount, expected[i][2]) << i;
    }
    // A range past the end is cut to the list.
    vertices.clear();
    EXPECT_EQ(appendQuads(quads, 5, 100, lookup, vertices).size(), 2u);
}

DrawQuad quadAt(std::string texture, float x, float y, float side = 10) {
    DrawQuad quad = quadOn(std::move(texture), {side, side});
    quad.transform = {1, 0, 0, 1, x, y};
    return quad;
}

TEST(QuadBatchTest, QuadsJoinAnEarlierBatchOnlyPastQuadsTheyDoNotOverlap) {
    struct Case {
        const char* name;
        std::vector<DrawQuad> quads;
        std::vector<std::size_t> batchSizes;
    };
    const Case cases[] = {
        // Buttons with a caption each: captions overlap only their own button.
        {"buttons and captions",
         {quadAt("sheet", 0, 0, 20), quadAt("font", 5, 5), quadAt("sheet", 30, 0, 20),
          quadAt("font", 35, 5), quadAt("sheet", 60, 0, 20), quadAt("font", 65, 5)},
         {3, 3}},
        // The second picture lies over the caption: it must stay behind it.
        {"overlap keeps order",
         {quadAt("sheet", 0, 0, 20), quadAt("font", 5, 5), quadAt("sheet", 8, 8, 20)},
         {1, 1, 1}},
        // Touching edges are no overlap.
        {"touching", {quadAt("a", 0, 0), quadAt("bb", 10, 0), quadAt("a", 20, 0)}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vertex> vertices;
        const std::vector<Batch> batches =
            appendQuads(c.quads, 0, c.quads.size(), lookup, vertices);
        std::vector<std::size_t> sizes;
        for (const Batch& batch : batches) {
            sizes.push_back(batch.quadCount);
        }
        EXPECT_EQ(sizes, c.batchSizes);
        EXPECT_EQ(vertices.size(), c.quads.size() * 4);
    }
}

// A large quad drawn texel for pixel keeps to a batch sampled nearest; a small one joins
// whatever batch its texture has, which is then sampled linearly if any quad of it needs that.
TEST(QuadBatchTest, LargeQuadsDrawnTexelForPixelBatchApartToBeSampledNearest) {
    const auto at = [](float x, float y, float side) { return quadAt("sheet", x, y, side); };
    struct Case {
        const char* name;
        std::vector<DrawQuad> quads;
        std::vector<std::size_t> batchSizes;
        std::vector<bool> nearest;
    };
    const Case cases[] = {
        {"large exact, then half a pixel off",
         {at(0, 0, 200), at(300.5f, 0, 200)},
         {1, 1},
         {true, false}},
        {"small exact ones join the linear batch", {at(0.5f, 0, 10), at(20, 0, 10)}, {2}, {false}},
        {"small exact ones alone stay nearest", {at(0, 0, 10), at(20, 0, 10)}, {2}, {true}},
        {"two large exact ones share a batch",
         {at(0, 0, 200), at(0.5f, 300, 10), at(300, 0, 200)},
         {2, 1},
         {true, false}},
        // The linear one lies across both large ones: the second cannot move before it.
        {"overlap keeps order",
         {at(0, 0, 200), at(150.5f, 150, 10), at(100, 100, 200)},
         {1, 1, 1},
         {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vertex> vertices;
        const std::vector<Batch> batches =
            appendQuads(c.quads, 0, c.quads.size(), lookup, vertices);
        std::vector<std::size_t> sizes;
        std::vector<bool> nearest;
        for (const Batch& batch : batches) {
            sizes.push_back(batch.quadCount);
            nearest.push_back(batch.nearest);
        }
        EXPECT_EQ(sizes, c.batchSizes);
        EXPECT_EQ(nearest, c.nearest);
    }
}

// What lies under an opaque quad over the whole design area (100 x 50 here) is never filled;
// anything short of that keeps every quad.
TEST(QuadBatchTest, QuadsUnderAnOpaqueQuadOverTheWholeAreaAreLeftOut) {
    const Size area{100, 50};
    const auto cover = [](std::string texture, float x = 0, float y = 0, Size size = {100, 50}) {
        DrawQuad quad = quadOn(std::move(texture), size);
        quad.transform = {1, 0, 0, 1, x, y};
        return quad;
    };
    DrawQuad translucent = cover("opaque");
    translucent.opacity = 254;
    DrawQuad turned = cover("opaque");
    turned.transform = {0, -0.5f, 2, 0, 0, 50}; // a quarter turn stretched over the same area
    DrawQuad scaled = quadOn("opaque", {10, 10});
    scaled.transform = {10, 0, 0, 5, 0, 0}; // scaled up to the area: it covers
    DrawQuad flipped = cover("opaque");
    flipped.transform = {-1, 0, 0, 1, 100, 0}; // mirrored, still over the whole area
    struct Case {
        const char* name;
        DrawQuad top;     // drawn after quads 0 and 1, before quad 3
        std::size_t kept; // quads that take vertices
        bool keptFirst;   // whether the two quads under it were kept
    };
    const Case cases[] = {
        {"opaque over the area", cover("opaque"), 2, false},
        {"a flat colour over the area", cover(""), 2, false},
        {"larger than the area", cover("opaque", -5, -5, {120, 70}), 2, false},
        {"scaled to the area", scaled, 2, false},
        {"mirrored over the area", flipped, 2, false},
        {"a picture with translucent texels", cover("a"), 4, true},
        {"not quite opaque", translucent, 4, true},
        {"turned", turned, 4, true},
        {"half a point short", cover("opaque", 0.5f), 4, true},
        {"a point too low", cover("opaque", 0, 0, {100, 49}), 4, true},
        {"a picture that is missing", cover("missing"), 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DrawQuad> quads = {quadAt("bb", 0, 0), quadAt("ccc", 50, 20), c.top,
                                             quadAt("dddd", 10, 10)};
        std::vector<Vertex> vertices;
        const std::vector<Batch> batches =
            appendQuads(quads, 0, quads.size(), lookup, vertices, {1, 1}, area);
        EXPECT_EQ(vertices.size(), c.kept * 4);
        ASSERT_FALSE(batches.empty());
        EXPECT_EQ(batches.front().texture == 2u, c.keptFirst);
        EXPECT_EQ(batches.back().texture, 4u) << "what comes after the cover stays";
        // Without an area nothing is left out.
        vertices.clear();
        (void)appendQuads(quads, 0, quads.size(), lookup, vertices);
        EXPECT_EQ(vertices.size(),
                  (c.name == std::string("a picture that is missing") ? 3u : 4u) * 4);
    }
    // Only within the range asked for: a cover after it hides nothing.
    const std::vector<DrawQuad> quads = {quadAt("bb", 0, 0), cover("opaque")};
    std::vector<Vertex> vertices;
    (void)appendQuads(quads, 0, 1, lookup, vertices, {1, 1}, area);
    EXPECT_EQ(vertices.size(), 4u);
}

TEST(QuadBatchTest, PremultiplyRounds) {
    std::vector<std::uint8_t> rgba = {255, 128, 10, 128, 200, 100, 0, 255, 90, 90, 90, 0};
    premultiply(rgba);
    const std::vector<std::uint8_t> expected = {128, 64, 5, 128, 200, 100, 0, 255, 0, 0, 0, 0};
    EXPECT_EQ(rgba, expected);
}

TEST(QuadBatchTest, MissingOrDamagedPictureIsAClearError) {
    const Result<Picture> missing = decodePicture("/nonexistent/krodwell/picture.png");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("/nonexistent/krodwell/picture.png"), std::string::npos);
}

} // namespace
} // namespace engine::gles
