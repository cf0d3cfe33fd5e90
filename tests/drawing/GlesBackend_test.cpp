// The GLES backend drawn offscreen on small scenes: placement, turns and scales, sheet frames
// stored turned, blending, labels, the exact fit, cross-fades and a lost context.
#include "engine/drawing/gles/GlesBackend.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "engine/actions/TimedActions.hpp"
#include "engine/nodes/Label.hpp"
#include "engine/nodes/Layer.hpp"
#include "engine/nodes/Sprite.hpp"
#include "tests/drawing/Canvas.hpp"

namespace drawing::testing {
namespace {

using engine::Size;
using engine::Vec2;

constexpr Size kSquare{100, 100};

#define EXPECT_PIXEL(image, design, point, colour, tolerance)                                      \
    do {                                                                                           \
        const Rgba seen_ = Canvas::at(image, design, point);                                       \
        EXPECT_TRUE(near(seen_, colour, tolerance))                                                \
            << "at (" << (point).x << "," << (point).y << "): " << show(seen_) << " instead of "   \
            << show(colour);                                                                       \
    } while (0)

class GlesBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.writePicture("quad.png", 20, 20,
                            [](int x, int y) { return quadrant(x, y, 20, 20); });
        scene = canvas.app.runScene();
    }

    Canvas canvas{kSquare, kSquare};
    engine::Scene* scene = nullptr;
};

TEST_F(GlesBackendTest, SpriteSitsWhereItsAnchorAndPositionSay) {
    struct Case {
        Vec2 anchor;
        Vec2 lowerLeft; // where the picture's lower-left corner lands
    };
    const Case cases[] = {{{0.5f, 0.5f}, {20, 30}}, {{0, 0}, {30, 40}}, {{1, 1}, {10, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y);
        scene->removeAllChildren();
        engine::Sprite* sprite = engine::Sprite::create("quad.png");
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(30, 40);
        scene->addChild(sprite);
        const offscreen::Image image = canvas.draw();
        const Vec2 o = c.lowerLeft;
        EXPECT_PIXEL(image, kSquare, o + Vec2(5, 15), kRed, 0);
        EXPECT_PIXEL(image, kSquare, o + Vec2(15, 15), kGreen, 0);
        EXPECT_PIXEL(image, kSquare, o + Vec2(5, 5), kBlue, 0);
        EXPECT_PIXEL(image, kSquare, o + Vec2(15, 5), kWhite, 0);
        // Just outside each edge.
        EXPECT_PIXEL(image, kSquare, o + Vec2(-0.5f, 10), kBlack, 0);
        EXPECT_PIXEL(image, kSquare, o + Vec2(20.5f, 10), kBlack, 0);
        EXPECT_PIXEL(image, kSquare, o + Vec2(10, -0.5f), kBlack, 0);
        EXPECT_PIXEL(image, kSquare, o + Vec2(10, 20.5f), kBlack, 0);
    }
}

TEST_F(GlesBackendTest, RotatedAndScaledSpriteTurnsClockwiseAboutItsAnchor) {
    engine::Sprite* sprite = engine::Sprite::create("quad.png");
    sprite->setPosition(50, 50);
    sprite->setScale(2.0f);
    sprite->setRotation(90.0f);
    scene->addChild(sprite);
    const offscreen::Image image = canvas.draw();
    // 40 x 40 about (50, 50); a quarter turn clockwise moves top left to top right.
    EXPECT_PIXEL(image, kSquare, Vec2(60, 60), kRed, 0);
    EXPECT_PIXEL(image, kSquare, Vec2(60, 40), kGreen, 0);
    EXPECT_PIXEL(image, kSquare, Vec2(40, 60), kBlue, 0);
    EXPECT_PIXEL(image, kSquare, Vec2(40, 40), kWhite, 0);
    EXPECT_PIXEL(image, kSquare, Vec2(50, 71), kBlack, 0);
    EXPECT_PIXEL(image, kSquare, Vec2(29, 50), kBlack, 0);
}

TEST_F(GlesBackendTest, RotatedSheetFrameIsDrawnUpright) {
    // The sheet holds the picture upright at (0, 0) and turned a quarter clockwise at (20, 0).
    canvas.writePicture("sheet.png", 40, 20, [](int x, int y) {
        if (x < 20) {
            return quadrant(x, y, 20, 20);
        }
        // Stored turned clockwise: sheet (x', y') shows the upright pixel (y', 19 - x').
        const int sx = x - 20;
        return quadrant(y, 19 - sx, 20, 20);
    });
    const std::string frame = "<dict><key>offset</key><string>{0,0}</string>"
                              "<key>sourceSize</key><string>{20,20}</string>";
    canvas.app.folder.write(
        "sheet.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>up.png</key>" +
            frame +
            "<key>frame</key><string>{{0,0},{20,20}}</string><key>rotated</key><false/></dict>"
            "<key>turned.png</key>" +
            frame +
            "<key>frame</key><string>{{20,0},{20,20}}</string><key>rotated</key><true/></dict>"
            "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
            "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>");
    const engine::Status added =
        canvas.app.spriteFrameCache().addSheet("sheet.plist", "", canvas.app.fileLookup());
    ASSERT_TRUE(added) << added.error();
    engine::Sprite* up = engine::Sprite::createWithSpriteFrameName("up.png");
    engine::Sprite* turned = engine::Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(turned->spriteFrame(), nullptr);
    ASSERT_TRUE(turned->spriteFrame()->rotated);
    up->setPosition(25, 50);
    turned->setPosition(75, 50);
    scene->addChild(up);
    scene->addChild(turned);
    const offscreen::Image image = canvas.draw();
    for (const float x : {25.0f, 75.0f}) {
        SCOPED_TRACE(x);
        EXPECT_PIXEL(image, kSquare, Vec2(x - 5, 55), kRed, 0);
        EXPECT_PIXEL(image, kSquare, Vec2(x + 5, 55), kGreen, 0);
        EXPECT_PIXEL(image, kSquare, Vec2(x - 5, 45), kBlue, 0);
        EXPECT_PIXEL(image, kSquare, Vec2(x + 5, 45), kWhite, 0);
    }
    // One sheet, one draw call.
    EXPECT_EQ(canvas.backend().lastFrameStats().drawCalls, 1u);
}

TEST_F(GlesBackendTest, HalfOpaqueColourLayerBlendsOverAPicture) {
    canvas.writePicture("flat.png", 10, 10, [](int, int) { return Rgba{200, 100, 0, 255}; });
    engine::Sprite* picture = engine::Sprite::create("flat.png");
    picture->setAnchorPoint({0, 0});
    picture->setScale(10.0f);
    scene->addChild(picture);
    engine::ColorLayer* veil = engine::ColorLayer::create({0, 0, 255, 128});
    scene->addChild(veil);
    const offscreen::Image image = canvas.draw();
    // 128/255 of the layer's blue over 127/255 of the picture.
    const Rgba expected{200 * 127 / 255, 100 * 127 / 255, 128, 255};
    EXPECT_PIXEL(image, kSquare, Vec2(50, 50), expected, 2);
}

TEST_F(GlesBackendTest, TranslucentPictureIsPremultiplied) {
    // Half-transparent green with a fully transparent red border: no red may bleed in.
    canvas.writePicture("glass.png", 10, 10, [](int x, int y) {
        const bool border = x == 0 || y == 0 || x == 9 || y == 9;
        return border ? Rgba{255, 0, 0, 0} : Rgba{0, 255, 0, 128};
    });
    scene->addChild(engine::ColorLayer::create({0, 0, 200, 255}));
    engine::Sprite* glass = engine::Sprite::create("glass.png");
    glass->setPosition(50, 50);
    glass->setScale(8.0f);
    scene->addChild(glass);
    const offscreen::Image image = canvas.draw();
    EXPECT_PIXEL(image, kSquare, Vec2(50, 50), (Rgba{0, 128, 200 * 127 / 255, 255}), 2);
    // The border texels blend with linear filtering but carry no colour of their own.
    for (float x = 10; x < 90; x += 1.0f) {
        const Rgba seen = Canvas::at(image, kSquare, {x, 50});
        EXPECT_LE(seen[0], 1) << "red bleeds in at x = " << x;
    }
}

// 'A' and 'B' fill their 8 x 10 boxes in white; the label sits on a black frame.
constexpr const char* kFont = "info face=\"t\" size=20\n"
                              "common lineHeight=20 base=16 scaleW=32 scaleH=16 pages=1\n"
                              "page id=0 file=\"t.png\"\n"
                              "chars count=2\n"
                              "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 "
                              "xadvance=10 page=0\n"
                              "char id=66 x=10 y=0 width=8 height=10 xoffset=1 yoffset=2 "
                              "xadvance=12 page=0\n";

TEST_F(GlesBackendTest, LabelGlyphsStayInsideItsContentBox) {
    canvas.app.folder.write("t.fnt", kFont);
    canvas.writePicture("t.png", 32, 16, [](int x, int y) {
        const bool glyph = y < 10 && ((x < 8) || (x >= 10 && x < 18));
        return glyph ? kWhite : Rgba{0, 0, 0, 0};
    });
    engine::Label* label = engine::Label::createWithBMFont("t.fnt", "AB");
    ASSERT_TRUE(label->hasFont());
    label->setPosition(50, 50);
    scene->addChild(label);
    const offscreen::Image image = canvas.draw();

    const Size box = label->contentSize(); // 22 x 20, centred on (50, 50)
    const Vec2 lowerLeft{50 - box.width / 2, 50 - box.height / 2};
    int inside = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y)[0] < 128) {
                continue;
            }
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(image.height - y) - 0.5f};
            EXPECT_TRUE((engine::Rect{lowerLeft, box}.contains(p)))
                << "glyph pixel outside the box at " << p.x << "," << p.y;
            ++inside;
        }
    }
    // Two glyphs of 8 x 10.
    EXPECT_EQ(inside, 160);
    // 'A' starts 1 right of the box and 2 below its top.
    EXPECT_PIXEL(image, kSquare, lowerLeft + Vec2(1.5f, box.height - 2.5f), kWhite, 0);
    EXPECT_PIXEL(image, kSquare, lowerLeft + Vec2(0.5f, box.height - 2.5f), kBlack, 0);
}

TEST(GlesBackendFitTest, ExactFitStretchesTheDesignAreaOverAFrameOfAnotherAspect) {
    const Size design{100, 100};
    Canvas canvas({200, 100}, design);
    canvas.writePicture("quad.png", 20, 20, [](int x, int y) { return quadrant(x, y, 20, 20); });
    engine::Scene* scene = canvas.app.runScene();
    scene->addChild(engine::ColorLayer::create({255, 0, 0, 255}, {50, 100}));
    engine::Sprite* sprite = engine::Sprite::create("quad.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(50, 0);
    scene->addChild(sprite);
    const offscreen::Image image = canvas.draw();
    // The left half of the design is the left 100 pixels of the frame.
    EXPECT_TRUE(near(Canvas::at(image, design, {49.8f, 50}), kRed));
    EXPECT_TRUE(near(Canvas::at(image, design, {50.2f, 50}), kBlack));
    // The 20 x 20 picture covers 40 x 20 pixels from pixel 100.
    const auto pixel = [&image](int x, int yUp) {
        const std::uint8_t* p = image.at(x, image.height - 1 - yUp);
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(pixel(100, 0), kBlue));
    EXPECT_TRUE(near(pixel(139, 0), kWhite));
    EXPECT_TRUE(near(pixel(139, 19), kGreen));
    EXPECT_TRUE(near(pixel(140, 19), kBlack));
    EXPECT_TRUE(near(pixel(100, 20), kBlack));
}

// Two scenes of one flat colour: every frame of the fade shows that colour.
TEST_F(GlesBackendTest, FlatColourStaysConstantThroughACrossFade) {
    const engine::Color4B colour{80, 160, 41, 255};
    scene->addChild(engine::ColorLayer::create(colour));
    (void)canvas.draw();
    engine::Scene* next = engine::Scene::create();
    next->addChild(engine::ColorLayer::create(colour));
    canvas.app.sceneRunner().replaceScene(next, 0.5f);
    int fading = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const offscreen::Image image = canvas.draw();
        fading += canvas.app.sceneRunner().isInTransition() ? 1 : 0;
        EXPECT_PIXEL(image, kSquare, Vec2(50, 50), (Rgba{80, 160, 41, 255}), 0);
    }
    EXPECT_GT(fading, 20);
}

// A picture over a background in each scene: mid-fade the picture never shows the background.
TEST_F(GlesBackendTest, PictureHidesItsBackgroundThroughoutACrossFade) {
    canvas.writePicture("flat.png", 10, 10, [](int, int) { return Rgba{0, 0, 255, 255}; });
    const auto build = [](engine::Scene* target, engine::Color4B background) {
        target->addChild(engine::ColorLayer::create(background));
        engine::Sprite* picture = engine::Sprite::create("flat.png");
        picture->setPosition(50, 50);
        picture->setScale(4.0f);
        target->addChild(picture);
    };
    build(scene, {255, 0, 0, 255});
    (void)canvas.draw();
    engine::Scene* next = engine::Scene::create();
    build(next, {0, 255, 0, 255});
    canvas.app.sceneRunner().replaceScene(next, 0.5f);
    for (int frame = 0; frame < 40; ++frame) {
        const offscreen::Image image = canvas.draw();
        EXPECT_PIXEL(image, kSquare, Vec2(50, 50), kBlue, 0);
        // The backgrounds themselves mix: red to green, summing to full.
        const Rgba edge = Canvas::at(image, kSquare, {5, 5});
        EXPECT_NEAR(edge[0] + edge[1], 255, 1);
    }
}

// A card of the overlay lies over the scene, alone and through a cross-fade, whole: the
// fade under it never shows through it.
TEST_F(GlesBackendTest, OverlayCardIsDrawnOverTheSceneAndOverACrossFade) {
    scene->addChild(engine::ColorLayer::create({255, 0, 0, 255}));
    engine::ColorLayer* card = engine::ColorLayer::create({0, 0, 255, 255});
    card->setContentSize({40, 40});
    card->setPosition(30, 30);
    canvas.app.sceneRunner().overlay().show(card);
    offscreen::Image image = canvas.draw();
    EXPECT_PIXEL(image, kSquare, Vec2(50, 50), kBlue, 0);
    EXPECT_PIXEL(image, kSquare, Vec2(10, 10), (Rgba{255, 0, 0, 255}), 0);
    engine::Scene* next = engine::Scene::create();
    next->addChild(engine::ColorLayer::create({0, 255, 0, 255}));
    canvas.app.sceneRunner().replaceScene(next, 0.5f);
    for (int frame = 0; frame < 20; ++frame) {
        image = canvas.draw();
        EXPECT_PIXEL(image, kSquare, Vec2(50, 50), kBlue, 0);
        const Rgba edge = Canvas::at(image, kSquare, {10, 10});
        EXPECT_NEAR(edge[0] + edge[1], 255, 1);
    }
    canvas.app.sceneRunner().overlay().hide(card);
    image = canvas.draw();
    EXPECT_NE(Canvas::at(image, kSquare, {50, 50}), kBlue);
}

TEST_F(GlesBackendTest, LostContextGivesTheSamePixels) {
    canvas.app.folder.write("t.fnt", kFont);
    canvas.writePicture("t.png", 32, 16, [](int x, int y) {
        return y < 10 && x < 18 ? kWhite : Rgba{0, 0, 0, 0};
    });
    scene->addChild(engine::ColorLayer::create({30, 60, 90, 255}));
    engine::Sprite* sprite = engine::Sprite::create("quad.png");
    sprite->setPosition(40, 60);
    sprite->setRotation(30.0f);
    sprite->setOpacity(200);
    scene->addChild(sprite);
    engine::Label* label = engine::Label::createWithBMFont("t.fnt", "AB");
    label->setPosition(60, 20);
    scene->addChild(label);
    const offscreen::Image before = canvas.draw(0.0);
    const std::size_t uploads = canvas.backend().textures().uploads();

    const engine::Status remade = canvas.context().recreate();
    ASSERT_TRUE(remade) << remade.error();
    canvas.backend().contextLost();
    const offscreen::Image after = canvas.draw(0.0);
    EXPECT_EQ(before.pixels, after.pixels);
    // Everything came back from the files: the white pixel, the picture and the font page.
    EXPECT_EQ(canvas.backend().textures().uploads(), uploads + 3);

    // Mid-fade the render texture goes with the context too, and comes back.
    engine::Scene* next = engine::Scene::create();
    next->addChild(engine::ColorLayer::create({200, 20, 20, 255}));
    canvas.app.sceneRunner().replaceScene(next, 1.0f);
    (void)canvas.draw(0.5);
    const offscreen::Image fading = canvas.draw(0.0);
    const engine::Status again = canvas.context().recreate();
    ASSERT_TRUE(again) << again.error();
    canvas.backend().contextLost();
    EXPECT_EQ(canvas.draw(0.0).pixels, fading.pixels);
    EXPECT_GT(canvas.backend().lastFrameStats().drawCalls, 3u);
}

TEST_F(GlesBackendTest, AStillFrameIsDrawnOnceWhenUnchangedFramesAreSkipped) {
    engine::Sprite* sprite = engine::Sprite::create("quad.png");
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    engine::gles::GlesBackend& backend = canvas.backend();
    (void)canvas.draw();
    (void)canvas.draw();
    EXPECT_EQ(backend.framesRendered(), 2u) << "off by default: every frame is drawn";

    backend.setSkipUnchanged(true);
    (void)canvas.draw();
    (void)canvas.draw();
    EXPECT_EQ(backend.framesRendered(), 3u);
    EXPECT_FALSE(backend.lastFrameDrawn());

    sprite->setPosition(51, 50); // a change, however small, is drawn
    const offscreen::Image moved = canvas.draw();
    EXPECT_EQ(backend.framesRendered(), 4u);
    EXPECT_TRUE(backend.lastFrameDrawn());
    EXPECT_PIXEL(moved, kSquare, (Vec2{46, 55}), kRed, 0); // its lower left now at (41, 40)

    backend.invalidate();
    (void)canvas.draw();
    EXPECT_EQ(backend.framesRendered(), 5u);
    backend.contextLost();
    (void)canvas.draw();
    EXPECT_EQ(backend.framesRendered(), 6u);
    (void)canvas.draw();
    EXPECT_EQ(backend.framesRendered(), 6u);
}

TEST_F(GlesBackendTest, QuadsAreBatchedByTextureInDrawingOrder) {
    canvas.writePicture("other.png", 4, 4, [](int, int) { return kGreen; });
    const char* order[] = {"quad.png", "quad.png", "other.png", "other.png", "quad.png"};
    for (const char* name : order) {
        scene->addChild(engine::Sprite::create(name));
    }
    (void)canvas.draw();
    EXPECT_EQ(canvas.backend().lastFrameStats().quads, 5u);
    EXPECT_EQ(canvas.backend().lastFrameStats().drawCalls, 3u);
    (void)canvas.draw();
    // Uploaded once, kept.
    EXPECT_EQ(canvas.backend().textures().uploads(), 2u);
}

// Buttons from one sheet with a caption on each from a font page: two draw calls, and each
// caption still shows over its button.
TEST_F(GlesBackendTest, InterleavedButtonsAndCaptionsBatchIntoTwoDrawCalls) {
    canvas.app.folder.write("t.fnt", kFont);
    canvas.writePicture("t.png", 32, 16, [](int x, int y) {
        return y < 10 && x < 18 ? kWhite : Rgba{0, 0, 0, 0};
    });
    for (int i = 0; i < 4; ++i) {
        const float x = 12.0f + 25.0f * static_cast<float>(i);
        engine::Sprite* button = engine::Sprite::create("quad.png");
        button->setPosition(x, 50);
        scene->addChild(button);
        engine::Label* caption = engine::Label::createWithBMFont("t.fnt", "A");
        caption->setPosition(x, 50);
        scene->addChild(caption);
    }
    const offscreen::Image image = canvas.draw();
    EXPECT_EQ(canvas.backend().lastFrameStats().quads, 8u);
    EXPECT_EQ(canvas.backend().lastFrameStats().drawCalls, 2u);
    for (int i = 0; i < 4; ++i) {
        const float x = 12.0f + 25.0f * static_cast<float>(i);
        EXPECT_PIXEL(image, kSquare, Vec2(x, 50), kWhite, 0);
        EXPECT_PIXEL(image, kSquare, Vec2(x - 7, 57), kRed, 0);
    }
}

TEST_F(GlesBackendTest, PictureThatCannotBeDecodedIsSkipped) {
    // A PNG header that Sprite reads a size from, with nothing behind it.
    canvas.app.folder.write("broken.png", engine::testing::pngHeader(10, 10));
    engine::Sprite* broken = engine::Sprite::create("broken.png");
    ASSERT_EQ(broken->contentSize(), (Size{10, 10}));
    broken->setPosition(50, 50);
    broken->setScale(4.0f);
    scene->addChild(broken);
    engine::Sprite* fine = engine::Sprite::create("quad.png");
    fine->setPosition(80, 80);
    scene->addChild(fine);
    for (int frame = 0; frame < 3; ++frame) {
        const offscreen::Image image = canvas.draw();
        EXPECT_PIXEL(image, kSquare, Vec2(50, 50), kBlack, 0);
        EXPECT_PIXEL(image, kSquare, Vec2(75, 85), kRed, 0);
    }
    EXPECT_EQ(canvas.backend().lastFrameStats().quads, 1u);
}

// Lists made by hand may carry groups that do not fit their quads.
TEST_F(GlesBackendTest, GroupsOutsideTheListOrWithoutAnOpacityDrawNothingWrong) {
    engine::DrawList list;
    list.designSize = kSquare;
    list.frameSize = kSquare;
    engine::DrawQuad flat;
    flat.size = {100, 100};
    flat.color = {0, 0, 255};
    list.quads = {flat};
    struct Case {
        const char* name;
        std::vector<engine::DrawGroup> groups;
        Rgba expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto over = engine::GroupBlend::Over;
    const Case cases[] = {
        {"no groups: one opaque scene", {}, kBlue},
        {"past the end", {{5, 3, 1.0f, over}}, kBlack},
        {"count too long", {{0, 99, 1.0f, over}}, kBlue},
        {"opacity not a number", {{0, 1, nan, over}, {0, 1, nan, over}}, kBlack},
        {"opacity above one", {{0, 1, 7.0f, over}}, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.groups = c.groups;
        canvas.backend().render(list);
        EXPECT_PIXEL(canvas.read(), kSquare, Vec2(50, 50), c.expected, 0);
    }
}

TEST_F(GlesBackendTest, AGroupOverAnotherIsLaidOverItUnlessTheyFormACrossFadePair) {
    // Red over the whole frame, then green over its left half, each quad in a group of its own.
    engine::DrawList list;
    list.designSize = kSquare;
    list.frameSize = kSquare;
    engine::DrawQuad red;
    red.size = {100, 100};
    red.color = {255, 0, 0};
    engine::DrawQuad green;
    green.size = {50, 100};
    green.color = {0, 255, 0};
    list.quads = {red, green};
    struct Case {
        const char* name;
        std::vector<engine::DrawGroup> groups;
        Rgba left;
        Rgba right;
    };
    constexpr auto over = engine::GroupBlend::Over;
    constexpr auto from = engine::GroupBlend::CrossFadeFrom;
    constexpr auto to = engine::GroupBlend::CrossFadeTo;
    const Case cases[] = {
        {"half a scene over a whole one",
         {{0, 1, 1.0f, over}, {1, 1, 0.5f, over}},
         {128, 128, 0, 255},
         {255, 0, 0, 255}},
        {"twice half over a whole one",
         {{0, 1, 1.0f, over}, {1, 1, 0.5f, over}, {1, 1, 0.5f, over}},
         {64, 191, 0, 255},
         {255, 0, 0, 255}},
        {"a faint scene alone", {{0, 1, 0.5f, over}}, {128, 0, 0, 255}, {128, 0, 0, 255}},
        {"a cross-fade pair",
         {{0, 1, 0.25f, from}, {1, 1, 0.75f, to}},
         {64, 191, 0, 255},
         {64, 0, 0, 255}},
        // The blend decides, not the opacities: these add up to one and are still laid over.
        {"a quarter, then three quarters over it",
         {{0, 1, 0.25f, over}, {1, 1, 0.75f, over}},
         {16, 191, 0, 255},
         {64, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.groups = c.groups;
        canvas.backend().render(list);
        const offscreen::Image image = canvas.read();
        EXPECT_PIXEL(image, kSquare, Vec2(25, 50), c.left, 2);
        EXPECT_PIXEL(image, kSquare, Vec2(75, 50), c.right, 2);
    }
}

// Draws each frame twice on one context, by a backend that keeps its scenes between frames and
// by one that draws them whole, and compares what each drew.
class TwinBackend final : public engine::RenderBackend {
public:
    explicit TwinBackend(offscreen::OffscreenContext& context) : context_(context) {
        whole_.setKeepScenes(false);
    }
    void setTargetArea(Size surface, engine::Rect area, engine::Color3B bars) {
        kept_.setTargetArea(surface, area, bars);
        whole_.setTargetArea(surface, area, bars);
    }
    void render(const engine::DrawList& frame) override {
        kept_.render(frame);
        const offscreen::Image kept = readBack();
        whole_.render(frame);
        const offscreen::Image whole = readBack();
        if (roundingAllowed == 0) {
            EXPECT_EQ(kept.pixels, whole.pixels) << "frame " << frames;
        } else {
            int differing = 0;
            for (std::size_t i = 0; i < whole.pixels.size(); i += 4) {
                differing += std::equal(whole.pixels.begin() + i, whole.pixels.begin() + i + 4,
                                        kept.pixels.begin() + i)
                                 ? 0
                                 : 1;
            }
            EXPECT_LE(differing, roundingAllowed) << "frame " << frames;
        }
        ++frames;
        keptScenes += kept_.lastFrameStats().keptScenes;
        overStaleCopies += kept_.lastFrameStats().staleBoxes > 0 ? 1 : 0;
    }
    // Pixels a frame may differ in: a picture drawn at the origin and copied into an area
    // elsewhere may round a slanted edge's pixel the other way than a drawing straight there.
    int roundingAllowed = 0;
    int frames = 0;
    std::size_t keptScenes = 0; // drawn from a kept picture, all frames together
    int overStaleCopies = 0;    // frames that drew boxes over an out-of-date picture's copy

private:
    offscreen::Image readBack() const {
        context_.finish();
        return context_.read();
    }
    offscreen::OffscreenContext& context_;
    engine::gles::GlesBackend kept_;
    engine::gles::GlesBackend whole_;
};

// Scenes that move a little every frame, through a cross-fade in which the old one still moves,
// under a card, at a scale of uneven pixels, alone on the frame or letterboxed in a larger one:
// kept or drawn whole, every pixel is the same.
class GlesBackendKeptScenesTest : public ::testing::TestWithParam<bool> {};

TEST_P(GlesBackendKeptScenesTest, KeptScenesShowThePixelsOfScenesDrawnWhole) {
    const bool letterboxed = GetParam();
    const Size frame{120, 200};
    const Size surface = letterboxed ? Size{170, 230} : frame;
    Canvas canvas{surface, kSquare};
    if (letterboxed) {
        ASSERT_TRUE(canvas.app.sceneRunner().glView()->setFrameSize(frame));
    }
    canvas.writePicture("quad.png", 20, 20, [](int x, int y) { return quadrant(x, y, 20, 20); });
    canvas.writePicture("glass.png", 10, 10, [](int x, int y) {
        return Rgba{0, 255, 0, (x + y) % 3 == 0 ? 0 : 140};
    });
    canvas.app.folder.write("t.fnt", kFont);
    canvas.writePicture("t.png", 32, 16, [](int x, int y) {
        return y < 10 && x < 18 ? kWhite : Rgba{0, 0, 0, 0};
    });
    auto owned = std::make_unique<TwinBackend>(canvas.context());
    TwinBackend& twin = *owned;
    if (letterboxed) {
        twin.setTargetArea(surface, {{30, 20}, frame}, {100, 110, 120});
        twin.roundingAllowed = 8;
    }
    engine::SceneRunner& runner = canvas.app.sceneRunner();
    runner.setRenderBackend(std::move(owned));

    // Returns a label that goes away before the end.
    const auto build = [](engine::Scene* target, bool background, float drift) {
        if (background) {
            target->addChild(engine::ColorLayer::create({30, 60, 90, 255}));
        }
        engine::Sprite* mover = engine::Sprite::create("quad.png");
        mover->setPosition(20, 30);
        mover->runAction(engine::MoveTo::create(1.0f, {20 + drift, 90}));
        target->addChild(mover);
        engine::Sprite* turner = engine::Sprite::create("quad.png");
        turner->setPosition(70, 70);
        turner->runAction(engine::RotateTo::create(2.0f, 50.0f));
        target->addChild(turner);
        engine::Sprite* glass = engine::Sprite::create("glass.png");
        glass->setPosition(35, 45);
        glass->setScale(2.0f);
        glass->runAction(engine::FadeTo::create(2.0f, 40));
        target->addChild(glass);
        engine::Label* label = engine::Label::createWithBMFont("t.fnt", "AB");
        label->setPosition(60, 15);
        target->addChild(label);
        return label;
    };
    build(canvas.app.runScene(), true, 30);
    canvas.app.advance(0.5);
    // The new scene has no background of its own: black shows through it.
    engine::Scene* next = engine::Scene::create();
    engine::Label* leaving = build(next, false, -10);
    runner.replaceScene(next, 0.5f);
    canvas.app.advance(0.25);
    engine::ColorLayer* card = engine::ColorLayer::create({200, 200, 0, 255});
    card->setContentSize({30, 20});
    card->setPosition(5, 75);
    runner.overlay().show(card);
    canvas.app.advance(0.5);
    runner.overlay().hide(card);
    canvas.app.advance(0.25);
    leaving->removeFromParent();
    canvas.app.advance(0.25);
    // Everything else at rest, one small sprite creeps: its picture stays out of date a while.
    canvas.app.advance(1.0);
    engine::Sprite* creeper = engine::Sprite::create("glass.png");
    creeper->setPosition(50, 50);
    creeper->runAction(engine::MoveTo::create(0.5f, {58, 53}));
    next->addChild(creeper);
    canvas.app.advance(0.6);
    EXPECT_GT(twin.frames, 100);
    EXPECT_GT(twin.keptScenes, 50u) << "the pictures were hardly ever kept";
    EXPECT_GT(twin.overStaleCopies, 20) << "a picture was hardly ever left out of date";
}

INSTANTIATE_TEST_SUITE_P(AloneOrLetterboxed, GlesBackendKeptScenesTest, ::testing::Bool());

TEST(OffscreenContextTest, SizesItCannotMakeAndEmptyPicturesAreClearErrors) {
    for (const auto& [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{20000, 10}}) {
        const auto made = offscreen::OffscreenContext::create(w, h);
        ASSERT_FALSE(made);
        EXPECT_NE(made.error().find("cannot be made"), std::string::npos) << made.error();
    }
    const engine::Status saved = offscreen::writePng("/tmp/never.png", offscreen::Image{});
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().find("no picture"), std::string::npos);
}

// A letterboxed frame: the same pixels as the frame drawn alone at its size, moved into the area,
// and bars of one colour beside it; the same in the middle of a cross-fade.
TEST(GlesBackendAreaTest, AFrameInAnAreaIsTheFrameAloneWithUniformBarsBeside) {
    const Size surface{320, 180};
    Canvas canvas{surface, kSquare};
    canvas.writePicture("quad.png", 20, 20, [](int x, int y) { return quadrant(x, y, 20, 20); });
    // The largest 9:16 area: 101 x 180 from column 109.
    const engine::Rect area{{109, 0}, {101, 180}};
    ASSERT_TRUE(canvas.app.sceneRunner().glView()->setFrameSize(area.size));
    engine::Scene* scene = canvas.app.runScene();
    const auto build = [](engine::Scene* target, engine::Color4B background) {
        target->addChild(engine::ColorLayer::create(background));
        engine::Sprite* picture = engine::Sprite::create("quad.png");
        picture->setPosition(40, 55);
        picture->setScale(2.5f);
        picture->setRotation(20.0f);
        target->addChild(picture);
    };
    build(scene, {30, 60, 90, 255});
    const engine::Color3B bars{100, 110, 120};
    const auto compare = [&](const char* moment) {
        SCOPED_TRACE(moment);
        canvas.backend().setTargetArea(surface, area, bars);
        const offscreen::Image boxed = canvas.draw(0.0);
        canvas.backend().clearTargetArea();
        const offscreen::Image alone = canvas.draw(0.0); // the frame at the bottom left
        int differing = 0;
        int offBars = 0;
        for (int y = 0; y < 180; ++y) {
            for (int x = 0; x < 320; ++x) {
                const std::uint8_t* p = boxed.at(x, y);
                if (x >= 109 && x < 210) {
                    const std::uint8_t* q = alone.at(x - 109, y);
                    differing += (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ? 1 : 0;
                } else {
                    offBars += (p[0] != 100 || p[1] != 110 || p[2] != 120) ? 1 : 0;
                }
            }
        }
        // The rasteriser may round a slanted edge's pixel the other way at another place on the
        // surface; a stretched or shifted frame would differ in thousands.
        EXPECT_LE(differing, 8);
        EXPECT_EQ(offBars, 0);
    };
    compare("still");
    engine::Scene* next = engine::Scene::create();
    build(next, {200, 40, 40, 255});
    canvas.app.sceneRunner().replaceScene(next, 0.5f);
    (void)canvas.draw(0.2);
    ASSERT_TRUE(canvas.app.sceneRunner().isInTransition());
    compare("cross-fade");
}

} // namespace
} // namespace drawing::testing
