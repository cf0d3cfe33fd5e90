// Property lists: every value kind, and the clear errors of malformed files.
#include "engine/resources/PropertyList.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using ::testing::HasSubstr;

// Parses small XML property lists and checks both outcomes: the tree of values a valid list
// becomes, and the message an invalid one leaves in the Result. This helper wraps a body in the
// XML declaration, the DOCTYPE and the root element, so a test spells out only the part it is
// about. Cases about the root element or about line numbers pass their whole text instead. The
// nesting limit is tried exactly at its value, one level past it and far beyond it.
std::string plist(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           std::string(body) + "</plist>\n";
}

TEST(PropertyList, ReadsEveryKindOfValue) {
    const Result<PlistValue> parsed = parsePropertyList(plist(R"(
        <dict>
            <key>zeta</key><string>a &amp; b</string>
            <key>alpha</key><array>
                <integer> -42 </integer>
                <real>2.5</real>
                <real>1e3</real>
                <true/>
                <false/>
            </array>
            <key>space</key><string> </string>
            <key>empty</key><string/>
            <key>cdata</key><string><![CDATA[<raw>]]></string>
            <key>when</key><date>2024-01-02T03:04:05Z</date>
            <key>blob</key><data>AAEC</data>
            <key>nested</key><dict><key>k</key><integer>7</integer></dict>
        </dict>)"));
    ASSERT_TRUE(parsed) << parsed.error();
    const PlistValue& root = parsed.value();
    ASSERT_EQ(root.kind(), PlistKind::Dict);
    // Keys keep the order of the document: "zeta" stays ahead of "alpha", so a sorted container
    // alone could not serve here.
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"zeta", "alpha", "space", "empty", "cdata",
                                                     "when", "blob", "nested"}));
    EXPECT_EQ(*root.find("zeta")->asString(), "a & b");
    const std::vector<PlistValue>& list = root.find("alpha")->items();
    ASSERT_EQ(list.size(), 5u);
    // The blanks around -42 in the element do not count as part of the number.
    EXPECT_EQ(list[0].asInteger(), -42);
    EXPECT_EQ(list[0].asNumber(), -42.0);
    EXPECT_EQ(list[1].asNumber(), 2.5);
    // Reading across kinds works one way only: a whole number also answers as a double, but the
    // real 2.5 gives no integer.
    EXPECT_EQ(list[1].asInteger(), std::nullopt);
    EXPECT_EQ(list[2].asNumber(), 1000.0);
    EXPECT_EQ(list[3].asBoolean(), true);
    EXPECT_EQ(list[4].asBoolean(), false);
    // Blanks between elements are skipped, yet a string made of a single blank must keep it.
    EXPECT_EQ(*root.find("space")->asString(), " ");
    // An empty element is a string of length zero, not a missing one, so the pointer may be
    // followed.
    EXPECT_EQ(*root.find("empty")->asString(), "");
    EXPECT_EQ(*root.find("cdata")->asString(), "<raw>");
    EXPECT_EQ(root.find("when")->kind(), PlistKind::Date);
    EXPECT_EQ(root.find("when")->textValue(), "2024-01-02T03:04:05Z");
    // Dates and data keep their text as written, "AAEC" included, but do not pass for strings:
    // asString gives null for a date and only textValue reads it.
    EXPECT_EQ(root.find("when")->asString(), nullptr);
    EXPECT_EQ(root.find("blob")->kind(), PlistKind::Data);
    EXPECT_EQ(root.find("blob")->textValue(), "AAEC");
    EXPECT_EQ(root.find("nested")->find("k")->asInteger(), 7);
    EXPECT_EQ(root.find("missing"), nullptr);
    // Looking up a key in something other than a dictionary, here the integer 7, gives null just
    // as a missing key does.
    EXPECT_EQ(root.find("nested")->find("k")->find("k"), nullptr);
}

TEST(PropertyList, ExplainsWhatIsWrong) {
    // Each row pairs a text with a fragment its message must contain, so the rest of the wording
    // may change. 9223372036854775808 is 2^63, one more than a signed 64-bit integer can hold.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not well-formed XML"},
        {"<plist><dict>", "not well-formed XML"},
        {"<dict/>", "root element is not <plist>"},
        {plist(""), "holds no value"},
        {plist("<true/><false/>"), "more than one value"},
        {plist("hello"), "loose text"},
        {plist("<set/>"), "unknown element <set>"},
        {plist("<dict><key>a</key></dict>"), "key \"a\" has no value"},
        {plist("<dict><key>a</key><key>b</key><true/></dict>"), "key \"a\" has no value"},
        {plist("<dict><true/></dict>"), "expects <key>, found <true>"},
        {plist("<dict><key>a</key><true/><key>a</key><false/></dict>"), "duplicate key \"a\""},
        {plist("<dict>text<key>a</key><true/></dict>"), "loose text"},
        {plist("<array><true/>x</array>"), "loose text"},
        {plist("<integer>12a</integer>"), "not a 64-bit whole number"},
        {plist("<integer></integer>"), "not a 64-bit whole number"},
        {plist("<integer>9223372036854775808</integer>"), "not a 64-bit whole number"},
        {plist("<real>abc</real>"), "not a number"},
        {plist("<true>x</true>"), "must be empty"},
        {plist("<string><b/></string>"), "holds an element"},
    };
    for (const auto& [xml, expected] : cases) {
        const Result<PlistValue> parsed = parsePropertyList(xml);
        // Stops the test here if the text was accepted, because the next line reads an error that
        // would not exist.
        ASSERT_FALSE(parsed) << xml;
        EXPECT_THAT(parsed.error(), HasSubstr(expected)) << xml;
    }
}

TEST(PropertyList, NamesTheLineOfAnError) {
    const Result<PlistValue> parsed =
        parsePropertyList("<plist>\n<dict>\n<key>a</key>\n<wrong/>\n</dict></plist>");
    ASSERT_FALSE(parsed);
    EXPECT_THAT(parsed.error(), HasSubstr("line 4"));
}

TEST(PropertyList, RefusesNestingBeyondTheLimit) {
    // Opens all the arrays before closing them, so a depth of 3 gives three arrays inside one
    // another and not three side by side.
    const auto nested = [](int depth) {
        std::string body;
        for (int i = 0; i < depth; ++i) {
            body += "<array>";
        }
        for (int i = 0; i < depth; ++i) {
            body += "</array>";
        }
        return plist(body);
    };
    // The limit itself is still allowed; the first refusal comes one level deeper.
    EXPECT_TRUE(parsePropertyList(nested(plistMaxDepth)));
    const Result<PlistValue> tooDeep = parsePropertyList(nested(plistMaxDepth + 1));
    ASSERT_FALSE(tooDeep);
    EXPECT_THAT(tooDeep.error(), HasSubstr("nested deeper"));
    // A parser that followed every level by recursion could run out of stack here; it has to stop
    // at the limit and return an error.
    EXPECT_FALSE(parsePropertyList(nested(100000)));
}

} // namespace
} // namespace engine
