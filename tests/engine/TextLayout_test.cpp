// Text layout with a small hand-made font: sizes from the metrics, placement, alignment, wrap and
// bad UTF-8.
#include "engine/resources/TextLayout.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace engine {
namespace {

// a: advance 5, b: advance 6 (kerning a-b -1), space: 3, W: 12, U+FFFD: 7; lines of 10.
BitmapFont smallFont() {
    BitmapFont font;
    font.lineHeight = 10;
    font.base = 8;
    font.pages = {"page.png"};
    font.glyphs[U'a'] = {{{0, 0}, {4, 6}}, 1, 2, 5, 0};
    font.glyphs[U'b'] = {{{10, 0}, {5, 7}}, 0, 1, 6, 0};
    font.glyphs[U' '] = {{{0, 0}, {0, 0}}, 0, 0, 3, 0};
    font.glyphs[U'W'] = {{{20, 0}, {11, 8}}, 0, 0, 12, 0};
    font.glyphs[0xFFFD] = {{{40, 0}, {6, 6}}, 0, 0, 7, 0};
    font.kernings[BitmapFont::kerningKey(U'a', U'b')] = -1;
    return font;
}

// The drawn characters of each line, read back from the quads.
std::vector<std::string> drawnLines(const TextLayout& layout, const BitmapFont& font) {
    std::vector<std::string> lines(static_cast<std::size_t>(layout.lineCount));
    for (const GlyphQuad& q : layout.quads) {
        const Glyph& g = *font.glyph(q.codePoint);
        const float top = q.position.y + g.rect.size.height + g.yOffset;
        const auto line =
            static_cast<std::size_t>((layout.contentSize.height - top) / font.lineHeight);
        EXPECT_EQ(q.line, static_cast<int>(line));
        lines.at(line) += q.codePoint < 0x80 ? static_cast<char>(q.codePoint) : '?';
    }
    return lines;
}

TEST(TextLayout, ContentSizeComesFromAdvancesKerningAndLines) {
    const BitmapFont font = smallFont();
    struct Case {
        const char* text;
        Size size;
        int lines;
        std::size_t quads;
    };
    const Case cases[] = {
        {"", {0, 0}, 0, 0},        {"a", {5, 10}, 1, 1},    {"ab", {10, 10}, 1, 2},
        {"ba", {11, 10}, 1, 2},    {"a b", {14, 10}, 1, 2}, {"a\nbb", {12, 20}, 2, 3},
        {"\n", {0, 20}, 2, 0},     {"a?a", {10, 10}, 1, 2}, {"  ", {6, 10}, 1, 0},
        {"a\xff", {12, 10}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout layout = layoutText(font, c.text, TextAlignment::Left, 0);
        EXPECT_EQ(layout.contentSize, c.size);
        EXPECT_EQ(layout.lineCount, c.lines);
        EXPECT_EQ(layout.quads.size(), c.quads);
    }
}

TEST(TextLayout, PlacesQuadsFromTheLowerLeftWithOffsetsAndKerning) {
    const BitmapFont font = smallFont();
    const TextLayout layout = layoutText(font, "ab\nb", TextAlignment::Left, 0);
    ASSERT_EQ(layout.quads.size(), 3u);
    EXPECT_EQ(layout.quads[0].position, (Vec2{1, 12})); // 20 - yOffset 2 - height 6
    EXPECT_EQ(layout.quads[1].position, (Vec2{4, 12})); // pen 5, kerning -1
    EXPECT_EQ(layout.quads[2].position, (Vec2{0, 2}));  // second line: 10 - 1 - 7
    EXPECT_EQ(layout.quads[1].textureRect, (Rect{{10, 0}, {5, 7}}));
    EXPECT_EQ(layout.quads[1].page, 0);
}

TEST(TextLayout, AlignsEachLineWithinTheWidestLine) {
    const BitmapFont font = smallFont();
    const std::pair<TextAlignment, float> cases[] = {
        {TextAlignment::Left, 1.0f}, {TextAlignment::Center, 4.5f}, {TextAlignment::Right, 8.0f}};
    for (const auto& [alignment, firstX] : cases) {
        const TextLayout layout = layoutText(font, "a\nbb", alignment, 0);
        ASSERT_EQ(layout.quads.size(), 3u);
        EXPECT_EQ(layout.quads[0].position.x, firstX); // "a" is 7 narrower than "bb"
        EXPECT_EQ(layout.quads[1].position.x, 0.0f);
    }
}

TEST(TextLayout, WrapsAtSpacesOnlyAndKeepsAWordTooWideWhole) {
    const BitmapFont font = smallFont();
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
        float width;
    };
    const Case cases[] = {
        {"aa aa", 10, {"aa", "aa"}, 10},
        {"aa aa", 18, {"aa", "aa"}, 10}, // "aa a" would fit, but not inside a word
        {"aa aa", 23, {"aaaa"}, 23},
        {"aa   aa", 10, {"aa", "aa"}, 10}, // spaces at the break are dropped
        {"aaaaa", 12, {"aaaaa"}, 25},
        {"W", 5, {"W"}, 12},
        {"ab", 1, {"ab"}, 10},
        {"a aaaaa", 12, {"a", "aaaaa"}, 25}, // a word too wide stands alone on its line
        {"aaaaa a", 12, {"aaaaa", "a"}, 25},
        {"aa  ", 10, {"aa"}, 16}, // spaces never start a new line
        {"a\naa aa", 10, {"a", "aa", "aa"}, 10},
        {"aa aaaaa aa", 16, {"aa", "aaaaa", "aa"}, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " in " << c.maxWidth);
        const TextLayout layout = layoutText(font, c.text, TextAlignment::Left, c.maxWidth);
        EXPECT_EQ(drawnLines(layout, font), c.lines);
        EXPECT_EQ(layout.contentSize.width, c.width);
        EXPECT_EQ(layout.contentSize.height, 10.0f * static_cast<float>(c.lines.size()));
        ASSERT_EQ(layout.lineWidths.size(), c.lines.size());
        EXPECT_EQ(*std::max_element(layout.lineWidths.begin(), layout.lineWidths.end()), c.width);
    }
}

TEST(TextLayout, AQuestionWithoutSpacesStaysOnOneLine) {
    // A question is one long word: at a narrow width it must stay one line, for the label to be
    // scaled down to fit, not cut between characters.
    const BitmapFont font = smallFont();
    const std::string question = "abababababababab"; // 16 glyphs, 5 + 6 - 1 each pair
    const TextLayout layout = layoutText(font, question, TextAlignment::Center, 32);
    EXPECT_EQ(layout.lineCount, 1);
    EXPECT_EQ(layout.contentSize, (Size{80, 10}));
    EXPECT_EQ(layout.quads.size(), question.size());
}

TEST(TextLayout, RightAlignsWrappedLines) {
    const BitmapFont font = smallFont();
    const TextLayout layout = layoutText(font, "aa aaa", TextAlignment::Right, 16);
    EXPECT_EQ(drawnLines(layout, font), (std::vector<std::string>{"aa", "aaa"}));
    ASSERT_EQ(layout.quads.size(), 5u);
    EXPECT_EQ(layout.quads[0].position.x, 6.0f); // 15 - 10 slack, plus xOffset 1
    EXPECT_EQ(layout.quads[2].position.x, 1.0f);
}

TEST(TextLayout, AnAsciiIndexedFontLaysOutAsItsTables) {
    // Kerned and unkerned pairs, a character the font lacks, one beyond ASCII, and wrapping.
    BitmapFont indexed = smallFont();
    indexed.indexAscii();
    const BitmapFont plain = smallFont();
    EXPECT_EQ(indexed.kerning(U'a', U'b'), -1.0f);
    EXPECT_EQ(indexed.kerning(U'b', U'a'), 0.0f);
    const char* const texts[] = {"ab",
                                 "ba ab",
                                 "azb",
                                 "a\xC3\xA9"
                                 "b W",
                                 "abab abab ab",
                                 ""};
    for (const char* text : texts) {
        for (const float width : {0.0f, 12.0f}) {
            const TextLayout a = layoutText(indexed, text, TextAlignment::Center, width);
            const TextLayout b = layoutText(plain, text, TextAlignment::Center, width);
            ASSERT_EQ(a.quads.size(), b.quads.size()) << text;
            for (std::size_t i = 0; i < a.quads.size(); ++i) {
                EXPECT_EQ(a.quads[i].position, b.quads[i].position) << text << " " << i;
                EXPECT_EQ(a.quads[i].textureRect, b.quads[i].textureRect) << text << " " << i;
            }
            EXPECT_EQ(a.lineWidths, b.lineWidths) << text;
            EXPECT_EQ(a.contentSize, b.contentSize) << text;
        }
    }
}

TEST(TextLayout, DecodesUtf8AndReplacesEachBadSequence) {
    const std::pair<const char*, std::u32string> cases[] = {
        {"a\xc3\xa9", U"a\u00e9"},
        {"\xe2\x82\xac\xf0\x9f\x8d\x8e", U"\u20ac\U0001F34E"},
        {"\xe2\x82", U"\uFFFD"}, // cut short
        {"\xe2\x82z", U"\uFFFDz"},
        {"\xc0\xaf", U"\uFFFD\uFFFD"}, // overlong
        {"\xe0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},           // surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\x80z\xff", U"\uFFFDz\uFFFD"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(decodeUtf8(bytes), expected) << bytes;
    }
}

TEST(TextLayout, TakesAnyBytesAndNeverReadsPastTheEnd) {
    // Each text is a view that stops inside a sequence whose rest lies just past its end.
    struct Case {
        std::string_view text;
        std::u32string drawn;     // with U+FFFD in the font
        std::u32string withoutIt; // without it
    };
    const std::string_view buffer = "a\xe2\x82\xac\xf0\x9f\x8d\x8e";
    const Case cases[] = {
        {buffer.substr(0, 3), U"a\uFFFD", U"a"},
        {buffer.substr(4, 3), U"\uFFFD", U""},
        {buffer.substr(0, 1), U"a", U"a"},
        {buffer.substr(2, 2), U"\uFFFD\uFFFD", U""},
        {std::string_view("a\0a\xff", 4), U"aa\uFFFD", U"aa"}, // NUL has no glyph; 0xFF is no UTF-8
        {std::string_view("\xc3", 1), U"\uFFFD", U""},
    };
    BitmapFont font = smallFont();
    BitmapFont plain = smallFont();
    plain.glyphs.erase(0xFFFD);
    const auto codePoints = [](const TextLayout& layout) {
        std::u32string out;
        for (const GlyphQuad& q : layout.quads) {
            out += q.codePoint;
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text.size() << " bytes");
        EXPECT_EQ(codePoints(layoutText(font, c.text, TextAlignment::Left, 0)), c.drawn);
        EXPECT_EQ(codePoints(layoutText(plain, c.text, TextAlignment::Left, 4)), c.withoutIt);
    }
}

} // namespace
} // namespace engine
