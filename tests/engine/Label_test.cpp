// Bitmap-font labels: content size from the glyph metrics, wrapping, a set content size kept as
// a box across text changes, the drawn glyphs, and a font that cannot be read.
#include "engine/nodes/Label.hpp"

#include <gtest/gtest.h>

#include "engine/drawing/DrawList.hpp"
#include "tests/engine/TestApp.hpp"

namespace engine {
namespace {

// Writes a small bitmap font to a temporary folder, makes labels with it and checks their content
// size and the quads they draw. The expected sizes imply the metrics: A advances 10, B 12, a space
// 5, and a line is 20 high. The font files and the resolution folders must be in place before a
// label is created, and a label has to be added to the scene before draw can show its glyphs.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.folder.write("fonts/t.fnt", testing::kLetterFont);
        app.folder.write("fonts/t.png", testing::pngHeader(64, 64));
        app.fileLookup().setResolutionFolders({"hi", "fonts"});
        scene = app.runScene();
    }
    std::vector<DrawQuad> draw() { return app.drawFrame(); }

    testing::TestApp app;
    Scene* scene = nullptr;
};

// Widths are sums of advances: "AB AB" is 22 + 5 + 22 = 49. Limited to 30 it breaks at the space,
// which then adds nothing, giving 22 by two lines of 20. For "A\nBB" the wider line counts, 12 +
// 12 = 24.
TEST_F(LabelTest, ContentSizeComesFromTheGlyphMetrics) {
    struct Case {
        const char* text;
        int maxLineWidth;
        Size size;
    };
    const Case cases[] = {
        {"AB", 0, {22, 20}},    {"AB AB", 0, {49, 20}}, {"AB AB", 30, {22, 40}},
        {"A\nBB", 0, {24, 40}}, {"", 0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label =
            Label::createWithBMFont("t.fnt", c.text, TextAlignment::Center, c.maxLineWidth);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->hasFont());
        EXPECT_EQ(label->contentSize(), c.size);
    }
}

TEST_F(LabelTest, TextChangeLaysOutAgain) {
    Label* label = Label::createWithBMFont("t.fnt", "A");
    EXPECT_EQ(label->contentSize(), (Size{10, 20}));
    label->setString("ABBA");
    EXPECT_EQ(label->contentSize(), (Size{44, 20}));
    label->setString("AB BA");
    label->setMaxLineWidth(25);
    // At 49 the text is too wide for 25, but each word of 22 fits, so there are two lines.
    EXPECT_EQ(label->contentSize().height, 40);
}

TEST_F(LabelTest, GlyphsAreDrawnAroundTheAnchor) {
    Label* label = Label::createWithBMFont("t.fnt", "AB");
    label->setPosition(100, 100); // anchored at its centre (11, 10)
    scene->addChild(label);
    const auto quads = draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture.path(), (app.folder.path() / "fonts/t.png").string());
    EXPECT_EQ(quads[0].textureRect, (Rect{{0, 0}, {8, 10}}));
    // The 22 by 20 box starts at (89, 90). The glyph is inset by 1 from the left and by 2 from the
    // top at 110; being 10 high, it has its lower edge at 98. B follows one advance of 10 later,
    // at 100.
    EXPECT_EQ(quads[0].transform.apply({0, 0}), (Vec2{90, 98}));
    EXPECT_EQ(quads[1].transform.apply({0, 0}), (Vec2{100, 98}));
}

TEST_F(LabelTest, SetContentSizeIsABoxThatOutlivesTextChanges) {
    struct Case {
        TextAlignment alignment;
        // The free width is 100 - 22 = 78. The text starts at 0, 39 or 78, and the glyph's inset
        // of 1 gives 1, 40 and 79.
        float firstGlyphX;
    };
    const Case cases[] = {
        {TextAlignment::Left, 1}, {TextAlignment::Center, 40}, {TextAlignment::Right, 79}};
    for (const auto& c : cases) {
        Label* label = Label::createWithBMFont("t.fnt", "A", c.alignment, 100);
        label->setContentSize({100, 40});
        label->setAnchorPoint({0, 0});
        // The text changes after the box was set, so a label that sized itself to its text again
        // would report 22 by 20 here.
        label->setString("AB");
        EXPECT_EQ(label->contentSize(), (Size{100, 40}));
        // Takes out the label of the case before, so that the two quads counted below belong to
        // this one.
        scene->removeAllChildren();
        scene->addChild(label);
        const auto quads = draw();
        ASSERT_EQ(quads.size(), 2u);
        // The 22-point text aligned in 100 points, centred in 40 (so its glyphs' tops are 2 + 10).
        EXPECT_EQ(quads[0].transform.apply({0, 0}), (Vec2{c.firstGlyphX, 18}));
    }
}

TEST_F(LabelTest, UnreadableFontGivesAnEmptyLabel) {
    // This file exists and is found, but a line height of zero makes it as unusable as a missing
    // one.
    app.folder.write("fonts/broken.fnt", "common lineHeight=0\n");
    for (const char* font : {"missing.fnt", "broken.fnt"}) {
        SCOPED_TRACE(font);
        Label* label = Label::createWithBMFont(font, "AB", TextAlignment::Center, 100);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->hasFont());
        EXPECT_EQ(label->contentSize(), (Size{0, 0}));
        label->setString("BA");
        // The text is kept even though there is no font to lay it out with.
        EXPECT_EQ(label->string(), "BA");
        scene->addChild(label);
    }
    EXPECT_TRUE(draw().empty());
}

} // namespace
} // namespace engine
