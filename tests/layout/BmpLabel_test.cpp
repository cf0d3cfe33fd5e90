// Labels made from layout records: the factory arguments, the fields applied after it, the line
// width taken from the record's width, and a font that cannot be read.
#include "layout/BmpLabel.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "tests/engine/TestApp.hpp"

namespace layout {
namespace {

using engine::Size;
using engine::Vec2;

// Builds labels from layout records and checks what ends up on the engine label. A small letter
// font and its picture are written into the app's folder before each test, and one sample record
// names that font. The tests compare the full factory with the one that takes only the factory
// arguments, then check the conversions of alignment and width by themselves.
class BmpLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.folder.write("fonts/t.fnt", engine::testing::kLetterFont);
        app.folder.write("fonts/t.png", engine::testing::pngHeader(64, 64));
    }

    // Each field differs from what a fresh label has, so a field that was not applied shows up.
    // The width has a fraction to make its truncation visible.
    static DEF_BMP_LABEL record() {
        DEF_BMP_LABEL d;
        d.scale = 0.85f;
        d.position = {128, 33};
        d.alignment = 2;
        d.size = {30.9f, 66};
        d.anchor = {0.25f, 0.75f};
        d.fontFile = "fonts/t.fnt";
        return d;
    }

    engine::testing::TestApp app;
};

TEST_F(BmpLabelTest, AppliesEveryFieldOfTheRecord) {
    engine::Label* label = createLabel(record(), "AB AB");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->hasFont());
    EXPECT_EQ(label->string(), "AB AB");
    EXPECT_EQ(label->alignment(), engine::TextAlignment::Right);
    EXPECT_EQ(label->maxLineWidth(), 30.0f);
    // "AB" alone is 22 wide in this font, so a second "AB" cannot fit within 30.
    EXPECT_EQ(label->layout().lineCount, 2); // wrapped at the truncated width
    EXPECT_EQ(label->contentSize(), (Size{30.9f, 66}));
    EXPECT_EQ(label->anchorPoint(), (Vec2{0.25f, 0.75f}));
    EXPECT_EQ(label->scale(), 0.85f);
    EXPECT_EQ(label->position(), (Vec2{128, 33}));
}

TEST_F(BmpLabelTest, FromFontAppliesOnlyTheFactoryArguments) {
    engine::Label* label = createLabelFromFont(record(), "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->alignment(), engine::TextAlignment::Right);
    EXPECT_EQ(label->maxLineWidth(), 30.0f);
    EXPECT_EQ(label->contentSize(), (Size{22, 20})); // the text's own size
    EXPECT_EQ(label->anchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(label->scale(), 1.0f);
    EXPECT_EQ(label->position(), (Vec2{0, 0}));
}

TEST_F(BmpLabelTest, AlignmentAndLineWidthFromTheRecord) {
    EXPECT_EQ(textAlignment(0), engine::TextAlignment::Left);
    EXPECT_EQ(textAlignment(1), engine::TextAlignment::Center);
    EXPECT_EQ(textAlignment(2), engine::TextAlignment::Right);
    // A number outside 0 to 2 falls back to left.
    EXPECT_EQ(textAlignment(7), engine::TextAlignment::Left);

    struct Case {
        float width;
        int expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Fractions are cut off, and what cannot be a width becomes 0. 2147483520 is the largest float
    // below 2^31; the next one, 2147483648, no longer fits an int.
    const Case cases[] = {
        {511, 511},
        {159.99f, 159},
        {0.5f, 0},
        {0, 0},
        {-3.5f, 0},
        {2147483520.0f, 2147483520},
        {2147483648.0f, 0},
        {inf, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        DEF_BMP_LABEL d;
        d.size.width = c.width;
        EXPECT_EQ(maxLineWidth(d), c.expected);
    }
}

TEST_F(BmpLabelTest, UnreadableFontGivesALabelThatShowsNothingButIsPlaced) {
    DEF_BMP_LABEL d = record();
    d.fontFile = "fonts/missing.fnt";
    // The missing font does not make the factory fail: the caller still gets a label, with its
    // position applied.
    engine::Label* label = createLabel(d, "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->hasFont());
    EXPECT_EQ(label->position(), (Vec2{128, 33}));
    // A default record names no font at all.
    EXPECT_NE(createLabel(DEF_BMP_LABEL{}, ""), nullptr);
}

} // namespace
} // namespace layout
