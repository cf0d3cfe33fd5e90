// The page's query: what a test or a player may put after the "?".
#include "platform/web/PageOptions.hpp"

#include <gtest/gtest.h>

namespace web {
namespace {

TEST(PageOptions, ReadsTheHooksOfAnAutomatedGame) {
    // The value of "then" is percent-decoded before it is split, so "retry%2Cclose" becomes two
    // choices, kept in the order written. The leading "?" is optional: the tests below parse
    // queries without it.
    const auto options =
        parsePageOptions("?seed=77&window=720x1280&autoplay=RWRRW&think=0.5&then=retry%2Cclose"
                         "&fast&step=manual");
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options->seed, 77);
    EXPECT_EQ(options->width, 720);
    EXPECT_EQ(options->height, 1280);
    // The answers, the thinking time and the pop-up choices all live inside autoplay, so the
    // checks after this one need it to be present.
    ASSERT_TRUE(options->autoplay);
    EXPECT_EQ(options->autoplay->answers, "RWRRW");
    EXPECT_EQ(options->autoplay->think, 0.5);
    EXPECT_EQ(options->autoplay->thens, (std::vector<drive::PopupChoice>{
                                            drive::PopupChoice::Retry, drive::PopupChoice::Close}));
    EXPECT_TRUE(options->fast);
    EXPECT_TRUE(options->manual);
}

TEST(PageOptions, TodaysGameAndAKeptGameAreAPlayersWithTheExtras) {
    const auto daily = parsePageOptions("?daily");
    ASSERT_TRUE(daily) << daily.error();
    EXPECT_TRUE(daily->daily);
    EXPECT_TRUE(daily->extras);
    EXPECT_FALSE(daily->seed);
    const auto watch = parsePageOptions("?watch=00ff00ff00ff00ff&extras=off");
    ASSERT_TRUE(watch) << watch.error();
    EXPECT_EQ(watch->watch, "00ff00ff00ff00ff");
    EXPECT_FALSE(watch->extras);
    EXPECT_FALSE(watch->daily);
}

TEST(PageOptions, AnEmptyQueryIsAPlayersGame) {
    // Empty pieces between "&" signs are skipped; "?&&" must not be reported as an unknown key
    // with an empty name.
    for (const char* query : {"", "?", "?&&"}) {
        const auto options = parsePageOptions(query);
        ASSERT_TRUE(options) << query;
        EXPECT_FALSE(options->autoplay);
        EXPECT_FALSE(options->seed);
        EXPECT_FALSE(options->width);
        EXPECT_FALSE(options->fast);
        EXPECT_FALSE(options->manual);
    }
}

// A shared link carries keys of its own: they are named and left alone, and the page plays.
TEST(PageOptions, UnknownKeysAreLeftAloneAndNamed) {
    const auto options = parsePageOptions("?fbclid=IwAR0x&utm_source=share&ref=homescreen&fbclid="
                                          "again&%3Cscript%3E=1&window=360x640");
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options->ignored,
              (std::vector<std::string>{"fbclid", "utm_source", "ref", "<script>"}));
    EXPECT_EQ(options->width, 360);
    EXPECT_TRUE(options->extras); // still a player's page
    const auto plain = parsePageOptions("?seed=4");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->ignored.empty());
    // The log line quotes them as errors quote values, and names eight at most.
    EXPECT_EQ(ignoredKeysLine(options->ignored),
              "query keys left alone: \"fbclid\", \"utm_source\", \"ref\", \"<script>\"");
    std::string many = "?a%00b=1";
    for (int i = 0; i < 10; ++i) {
        many += "&k" + std::to_string(i);
    }
    const auto lots = parsePageOptions(many);
    ASSERT_TRUE(lots);
    ASSERT_EQ(lots->ignored.size(), 11u);
    EXPECT_EQ(ignoredKeysLine(lots->ignored),
              "query keys left alone: \"a\\x00b\", \"k0\", \"k1\", \"k2\", \"k3\", \"k4\", "
              "\"k5\", \"k6\" and 3 more");
}

// A player's page has what the hosts add; a test's game is the phone's unless it asks for them.
TEST(PageOptions, TheExtrasAreAPlayersUnlessATestAsksForThem) {
    // A seed, manual stepping or autoplay each turn the extras off by default, while a window size
    // does not. An explicit "extras" overrides that default, as in the last two rows, where "on"
    // wins over the keys beside it.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"window=360x640", true},
        {"extras=off", false},
        {"seed=5", false},
        {"step=manual", false},
        {"autoplay=RW&fast", false},
        {"seed=5&step=manual&extras=on", true},
        {"autoplay=R&extras=on", true},
    };
    for (const auto& [query, extras] : cases) {
        const auto options = parsePageOptions(query);
        ASSERT_TRUE(options) << query << ": " << options.error();
        EXPECT_EQ(options->extras, extras) << query;
    }
}

TEST(PageOptions, RefusesBadValuesByName) {
    const std::pair<std::string, std::string> cases[] = {
        {"seed=-1", "seed wants a whole number of seconds from 0 to 2147483647, not \"-1\""},
        {"seed=2147483648", "seed wants a whole number"},
        {"seed=12abc", "seed wants a whole number"},
        {"window=720", "window wants WIDTHxHEIGHT in pixels, each 1 to 16384, not \"720\""},
        {"window=0x640", "window wants WIDTHxHEIGHT"},
        {"window=360x16385", "window wants WIDTHxHEIGHT"},
        {"autoplay=RXW", "autoplay wants letters R and W only, not \"RXW\""},
        {"autoplay=R&think=-1", "think wants seconds from 0 to 86400, not \"-1\""},
        {"autoplay=R&then=again", "then wants retry or close"},
        {"think=1", "think and then go with autoplay"},
        {"fast=1", "fast wants no value, not \"1\""},
        {"step=auto", "step wants manual, not \"auto\""},
        {"extras=yes", "extras wants on or off, not \"yes\""},
        {"extras", "extras wants on or off, not \"\""},
        {"seed=1&seed=2", "seed given twice"},
        {"daily=1", "daily wants no value, not \"1\""},
        {"daily&seed=5", "daily chooses the seed itself"},
        {"watch=0123456789ABCDEF", "watch wants a kept game's id, 16 hexadecimal digits"},
        {"watch=0123456789abcde", "watch wants a kept game's id"},
        {"watch=..%2F..%2Fapi%2Fboard", "watch wants a kept game's id"},
        {"watch=0123456789abcdef&autoplay=R", "watch plays a kept game as it was"},
        {"watch=0123456789abcdef&daily", "watch plays a kept game as it was"},
        {"fbclid=x&seed=oops", "seed wants a whole number"},
        // Outside bytes come back cut short and with no raw control byte.
        {"seed=" + std::string(100000, '9'),
         "seed wants a whole number of seconds from 0 to 2147483647, not \"" +
             std::string(80, '9') + "...\""},
        {"then=retry%00%0A%1B", "then wants retry or close, or a comma list of them, not "
                                "\"retry\\x00\\x0a\\x1b\""},
    };
    for (const auto& [query, message] : cases) {
        const auto options = parsePageOptions(query);
        ASSERT_FALSE(options) << query;
        EXPECT_NE(options.error().find(message), std::string::npos)
            << query << ": " << options.error();
    }
}

} // namespace
} // namespace web
