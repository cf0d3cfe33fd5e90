// The book of a host's best games: the ten best kept, best first, saved whole; a damaged line
// costs only itself.
#include "drive/ScoreBook.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "tests/engine/ResourceFixtures.hpp"

namespace drive {
namespace {

TEST(ScoreBookTest, KeepsTheTenBestGamesBestFirstAndEarlierFirstAmongEquals) {
    engine::testing::TempFolder folder;
    const auto file = folder.path() / "scores.txt";
    {
        ScoreBook book(file);
        EXPECT_TRUE(book.best().empty());
        const int scores[] = {5, 9, 5, 0, 12, 7, 7, 3, 1, 2, 4, 6, 0};
        int minute = 0;
        for (const int score : scores) {
            char date[32];
            std::snprintf(date, sizeof date, "2026-12-24 10:%02d", minute++);
            ASSERT_TRUE(book.add(score, date));
            // The game just played is found where it went in, while it is kept.
            if (const auto at = book.justPlayed()) {
                EXPECT_EQ(book.best()[*at], (ScoreEntry{score, date}));
            } else {
                EXPECT_EQ(score, 0); // the last 0 comes when ten better ones are kept
            }
        }
        EXPECT_FALSE(book.justPlayed());
        ASSERT_TRUE(book.add(8, "2026-12-24 11:00"));
        EXPECT_EQ(book.justPlayed(), 2u); // after 12 and 9
    }
    const ScoreBook again(file); // what was saved
    const std::vector<ScoreEntry> expected = {
        {12, "2026-12-24 10:04"}, {9, "2026-12-24 10:01"}, {8, "2026-12-24 11:00"},
        {7, "2026-12-24 10:05"},  {7, "2026-12-24 10:06"}, {6, "2026-12-24 10:11"},
        {5, "2026-12-24 10:00"},  {5, "2026-12-24 10:02"}, {4, "2026-12-24 10:10"},
        {3, "2026-12-24 10:07"},
    };
    EXPECT_EQ(again.best(), expected);
}

TEST(ScoreBookTest, LinesThatDoNotReadAreLeftOutAndTheRestKept) {
    engine::testing::TempFolder folder;
    const auto file = folder.path() / "scores.txt";
    {
        engine::SettingsStore store(file);
        // Written straight into the settings under the key the book reads, one game a line: score,
        // space, date. The good lines stand lowest first, 8 before 11, so the book has to sort
        // what it reads.
        ASSERT_TRUE(store.setString("best_games", "8 2026-12-24 10:00\n"
                                                  "x 2026-12-24 10:01\n"
                                                  "-3 2026-12-24 10:02\n"
                                                  "9 yesterday\n"
                                                  "9 2026-12-24 10:0\n"
                                                  "\n"
                                                  "11 2026-12-24 10:05\n"));
    }
    const ScoreBook book(file);
    EXPECT_EQ(book.best(),
              (std::vector<ScoreEntry>{{11, "2026-12-24 10:05"}, {8, "2026-12-24 10:00"}}));
    // Only the length is compared: 16 characters, as in "2026-12-24 10:00".
    EXPECT_EQ(formatDate(0).size(), 16u);
}

// The book's dates against texts written out by hand (not by formatDate), at a moment whose
// hour, minute and seconds all differ, so a field swapped or a minute rounded up shows.
TEST(ScoreBookTest, DatesAreTheLocalMinuteOfTheGamesEnd) {
    const char* const old = std::getenv("TZ");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const std::pair<std::time_t, const char*> cases[] = {
        {1798117559, "2026-12-24 13:05"}, // 13:05:59
        {918017760, "1999-02-03 04:56"},
        {0, "1970-01-01 00:00"},
    };
    for (const auto& [when, text] : cases) {
        EXPECT_EQ(formatDate(when), text) << when;
    }
    engine::testing::TempFolder folder;
    const auto file = folder.path() / "scores.txt";
    {
        ScoreBook book(file);
        ASSERT_TRUE(book.add(12, formatDate(1798117559)));
    }
    EXPECT_EQ(engine::SettingsStore(file).getString("best_games"), "12 2026-12-24 13:05\n");
    if (old != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

} // namespace
} // namespace drive
