// The request reader and the field rules, on texts whose answers are known by hand.
#include <gtest/gtest.h>

#include "server/JsonReader.hpp"
#include "server/Names.hpp"
#include "server/Submission.hpp"

namespace {

TEST(JsonReader, ReadsFlatObjectsAndRefusesTheRest) {
    const auto ok =
        board::parseFlatJson(R"( {"a":"x\u00e9\ud83d\ude00\n","b":-12,"c":true,"d":null} )");
    ASSERT_TRUE(ok.ok()) << ok.error();
    EXPECT_EQ(std::get<std::string>(ok->at("a")), "x\xc3\xa9\xf0\x9f\x98\x80\n");
    EXPECT_EQ(std::get<std::int64_t>(ok->at("b")), -12);

    const struct {
        const char* text;
        const char* why;
    } refused[] = {
        {R"({"a":1,"a":2})", "given twice"},
        {R"({"a":{"b":1}})", "nested"},
        {R"({"a":1.5})", "whole number"},
        {R"({"a":01})", "comma"},
        {R"({"a":"\ud800"})", "low surrogate"},
        {R"({"a":"\udc00"})", "lone low"},
        {"{\"a\":\"\xc0\xaf\"}", "UTF-8"},
        {R"({"a":1} x)", "goes on"},
        {R"({"a":99999999999999999999})", "18 digits"},
        {"{\"a\":\"\x01\"}", "control"},
        {R"({"a" 1})", "colon"},
        {R"([1])", "not a JSON object"},
        {R"({"a":"x)", "end of a string"},
    };
    for (const auto& c : refused) {
        const auto r = board::parseFlatJson(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.error().find(c.why), std::string::npos) << c.text << ": " << r.error();
    }
}

TEST(TypedNames, AreTrimmedLettersDigitsAndSpacesUpToSixteen) {
    const struct {
        const char* name;
        const char* shown; // null: refused
    } cases[] = {
        {"  Ana 7 ", "Ana 7"},
        {"Zoë", "Zoë"},
        {"Пётр", "Пётр"},
        {"李小龍", "李小龍"},
        {"Sixteen letters!", nullptr},
        {"abcdefghijklmnop", "abcdefghijklmnop"},
        {"abcdefghijklmnopq", nullptr},
        {"   ", nullptr},
        {"a\tb", nullptr},
        {"x@example.com", nullptr},
    };
    for (const auto& c : cases) {
        const auto r = board::checkTypedName(c.name);
        EXPECT_EQ(r.ok(), c.shown != nullptr) << c.name;
        if (r && c.shown) {
            EXPECT_EQ(r->shown, c.shown);
        }
    }
    EXPECT_EQ(board::checkTypedName("ZOË")->key, board::checkTypedName("zoë")->key);
}

TEST(FriendlyNames, AreTheSameForAHashAndDifferAcrossHashes) {
    EXPECT_EQ(board::friendlyName("00ff"), board::friendlyName("00ff"));
    EXPECT_NE(board::friendlyName("0000"), board::friendlyName("0101"));
    EXPECT_NE(board::friendlyName("00ff").find(' '), std::string::npos);
}

} // namespace
