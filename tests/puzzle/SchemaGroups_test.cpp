// Grouping the catalogue by bracket pairs, and the one-draw pick of a template.
#include "puzzle/Lrand48Draws.hpp"
#include "puzzle/SchemaGroups.hpp"

#include "puzzle/GlobalArray.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// Recounts the brackets of the catalogue independently and replays it against the groups, so a
// template that is missing, added or out of place shows up.
TEST(SchemaGroups, GroupsKeepCatalogueOrder) {
    puzzle::GlobalArray catalogue;
    catalogue.initArrays();
    const auto ques = catalogue.get_schema_ques();
    const puzzle::SchemaGroups groups = puzzle::catalogueGroups();
    ASSERT_EQ(groups.size(), 8u);
    for (std::size_t category = 0; category < 8; ++category) {
        ASSERT_EQ(groups[category].size(), 10u);
        // Walking the catalogue and taking each template from the front of its group must
        // consume every group exactly, in order.
        std::vector<std::size_t> next(10, 0);
        for (const std::string& text : ques[category]) {
            std::size_t pairs = 0;
            for (char c : text) {
                pairs += c == '(';
            }
            // Group indices start at 0, so "(a1o1a2)" with one pair belongs to group 0. A
            // catalogue text must hold at least one '(', or pairs - 1 would wrap round.
            const auto& group = groups[category][pairs - 1];
            // Has to stop the test here, because the next line reads the group at this position.
            ASSERT_LT(next[pairs - 1], group.size());
            EXPECT_EQ(group[next[pairs - 1]++], text);
        }
        for (std::size_t g = 0; g < 10; ++g) {
            EXPECT_EQ(next[g], groups[category][g].size());
            // Category 3, for instance, fills groups 0 to 3 and leaves 4 to 9 empty.
            EXPECT_EQ(groups[category][g].empty(), g > category) << category << "/" << g;
        }
    }
}

TEST(SchemaGroups, RejectsMismatchedTables) {
    using Ques = std::vector<std::vector<std::string>>;
    using Counts = std::vector<std::vector<int>>;
    EXPECT_THROW((void)puzzle::groupSchemas(Ques(2), Counts(1)), std::invalid_argument);
    EXPECT_THROW((void)puzzle::groupSchemas(Ques{{"(a1o1a2)"}}, Counts{{}}), std::invalid_argument);
    // The template is the same throughout, so the count alone is what gets refused.
    for (int count : {0, 3, 22, -2}) {
        EXPECT_THROW((void)puzzle::groupSchemas(Ques{{"(a1o1a2)"}}, Counts{{count}}),
                     std::invalid_argument)
            << count;
    }
}

TEST(SchemaGroups, GetquessDrawsOnceFromTheGroup) {
    const puzzle::SchemaGroups groups = puzzle::catalogueGroups();
    for (long seed : {1L, 77L, 123456L}) {
        srand48(seed);
        // The first two values of the seed are noted before reseeding. If getquess takes exactly
        // one draw, it must pick by the first and leave the second as the next value.
        const long draw = lrand48();
        const long after = lrand48();
        const auto& group = groups[7][3];

        srand48(seed);
        EXPECT_EQ(puzzle::getquess(groups, 7, 3),
                  group[static_cast<std::size_t>(draw) % group.size()]);
        EXPECT_EQ(lrand48(), after);

        // The same draw from a stream that holds the library's state meanwhile.
        srand48(seed);
        {
            // The inner block matters: draws must be destroyed, and the stream handed back, before
            // lrand48 is called again below.
            puzzle::Lrand48Draws draws;
            const std::string& chosen = puzzle::getquess(groups, 7, 3, draws);
            // Comparing addresses proves that the result refers into groups and is not a copy.
            EXPECT_EQ(&chosen, &group[static_cast<std::size_t>(draw) % group.size()]);
        }
        EXPECT_EQ(lrand48(), after);
    }
    srand48(5);
    EXPECT_EQ(puzzle::getquess(groups, 0, 0), "(a1o1a2)");
}

TEST(SchemaGroups, GetquessRejectsEmptyOrMissingGroups) {
    const puzzle::SchemaGroups groups = puzzle::catalogueGroups();
    // The first three pairs name groups inside the table that are empty, as the group index
    // exceeds the category. The other four lie outside the 8 by 10 table.
    const int bad[][2] = {{0, 1}, {7, 8}, {3, 9}, {-1, 0}, {8, 0}, {0, -1}, {0, 10}};
    for (const auto& [category, group] : bad) {
        EXPECT_THROW((void)puzzle::getquess(groups, category, group), std::out_of_range)
            << category << "/" << group;
        puzzle::Lrand48Draws draws;
        EXPECT_THROW((void)puzzle::getquess(groups, category, group, draws), std::out_of_range)
            << category << "/" << group;
    }
}

} // namespace
