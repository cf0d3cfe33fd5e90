// Sprites: pictures found through the resolution folders, frames from a loaded sheet, where the
// picture sits in the sprite, and sprites whose picture is missing.
#include "engine/nodes/Sprite.hpp"

#include <gtest/gtest.h>

#include "engine/drawing/DrawList.hpp"
#include "engine/nodes/Layer.hpp"
#include "tests/engine/TestApp.hpp"

namespace engine {
namespace {

// One frame at (2,3) of 10 x 20 in a 64 x 64 texture, trimmed from 14 x 24, offset (1,-2).
constexpr const char* kSheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>frames</key><dict><key>trimmed.png</key><dict>"
    "<key>frame</key><string>{{2,3},{10,20}}</string><key>offset</key><string>{1,-2}</string>"
    "<key>rotated</key><false/><key>sourceSize</key><string>{14,24}</string></dict>"
    "<key>button.png</key><dict><key>frame</key><string>{{20,0},{40,20}}</string>"
    "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
    "<key>sourceSize</key><string>{40,20}</string></dict></dict>"
    "<key>metadata</key><dict><key>format</key><integer>2</integer>"
    "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The picture must exist before the sheet is added, because addSheet looks for the texture
        // and checks the frames against its size.
        app.folder.write("sheet.png", testing::pngHeader(64, 64));
        app.folder.write("sheet.plist", kSheet);
        // A fatal failure here makes the test body be skipped, so no test runs without its frames.
        ASSERT_TRUE(app.spriteFrameCache().addSheet("sheet.plist", "", app.fileLookup()));
        scene = app.runScene();
    }
    std::vector<DrawQuad> draw() { return app.drawFrame(); }

    testing::TestApp app;
    Scene* scene = nullptr;
};

// The three copies differ in size, so the content size alone already tells which file was picked.
TEST_F(SpriteTest, PictureFileIsLookedUpInTheResolutionFoldersFirst) {
    app.folder.write("bg.png", testing::pngHeader(8, 8));
    app.folder.write("fonts/bg.png", testing::pngHeader(16, 16));
    app.folder.write("hi/bg.png", testing::pngHeader(64, 32));
    struct Case {
        std::vector<std::string> folders;
        Size size;
        std::string file;
    };
    // In the second case there is no "lo" folder, so the search moves on to "fonts". With no
    // folders set, the file in the root is used.
    const Case cases[] = {
        {{"hi", "fonts"}, {64, 32}, "hi/bg.png"},
        {{"lo", "fonts"}, {16, 16}, "fonts/bg.png"},
        {{}, {8, 8}, "bg.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The folders change between sprites of the same name, so each create has to resolve the
        // name afresh.
        app.fileLookup().setResolutionFolders(c.folders);
        Sprite* sprite = Sprite::create("bg.png");
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->contentSize(), c.size);
        EXPECT_EQ(sprite->spriteFrame()->texture, app.folder.path() / c.file);
    }
}

TEST_F(SpriteTest, MissingPictureOrFrameGivesAnEmptySpriteThatDrawsNothing) {
    // Three ways to have no picture: a missing file, an unknown frame name, and a file that exists
    // but is not a PNG. Each gives a usable sprite and not a null pointer, so callers can add it
    // to a scene as usual.
    for (Sprite* sprite :
         {Sprite::create("nowhere.png"), Sprite::createWithSpriteFrameName("nowhere.png"),
          Sprite::create("sheet.plist")}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->spriteFrame(), nullptr);
        EXPECT_EQ(sprite->contentSize(), (Size{0, 0}));
        scene->addChild(sprite);
    }
    EXPECT_TRUE(draw().empty());
}

TEST_F(SpriteTest, TrimmedFrameSitsWhereItsOffsetPutsIt) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(sprite->spriteFrame(), nullptr);
    EXPECT_EQ(sprite->contentSize(), (Size{14, 24}));
    // The trimmed picture is centred in the original size and then moved by its offset: x is (14 -
    // 10) / 2 + 1 = 3 and y is (24 - 20) / 2 - 2 = 0.
    EXPECT_EQ(sprite->pictureRect(), (Rect{{3, 0}, {10, 20}}));
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    const auto quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture.path(), sprite->spriteFrame()->texture.native());
    EXPECT_EQ(quads[0].textureRect, (Rect{{2, 3}, {10, 20}}));
    EXPECT_EQ(quads[0].size, (Size{10, 20}));
    // Centre (7, 12) at the position, so the picture's corner is at (93 + 3, 88 + 0).
    EXPECT_EQ(quads[0].transform.apply({0, 0}), (Vec2{96, 88}));
}

TEST_F(SpriteTest, LargerContentSizeKeepsThePictureCentredInTheButton) {
    // A 100 x 50 button with a 40 x 20 picture, placed as the sprite button places it.
    Layer* button = Layer::create();
    button->setContentSize({100, 50});
    scene->addChild(button);
    Sprite* picture = Sprite::createWithSpriteFrameName("button.png");
    // Half the spare room on each axis, 30 and 15, which puts the sprite at (80, 40).
    const float dx = (100 - 40) * 0.5f;
    const float dy = (50 - 20) * 0.5f;
    picture->setPosition(50 + dx, 25 + dy);
    button->addChild(picture);
    // This enlarges the sprite's box but not its picture. The box is centred on the position, so
    // its corner moves to (80 - 50, 40 - 25) = (30, 15), and the picture is drawn from that
    // corner.
    picture->setContentSize({100, 50});
    const auto quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].transform.apply({0, 0}), (Vec2{30, 15}));
    // The opposite corner is 40 x 20 further on, so the picture was not stretched to 100 x 50. It
    // leaves 30 free on either side and 15 above and below.
    EXPECT_EQ(quads[0].transform.apply({40, 20}), (Vec2{70, 35}));
}

// A sprite class whose own set-up picks its frame, as game classes do.
class ButtonPicture : public Sprite {
public:
    // Looks the frame up by name, so the sheet must be in the cache before the object is created.
    bool init() override { return initWithSpriteFrameName("button.png"); }
};

TEST_F(SpriteTest, SubclassSetUpMayInitialiseFromAFrame) {
    // createObject runs the overridden init, which is how the frame is already set when the
    // pointer comes back.
    ButtonPicture* picture = createObject<ButtonPicture>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->contentSize(), (Size{40, 20}));
}

TEST_F(SpriteTest, UnknownFrameNameKeepsTheCurrentFrame) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("button.png");
    // A failed lookup reports false and changes nothing, so the sprite goes on showing its old
    // picture.
    EXPECT_FALSE(sprite->setSpriteFrame("nowhere.png"));
    EXPECT_EQ(sprite->spriteFrame()->name, "button.png");
    EXPECT_TRUE(sprite->setSpriteFrame("trimmed.png"));
    // A successful change also takes over the new frame's original size, here from 40 x 20 to 14 x
    // 24.
    EXPECT_EQ(sprite->contentSize(), (Size{14, 24}));
}

} // namespace
} // namespace engine
