// UTF-8 to UTF-16 for strings handed to Java: well-formed text kept, each bad byte one U+FFFD.
#include "app/Utf16.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Utf16, KeepsWellFormedText) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u""},
        {"28", u"28"},
        {"caf\xc3\xa9", u"caf\u00e9"},
        {"\xe2\x82\xac", u"\u20ac"},
        {"\xf0\x9f\x8d\x8e", u"\U0001F34E"}, // a 4-byte character: a surrogate pair
        {"\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(app::utf8ToUtf16(utf8), utf16) << utf8;
        EXPECT_EQ(app::utf16ToUtf8(utf16), utf8) << utf8;
    }
}

TEST(Utf16, TurnsEachBadByteIntoAReplacement) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"1\xff"
         "2",
         u"1\uFFFD2"},
        {"\x80\xbf", u"\uFFFD\uFFFD"},                     // lone continuations
        {"\xc3", u"\uFFFD"},                               // cut off
        {"\xe2\x82", u"\uFFFD\uFFFD"},                     // cut off, two bytes
        {"\xc0\xaf", u"\uFFFD\uFFFD"},                     // overlong '/'
        {"\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},           // overlong, three bytes
        {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},           // a surrogate in UTF-8
        {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xf5\x80", u"\uFFFD\uFFFD"},
        {"\xe2\x82"
         "A",
         u"\uFFFD\uFFFDA"},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(app::utf8ToUtf16(utf8), utf16);
    }
}

TEST(Utf16, LoneSurrogatesBecomeReplacementsInUtf8) {
    EXPECT_EQ(app::utf16ToUtf8(std::u16string(1, u'\xd800')), "\xef\xbf\xbd");
    EXPECT_EQ(app::utf16ToUtf8(u"a" + std::u16string(1, u'\xdc00') + u"b"), "a\xef\xbf\xbd"
                                                                            "b");
}

} // namespace
