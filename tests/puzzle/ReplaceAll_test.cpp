// Text substitution as the templates and the question display use it.
#include "puzzle/ReplaceAll.hpp"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
};

TEST(ReplaceAll, ReplacesLeftToRightWithoutRescanning) {
    const Case cases[] = {
        {"ab", "a", "a1", "a1b"}, // the inserted "a1" is not searched again
        {"8/4/2", "/", "\xC3\xB7",
         "8\xC3\xB7"
         "4\xC3\xB7"
         "2"},
        {"aaa", "a", "aa", "aaaaaa"}, // growing replacement ends
        {"aaa", "aa", "b", "ba"},     // no overlap
        {"abcabc", "bc", "", "aa"},
        {"a1o1a2", "a3", "7", "a1o1a2"}, // nothing to replace
        {"", "a", "b", ""},
        {"a1o1a2", "", "x", "a1o1a2"}, // an empty pattern changes nothing and ends
    };
    for (const Case& c : cases) {
        EXPECT_EQ(puzzle::ReplaceAll(c.text, c.from, c.to), c.expected)
            << c.text << " / " << c.from << " -> " << c.to;
    }
}

} // namespace
