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
    return {quad.texture.empty() ? 99u : static_cast<unsigned>(path.size()), 100, 50};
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
