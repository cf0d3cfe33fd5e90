// The catalogue shared by every game: built once, and the same tables a fresh catalogue gives.
#include "puzzle/SharedCatalogue.hpp"

#include "puzzle/GlobalArray.hpp"

#include <gtest/gtest.h>

namespace {

// Compares addresses to show that a second call returns the same object, then compares contents
// with a catalogue built separately.
TEST(SharedCatalogue, IsBuiltOnceWithTheTablesOfAFreshCatalogue) {
    const puzzle::CatalogueTables& shared = puzzle::sharedCatalogue();
    EXPECT_EQ(&puzzle::sharedCatalogue(), &shared);

    puzzle::GlobalArray fresh;
    // The getters below are read after initArrays, which fills the tables.
    fresh.initArrays();
    EXPECT_EQ(shared.ques, fresh.get_schema_ques());
    EXPECT_EQ(shared.brackCount, fresh.get_schema_brack_count());
    EXPECT_EQ(shared.levelPass, fresh.get_schema_levelpass());
    EXPECT_EQ(shared.groups,
              puzzle::groupSchemas(fresh.get_schema_ques(), fresh.get_schema_brack_count()));
    std::size_t templates = 0;
    // The comparison above would still pass if both sides had lost the same template, so the total
    // is pinned as well.
    for (const auto& category : shared.groups) {
        for (const auto& group : category) {
            templates += group.size();
        }
    }
    EXPECT_EQ(templates, 1816u);
}

} // namespace
