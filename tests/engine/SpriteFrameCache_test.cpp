// Sprite sheets: the four packer layouts, where the texture comes from, and damaged sheets that
// must leave the cache untouched.
#include "engine/resources/SpriteFrameCache.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/resources/SpriteSheet.hpp"
#include "tests/engine/ResourceFixtures.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Wraps the two fragments in one property list. The frames land inside the "frames" dictionary,
// while the metadata goes in after it as a sibling, so it must be a whole key and dictionary, or
// empty for a sheet without metadata. Nothing is escaped, so callers pass valid XML.
std::string sheetXml(std::string_view frames, std::string_view metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           std::string(frames) + "</dict>" + std::string(metadata) + "</dict></plist>";
}

std::string metadata(int format, std::string_view texture = "") {
    std::string m = "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
                    "</integer>";
    // With no texture given, the key is left out altogether instead of holding an empty string, so
    // the sheet names no texture and the cache has to fall back on the sheet's own name.
    if (!texture.empty()) {
        m += "<key>textureFileName</key><string>" + std::string(texture) + "</string>";
    }
    return m + "</dict>";
}

// A frame at (2,3) of 10 x 20, offset (1,-2), original 14 x 24, in each layout.
std::string frameIn(int format, std::string_view name = "a.png") {
    const std::string key = "<key>" + std::string(name) + "</key>";
    switch (format) {
    // Plain numbers, with integer and real mixed on purpose. The width of the original is written
    // as -14 while the tests expect 14, so the sign must be dropped there. There is no rotated
    // key, so the frame must read as unrotated.
    case 0:
        return key + "<dict><key>x</key><integer>2</integer><key>y</key><real>3</real>"
                     "<key>width</key><integer>10</integer><key>height</key><integer>20</integer>"
                     "<key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
                     "<key>originalWidth</key><integer>-14</integer>"
                     "<key>originalHeight</key><integer>24</integer></dict>";
    // Formats 1 and 2 share this text, and it says rotated. Only format 2 is expected to honour
    // that; in format 1 the frame must still come out unrotated.
    case 1:
    case 2:
        return key + "<dict><key>frame</key><string>{{2,3},{10,20}}</string>"
                     "<key>offset</key><string>{1,-2}</string>"
                     "<key>rotated</key><true/>"
                     "<key>sourceColorRect</key><string>{{0,0},{10,20}}</string>"
                     "<key>sourceSize</key><string>{14,24}</string></dict>";
    // Format 3 has its own key names and adds an alias, a second name under which the same frame
    // must be found.
    default:
        return key + "<dict><key>aliases</key><array><string>alias.png</string></array>"
                     "<key>spriteOffset</key><string>{1,-2}</string>"
                     "<key>spriteSize</key><string>{10,20}</string>"
                     "<key>spriteSourceSize</key><string>{14,24}</string>"
                     "<key>textureRect</key><string>{{2,3},{10,20}}</string>"
                     "<key>textureRotated</key><true/></dict>";
    }
}

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names are looked up under "hi" in the temporary root, so "sheet.plist" reaches
        // hi/sheet.plist. The picture beside it shares its base name, which the tests that name no
        // texture depend on.
        lookup.setResourceRoot(folder.path());
        lookup.setResolutionFolders({"hi"});
        folder.write("hi/sheet.png", testing::pngHeader(64, 64));
    }

    // Declared first and so destroyed last, after the lookup and the cache that work with paths
    // inside it.
    testing::TempFolder folder;
    FileLookup lookup;
    SpriteFrameCache cache;
};

TEST_F(SpriteFrameCacheTest, ReadsEachPackerLayout) {
    for (int format = 0; format <= 3; ++format) {
        SCOPED_TRACE(format);
        // Without this, a frame left by the previous format could satisfy the checks below.
        cache.clear();
        folder.write("hi/sheet.plist", sheetXml(frameIn(format), metadata(format, "sheet.png")));
        const Status added = cache.addSheet("sheet.plist", "", lookup);
        ASSERT_TRUE(added) << added.error();
        const SpriteFrame* frame = cache.find("a.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->name, "a.png");
        EXPECT_EQ(frame->rect, (Rect{{2, 3}, {10, 20}}));
        EXPECT_EQ(frame->offset, (Vec2{1, -2}));
        EXPECT_EQ(frame->originalSize, (Size{14, 24}));
        // False for format 0, which has no such key, and for format 1, where the key is present
        // but ignored.
        EXPECT_EQ(frame->rotated, format >= 2);
        EXPECT_EQ(frame->texture, folder.path() / "hi" / "sheet.png");
        EXPECT_EQ(frame->textureSize, (Size{64, 64}));
        // The alias in format 3 counts as an entry of its own, hence two.
        EXPECT_EQ(cache.size(), format == 3 ? 2u : 1u);
    }
    // The cache is cleared only at the start of a pass, so the frames of format 3 are still here.
    ASSERT_NE(cache.find("alias.png"), nullptr);
    EXPECT_EQ(cache.find("alias.png")->rect, cache.find("a.png")->rect);
}

TEST_F(SpriteFrameCacheTest, FindsTheTextureByArgumentThenSheetThenSheetName) {
    folder.write("hi/given.png", testing::pngHeader(128, 32));
    folder.write("hi/named.png", testing::pngHeader(32, 128));
    struct Case {
        const char* texture;
        std::string metadata;
        const char* expected;
    };
    // From the strongest source to the weakest. In the first case the sheet names a file that does
    // not exist, which must not matter because the argument wins. The last two name nothing, so
    // the sheet's own name with .png is used.
    const Case cases[] = {
        {"given.png", metadata(2, "absent.png"), "hi/given.png"},
        {"", metadata(2, "named.png"), "hi/named.png"},
        {"", metadata(2), "hi/sheet.png"},
        {"", "", "hi/sheet.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        cache.clear();
        // A sheet without metadata is read as format 0, so its frame has to be written in that
        // layout. In format 2 the frame is rotated and covers 20 x 10 from (2,3), up to (22,13),
        // which fits each of the three textures.
        folder.write("hi/sheet.plist", sheetXml(frameIn(c.metadata.empty() ? 0 : 2), c.metadata));
        const Status added = cache.addSheet("sheet.plist", c.texture, lookup);
        ASSERT_TRUE(added) << added.error();
        EXPECT_EQ(cache.find("a.png")->texture, folder.path() / c.expected);
    }
}

TEST_F(SpriteFrameCacheTest, ADamagedSheetAddsNothing) {
    // This sheet lies in the root and not in "hi", so its texture name carries the folder. Its
    // single frame is what must survive each failure below.
    folder.write("good.plist", sheetXml(frameIn(2, "kept.png"), metadata(2, "hi/sheet.png")));
    ASSERT_TRUE(cache.addSheet("good.plist", "", lookup));
    // Longer than a PNG header, so it has to be refused for its content and not for being too
    // short.
    folder.write("hi/notpng.png", "GIF89a and more bytes than a PNG header");
    folder.write("sheet.png", testing::pngHeader(64, 64)); // only reachable by climbing out
    // Put ahead of the damaged frame in the cases below, so a reader that stored frames as it went
    // would leave this one behind.
    const std::string good = frameIn(2, "first.png");
    struct Case {
        std::string plist;
        const char* texture;
        const char* error;
    };
    // The texture is 64 x 64. "big" ends at 60 + 10 = 70 across and "turned" at 70 down. "tall"
    // and "wide" would fit unrotated, but a rotated frame swaps its sides: "tall" covers 10 x 20
    // from y 50 and ends at 70, "wide" covers 20 x 10 from x 50 and ends at 70.
    const Case cases[] = {
        {"<plist>", "", "not well-formed XML"},
        {sheetXml(good + "<key>big.png</key><dict><key>frame</key><string>{{60,0},{10,10}}"
                         "</string></dict>",
                  metadata(2)),
         "sheet.png", "\"big.png\" lies outside its texture"},
        {sheetXml(good + "<key>turned.png</key><dict><key>frame</key><string>{{0,0},{10,70}}"
                         "</string><key>rotated</key><false/></dict>",
                  metadata(2)),
         "sheet.png", "\"turned.png\" lies outside its texture"},
        {sheetXml(good + "<key>tall.png</key><dict><key>frame</key><string>{{0,50},{20,10}}"
                         "</string><key>rotated</key><true/></dict>",
                  metadata(2)),
         "sheet.png", "\"tall.png\" lies outside its texture"},
        {sheetXml(good + "<key>wide.png</key><dict><key>frame</key><string>{{50,0},{10,20}}"
                         "</string><key>rotated</key><true/></dict>",
                  metadata(2)),
         "sheet.png", "\"wide.png\" lies outside its texture"},
        {sheetXml(good + "<key>bad.png</key><dict><key>frame</key><string>{{1,2},{3}}"
                         "</string></dict>",
                  metadata(2)),
         "sheet.png", "malformed frame"},
        {sheetXml(good, metadata(2)), "notpng.png", "is not a PNG picture"},
        {sheetXml(good, metadata(2)), "absent.png", "texture not found"},
        {sheetXml(good, metadata(2, "../sheet.png")), "", "texture not found"},
        {sheetXml(good, metadata(7)), "sheet.png", "unsupported format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        folder.write("hi/bad.plist", c.plist);
        const Status added = cache.addSheet("bad.plist", c.texture, lookup);
        ASSERT_FALSE(added);
        EXPECT_THAT(added.error(), HasSubstr(c.error));
        // The message must also name the sheet, so that a failure can be traced to its file.
        EXPECT_THAT(added.error(), HasSubstr("bad.plist"));
        // Still just "kept.png": the failed sheet neither added its valid frame nor removed an
        // older one.
        EXPECT_EQ(cache.size(), 1u);
        EXPECT_EQ(cache.find("first.png"), nullptr);
        EXPECT_NE(cache.find("kept.png"), nullptr);
    }
    EXPECT_THAT(cache.addSheet("absent.plist", "", lookup).error(), HasSubstr("file not found"));
}

TEST_F(SpriteFrameCacheTest, ALaterSheetReplacesAFrameOfTheSameName) {
    // The second sheet's frame starts at (100,100), outside the 64 x 64 picture, so it needs this
    // larger one to be accepted.
    folder.write("hi/big.png", testing::pngHeader(256, 256));
    folder.write("hi/sheet.plist", sheetXml(frameIn(1), metadata(1)));
    folder.write("hi/other.plist",
                 sheetXml("<key>a.png</key><dict><key>frame</key><string>{{100,100},{5,5}}"
                          "</string></dict>",
                          metadata(1)));
    ASSERT_TRUE(cache.addSheet("sheet.plist", "", lookup));
    const SpriteFrame* before = cache.find("a.png");
    ASSERT_TRUE(cache.addSheet("other.plist", "big.png", lookup));
    // The entry is overwritten in place, so a pointer from find() stays valid across the later
    // sheet and shows the new values.
    EXPECT_EQ(cache.find("a.png"), before);
    EXPECT_EQ(before->rect, (Rect{{100, 100}, {5, 5}}));
    // The second sheet gives no sourceSize, so the frame's own size stands in for it. The 14 x 24
    // of the first sheet must not linger.
    EXPECT_EQ(before->originalSize, (Size{5, 5}));
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(SpriteFrameCacheTest, SpritesShareOneCopyThatALaterSheetLeavesAlone) {
    folder.write("hi/big.png", testing::pngHeader(256, 256));
    folder.write("hi/sheet.plist", sheetXml(frameIn(1), metadata(1)));
    folder.write("hi/other.plist",
                 sheetXml("<key>a.png</key><dict><key>frame</key><string>{{100,100},{5,5}}"
                          "</string></dict>",
                          metadata(1)));
    ASSERT_TRUE(cache.addSheet("sheet.plist", "", lookup));
    const std::shared_ptr<const SpriteFrame> first = cache.share("a.png");
    ASSERT_NE(first, nullptr);
    // Asking again without a change in between hands out the same object, so sprites showing one
    // frame share it.
    EXPECT_EQ(cache.share("a.png"), first);
    EXPECT_EQ(first->rect, cache.find("a.png")->rect);
    // Copied by value, so that a change made through the shared object would show in the
    // comparison below.
    const Rect before = first->rect;
    ASSERT_TRUE(cache.addSheet("other.plist", "big.png", lookup));
    EXPECT_EQ(first->rect, before);
    const std::shared_ptr<const SpriteFrame> second = cache.share("a.png");
    // The first copy is still held, so its address cannot have been reused: a different pointer
    // means a new object.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->rect, (Rect{{100, 100}, {5, 5}}));
    EXPECT_EQ(cache.share("missing.png"), nullptr);
    cache.clear();
    // The holder keeps its copy alive, so emptying the cache does not affect it.
    EXPECT_EQ(second->rect, (Rect{{100, 100}, {5, 5}}));
}

TEST(SpriteSheet, ReadsPointAndRectStrings) {
    EXPECT_EQ(parsePointString("{1,-2.5}"), (Vec2{1, -2.5f}));
    EXPECT_EQ(parsePointString(" { 3 , 4 } "), (Vec2{3, 4}));
    EXPECT_EQ(parseRectString("{{1,2},{3,4}}"), (Rect{{1, 2}, {3, 4}}));
    EXPECT_EQ(parseRectString("{ {1, 2}, {3, 4} }"), (Rect{{1, 2}, {3, 4}}));
    // These all go through parseRectString, so a well-formed point such as {1,2} is refused as
    // well, and so is a rect without its outer closing brace or without the comma between its
    // pairs.
    for (const char* bad : {"", "{1}", "{1,2", "{1,2}x", "{a,b}", "{1,nan}", "{1,1e40}",
                            "{{1,2},{3,4}", "{{1,2}{3,4}}", "{1,2}"}) {
        EXPECT_FALSE(parseRectString(bad).has_value()) << bad;
    }
    EXPECT_FALSE(parsePointString("{{1,2},{3,4}}").has_value());
}

TEST(SpriteSheet, RefusesFramesThatMakeNoSense) {
    // Bodies without metadata are read as format 0, which is why an empty frame is reported as
    // lacking x. In the last case "alias.png" is both an alias of "a" and a frame name, and one
    // name may not stand for two entries.
    const std::pair<std::string, const char*> cases[] = {
        {"<array/>", "not a dictionary"},
        {"<dict/>", "no \"frames\" dictionary"},
        {"<dict><key>frames</key><dict><key>a</key><string/></dict></dict>", "not a dictionary"},
        {"<dict><key>frames</key><dict><key>a</key><dict/></dict></dict>", "has no x"},
        {"<dict><key>frames</key><dict><key>a</key><dict><key>x</key><integer>1</integer>"
         "<key>y</key><integer>1</integer><key>width</key><integer>-1</integer>"
         "<key>height</key><integer>1</integer></dict></dict></dict>",
         "negative"},
        {"<dict><key>frames</key><dict><key>a</key><dict><key>x</key><real>nan</real>"
         "<key>y</key><integer>1</integer><key>width</key><integer>1</integer>"
         "<key>height</key><integer>1</integer></dict></dict></dict>",
         "not a finite number"},
        {"<dict><key>frames</key><dict><key>a</key><dict><key>frame</key>"
         "<string>{{0,0},{1,1}}</string><key>rotated</key><string>yes</string></dict></dict>" +
             metadata(2) + "</dict>",
         "not true or false"},
        {"<dict><key>frames</key><dict>" + frameIn(3, "a") + frameIn(3, "alias.png") + "</dict>" +
             metadata(3) + "</dict>",
         "\"alias.png\" appears twice"},
    };
    for (const auto& [body, expected] : cases) {
        const Result<PlistValue> plist = parsePropertyList("<plist>" + body + "</plist>");
        // The XML itself must parse, so that the error checked below can only come from
        // parseSpriteSheet.
        ASSERT_TRUE(plist) << plist.error();
        const Result<SpriteSheet> sheet = parseSpriteSheet(plist.value());
        ASSERT_FALSE(sheet) << body;
        EXPECT_THAT(sheet.error(), HasSubstr(expected)) << body;
    }
}

} // namespace
} // namespace engine
