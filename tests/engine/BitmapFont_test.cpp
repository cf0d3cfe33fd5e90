// BMFont text files: metrics, pages and kerning; damaged files; the font cache.
#include "engine/resources/BitmapFont.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/ResourceFixtures.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A good file with the less usual forms in it: CRLF line ends, runs of spaces between keys, a page
// in a subfolder, a space glyph of no size and negative offsets. The last glyph ends at 100 + 28 =
// 128, exactly the page height, which still counts as inside.
constexpr std::string_view fontText =
    "info face=\"White Bold\" size=40 bold=1 italic=0 charset=\"\" unicode=1 padding=0,0,0,0\r\n"
    "common lineHeight=44 base=35 scaleW=256 scaleH=128 pages=2 packed=0\r\n"
    "page id=0 file=\"white_0.png\"\r\n"
    "page id=1 file=\"pages/white_1.png\"\r\n"
    "chars count=3\r\n"
    "char id=65   x=10  y=20  width=25  height=30  xoffset=-1 yoffset=5  xadvance=24 page=0\r\n"
    "char id=32   x=0   y=0   width=0   height=0   xoffset=0  yoffset=0  xadvance=9  page=0\r\n"
    "char id=233  x=200 y=100 width=20  height=28  xoffset=2  yoffset=-3 xadvance=22 page=1\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=233 amount=-2\r\n";

TEST(BitmapFont, ReadsMetricsPagesGlyphsAndKerning) {
    // The parser gets only text and a folder. It joins the page names to that folder, so nothing
    // has to exist on disk here.
    const Result<BitmapFont> parsed = parseBitmapFont(fontText, "/res/fonts");
    ASSERT_TRUE(parsed) << parsed.error();
    const BitmapFont& font = parsed.value();
    EXPECT_EQ(font.lineHeight, 44);
    EXPECT_EQ(font.base, 35);
    EXPECT_EQ(font.scale, (Size{256, 128}));
    EXPECT_EQ(font.pages,
              (std::vector<fs::path>{"/res/fonts/white_0.png", "/res/fonts/pages/white_1.png"}));
    ASSERT_EQ(font.glyphs.size(), 3u);
    const Glyph* a = font.glyph(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, (Rect{{10, 20}, {25, 30}}));
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, 5);
    EXPECT_EQ(a->xAdvance, 24);
    EXPECT_EQ(a->page, 0);
    EXPECT_EQ(font.glyph(U'\u00e9')->page, 1);
    EXPECT_EQ(font.glyph(U'\u00e9')->yOffset, -3);
    // A character the font does not have gives null, so callers must check before using the glyph.
    EXPECT_EQ(font.glyph(U'B'), nullptr);
    EXPECT_EQ(font.kerning(U'A', U'\u00e9'), -2);
    // Kerning belongs to an ordered pair: the file lists 65 before 233, and the reverse order has
    // no entry and gives 0.
    EXPECT_EQ(font.kerning(U'\u00e9', U'A'), 0);
}

// Each case is a small text with one thing wrong, paired with a part of the message it must give.
TEST(BitmapFont, ExplainsWhatIsWrong) {
    const std::string common = "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    const std::string head = common + page;
    // The limits are hit closely. On a page 64 wide, a glyph at x=60 with width 5 ends at 65, one
    // too far; 1114112 is 0x110000, one past the last Unicode code point; page=1 is refused where
    // the only page is 0. One case puts the common line after the glyph, so the bounds have to be
    // checked even when the page size is not yet known as the glyph is read.
    const std::pair<std::string, const char*> cases[] = {
        {"", "no common line"},
        {page, "no common line"},
        {common + common + page, "more than one common line"},
        {"common lineHeight=0 pages=1\n" + page, "lineHeight that is not positive"},
        {"common base=3 pages=1\n" + page, "common has no lineHeight"},
        {"common lineHeight=ten\n", "is not a whole number"},
        {"common lineHeight=10 pages=2\n" + page, "declares 2 pages, the file has 1"},
        {common + "page id=1 file=\"p.png\"\n", "not numbered from 0"},
        {head + page, "repeated"},
        {common + "page id=0\n", "has no file"},
        {common + "page id=0 file=\"../../etc/p.png\"\n", "leaves the font's folder"},
        {common + "page id=0 file=\"/abs/p.png\"\n", "leaves the font's folder"},
        {head + "char id=65 x=0 y=0 width=1 height=1 xadvance=1 page=1\n", "on page 1"},
        {head + "char id=65 x=60 y=0 width=5 height=1 xadvance=1\n", "outside its page"},
        {page + "char id=65 x=60 y=0 width=5 height=1 xadvance=1\n" + common, "outside its page"},
        {head + "char id=65 x=0 y=0 width=-1 height=1 xadvance=1\n", "negative"},
        {head + "char id=1114112 x=0 y=0 width=1 height=1 xadvance=1\n", "not a Unicode"},
        {head + "char id=65 x=0 y=0 width=1 height=1\n", "char has no xadvance"},
        {head + "char id=65 x=0 y=0 width=1 height=1 xadvance=1\n"
                "char id=65 x=0 y=0 width=1 height=1 xadvance=1\n",
         "appears twice"},
        {head + "char id=99999999999 x=0 y=0 width=1 height=1 xadvance=1\n", "in range"},
        {head + "kerning first=65 second=66\n", "kerning has no amount"},
        {"info face=\"open\ncommon lineHeight=1\n", "line 1: unterminated quote"},
        {"info face\n", "expected key=value"},
        {"BMF\x03 binary", "binary BMFont"},
        {"<?xml version=\"1.0\"?><font/>", "XML BMFont"},
    };
    for (const auto& [text, expected] : cases) {
        const Result<BitmapFont> parsed = parseBitmapFont(text, "/fonts");
        ASSERT_FALSE(parsed) << text;
        EXPECT_THAT(parsed.error(), HasSubstr(expected)) << text;
    }
}

TEST(FontCache, KeepsOneFontPerResolvedFile) {
    const testing::TempFolder folder;
    folder.write("fonts/white.fnt", fontText);
    FileLookup lookup;
    lookup.setResourceRoot(folder.path());
    // The order is the precedence: "hi" is searched before "fonts". It holds no font yet, so the
    // first load falls through to "fonts".
    lookup.setResolutionFolders({"hi", "fonts"});
    FontCache cache;
    const BitmapFont* byFolder = cache.load("white.fnt", lookup);
    ASSERT_NE(byFolder, nullptr) << cache.lastError();
    EXPECT_EQ(byFolder->pages[0], folder.path() / "fonts" / "white_0.png");
    // Another name for the same file: the cache goes by the file found, not by the name asked for,
    // so it returns the same pointer and its size stays 1.
    EXPECT_EQ(cache.load("fonts/white.fnt", lookup), byFolder);
    EXPECT_EQ(cache.size(), 1u);

    // The same text in the folder searched first. load() looks again each time and finds this
    // file, which must become a font of its own: its page paths are built from its folder, so
    // sharing by text alone would point at the wrong images. The earlier font stays cached beside
    // it.
    folder.write("hi/white.fnt", fontText);
    const BitmapFont* moreSpecific = cache.load("white.fnt", lookup);
    EXPECT_NE(moreSpecific, byFolder);
    EXPECT_EQ(moreSpecific->pages[0], folder.path() / "hi" / "white_0.png");
    EXPECT_EQ(cache.size(), 2u);
}

// Labels ask by name: once a name is resolved it costs no file-system call (a deleted file or a
// new, more specific one goes unseen) until the lookup's root or folders change.
TEST(FontCache, RemembersAFontByTheNameAskedForWithItsRootAndFolders) {
    const testing::TempFolder folder;
    // Left empty, to serve later as a root where the font cannot be found.
    const testing::TempFolder other;
    folder.write("fonts/white.fnt", fontText);
    folder.write("hi/white.fnt", fontText);
    FileLookup lookup;
    lookup.setResourceRoot(folder.path());
    lookup.setResolutionFolders({"fonts"});
    FontCache cache;
    const BitmapFont* first = cache.loadByName("white.fnt", lookup);
    ASSERT_NE(first, nullptr) << cache.lastError();
    EXPECT_EQ(first->pages[0], folder.path() / "fonts" / "white_0.png");
    // Its pages come with the handles drawing names them by.
    ASSERT_EQ(first->pageTextures.size(), first->pages.size());
    // The handles stand in the same order as the pages, so a glyph's page number can index either
    // list.
    for (std::size_t i = 0; i < first->pages.size(); ++i) {
        EXPECT_EQ(first->pageTextures[i].path(), first->pages[i].native());
    }

    fs::remove(folder.path() / "fonts" / "white.fnt");
    EXPECT_EQ(cache.loadByName("white.fnt", lookup), first) << "remembered, not looked up";
    EXPECT_EQ(cache.load("white.fnt", lookup), nullptr) << "load always looks";

    struct Case {
        const char* name;
        fs::path root;
        std::vector<std::string> folders;
        fs::path page; // empty: no font
    };
    // The cases run in order on one cache and one lookup, and each starts from what the one before
    // left. The third returns to the folders of the very first load, whose file has been deleted
    // since: getting null shows that the old answer was not kept for that setting. The fourth
    // finds the file in "hi" again after two failures, so a failure must not stick to the name
    // either.
    const Case cases[] = {
        {"other folders", folder.path(), {"hi", "fonts"}, folder.path() / "hi" / "white_0.png"},
        {"another root", other.path(), {"hi", "fonts"}, {}},
        {"back: the file is gone", folder.path(), {"fonts"}, {}},
        {"the folders again", folder.path(), {"hi", "fonts"}, folder.path() / "hi" / "white_0.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lookup.setResourceRoot(c.root);
        lookup.setResolutionFolders(c.folders);
        ::testing::internal::CaptureStderr();
        const BitmapFont* font = cache.loadByName("white.fnt", lookup);
        (void)::testing::internal::GetCapturedStderr();
        if (c.page.empty()) {
            EXPECT_EQ(font, nullptr);
        } else {
            ASSERT_NE(font, nullptr) << cache.lastError();
            EXPECT_EQ(font->pages[0], c.page);
        }
    }
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    // The copy in "hi" still exists, but with "fonts" alone to search only the deleted file could
    // match.
    lookup.setResolutionFolders({"fonts"});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(cache.loadByName("white.fnt", lookup), nullptr) << "clear forgets the names too";
    (void)::testing::internal::GetCapturedStderr();
}

// Every game's application has a cache of its own; they share one parse of a file, but only
// while its text stays the same.
TEST(FontCache, CachesShareAParseOfTheSameTextOnly) {
    const testing::TempFolder folder;
    folder.write("white.fnt", fontText);
    FileLookup lookup;
    lookup.setResourceRoot(folder.path());
    FontCache first;
    const BitmapFont* shared = first.load("white.fnt", lookup);
    ASSERT_NE(shared, nullptr) << first.lastError();
    // The temporary cache is gone after this statement, while the first one lives on and keeps the
    // font in use. Comparing pointers shows that both got the same object, not merely equal ones.
    EXPECT_EQ(FontCache{}.load("white.fnt", lookup), shared);

    std::string other(fontText);
    // 13 is the length of "lineHeight=44". The replacement is just as long, so the file keeps its
    // size and only its content tells the two versions apart.
    other.replace(other.find("lineHeight=44"), 13, "lineHeight=50");
    folder.write("white.fnt", other);
    // A new cache has nothing of its own to return, so its answer shows whether the changed text
    // was parsed again.
    FontCache second;
    const BitmapFont* changed = second.load("white.fnt", lookup);
    ASSERT_NE(changed, nullptr) << second.lastError();
    EXPECT_EQ(changed->lineHeight, 50);
    EXPECT_EQ(shared->lineHeight, 44) << "a font already handed out stays as it was";

    folder.write("white.fnt", "common lineHeight=0\n");
    FontCache third;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(third.load("white.fnt", lookup), nullptr);
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_THAT(third.lastError(), HasSubstr("white.fnt: bitmap font: line 1"));
    ::testing::internal::CaptureStderr();
    // Yet another cache meets the same bad text, and has to fail as the third did.
    EXPECT_EQ(FontCache{}.load("white.fnt", lookup), nullptr) << "a failure is not kept as a font";
    (void)::testing::internal::GetCapturedStderr();
}

TEST(FontCache, LogsAFontThatCannotBeLoaded) {
    const testing::TempFolder folder;
    folder.write("broken.fnt", "common lineHeight=0\n");
    FileLookup lookup;
    lookup.setResourceRoot(folder.path());
    FontCache cache;
    // One case fails at finding the file, the other at parsing it; both must name the file in the
    // error.
    const std::pair<const char*, const char*> cases[] = {
        {"missing.fnt", "missing.fnt: file not found"},
        {"broken.fnt", "broken.fnt: bitmap font: line 1"},
    };
    for (const auto& [name, expected] : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(cache.load(name, lookup), nullptr);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(cache.lastError(), HasSubstr(expected));
        // The whole captured output is compared, so a failed load must log exactly one warning,
        // with the same text as lastError().
        EXPECT_EQ(log, "W/engine: " + cache.lastError() + "\n");
    }
    // Neither failure leaves an entry behind.
    EXPECT_EQ(cache.size(), 0u);
}

} // namespace
} // namespace engine
