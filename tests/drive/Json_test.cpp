// JSON text of the events: numbers in their short form, and strings that stay valid JSON
// whatever bytes they carry.
#include "drive/Json.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace drive {
namespace {

// Numbers are rounded to four decimals and trailing zeros are dropped: 1.0 / 60 is 0.016666... and
// comes out as 0.0167, and 0.19999999999 as 0.2. A negative value that rounds to zero loses its
// sign, and NaN becomes null because JSON has no such number.
TEST(Json, NumbersInTheirShortForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.0, "0"},           {25.2, "25.2"},  {-3.5, "-3.5"}, {0.19999999999, "0.2"},
                 {1.0 / 60, "0.0167"}, {-0.00001, "0"}, {77.4, "77.4"}, {NAN, "null"}};
    for (const auto& c : cases) {
        EXPECT_EQ(jsonNumber(c.value), c.text) << c.value;
    }
}

TEST(Json, StringsStayValidWhateverTheirBytes) {
    const struct {
        // A std::string and not a pointer, so that the entry with a nul inside keeps all 8 of its
        // bytes.
        std::string text;
        const char* json;
    } cases[] = {
        {"7-3=?", "\"7-3=?\""},
        {"8\xC3\xB7"
         "2",
         "\"8\xC3\xB7"
         "2\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nnext\ttab", "\"line\\nnext\\u0009tab\""},
        {std::string("nul\0byte", 8), "\"nul\\u0000byte\""},
        {"cut \xC3", "\"cut \\ufffd\""},
        {"bad \xFF\xFE", "\"bad \\ufffd\\ufffd\""},
        {"overlong \xC0\xAF", "\"overlong \\ufffd\\ufffd\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},
        {"emoji \xF0\x9F\x8D\x8E", "\"emoji \xF0\x9F\x8D\x8E\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsonString(c.text), c.json);
    }
}

TEST(Json, ObjectsKeepTheirMembersInOrder) {
    const std::array<int, 4> answers{4, 2, 6, 5};
    JsonObject object;
    object.add("t", 0.2).add("event", "step").add("answers", std::span<const int>(answers));
    // addRaw puts its text in as it stands, so the member reads [] and not "[]".
    object.add("correct", false).addRaw("children", "[]");
    EXPECT_EQ(object.str(),
              "{\"t\": 0.2, \"event\": \"step\", \"answers\": [4, 2, 6, 5], \"correct\": false, "
              "\"children\": []}");
}

} // namespace
} // namespace drive
