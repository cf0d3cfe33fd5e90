// The template catalogue: its counts, its order, the bracket chains and the level-pass table.
#include "puzzle/GlobalArray.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Builds the catalogue afresh for each test and checks it from several sides: counts, literal
// listings, structure and a second build. The structural test does not trust the catalogue's own
// bracket counts; pairsOf and slotsOf work out from the text alone what each template should look
// like. Throughout, category c holds templates of c + 2 operands, and group g those with g + 1
// bracket pairs. initArrays has to run before the getters have anything to give.
class GlobalArrayTest : public ::testing::Test {
protected:
    void SetUp() override { catalogue.initArrays(); }
    puzzle::GlobalArray catalogue;
};

// Operand ranges [first, last] of the bracket pairs of a template, outermost first, read from
// the text without relying on the catalogue's construction.
struct Pair {
    int first;
    int last;
    // 0 is the outermost pair.
    int depth;
};

// Keeps the open brackets on a stack and completes a pair when its bracket closes.
// "(a1o1(a2o2a3))" gives operands 1 to 3 at depth 0 and 2 to 3 at depth 1. The brackets must
// balance: a stray closing one would read from an empty vector.
std::vector<Pair> pairsOf(const std::string& text) {
    std::vector<Pair> open, closed;
    int operand = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            // The bracket comes before its first operand has been counted, hence the + 1.
            open.push_back({operand + 1, 0, static_cast<int>(open.size())});
        } else if (text[i] == ')') {
            open.back().last = operand;
            closed.push_back(open.back());
            open.pop_back();
        } else if (text[i] == 'a') {
            ++operand;
        }
    }
    // Inner pairs close first, so sorting by depth is what puts the outermost in front.
    std::sort(closed.begin(), closed.end(),
              [](const Pair& a, const Pair& b) { return a.depth < b.depth; });
    return closed;
}

// The slots a1 o1 a2 ... a(n) in order, once each, brackets aside.
std::string slotsOf(int operands) {
    std::string out;
    for (int k = 1; k <= operands; ++k) {
        if (k > 1) {
            out += "o" + std::to_string(k - 1);
        }
        out += "a" + std::to_string(k);
    }
    return out;
}

TEST_F(GlobalArrayTest, CountsPerCategoryAndGroup) {
    // Rows are categories and columns are groups. Row {3, 2} covers three operands: three
    // templates with one pair and two with two pairs.
    const std::vector<std::vector<int>> expected = {
        {1},
        {3, 2},
        {6, 6, 4},
        {10, 12, 12, 8},
        {15, 20, 24, 24, 16},
        {21, 30, 40, 48, 48, 32},
        {28, 42, 60, 80, 96, 96, 64},
        {36, 56, 84, 120, 160, 192, 192, 128},
    };
    const auto ques = catalogue.get_schema_ques();
    const auto brackets = catalogue.get_schema_brack_count();
    ASSERT_EQ(ques.size(), 8u);
    ASSERT_EQ(brackets.size(), 8u);
    std::size_t total = 0;
    for (std::size_t category = 0; category < 8; ++category) {
        ASSERT_EQ(ques[category].size(), brackets[category].size());
        std::vector<int> perGroup(10, 0);
        for (int count : brackets[category]) {
            // Two bracket characters make a pair, so a count of 4 goes to group 1. A count of 0
            // would wrap to a huge index, and at() would throw instead of writing out of bounds.
            ++perGroup.at(static_cast<std::size_t>(count / 2 - 1));
        }
        std::vector<int> want = expected[category];
        want.resize(10, 0);
        EXPECT_EQ(perGroup, want) << "category " << category;
        total += ques[category].size();
    }
    EXPECT_EQ(total, 1816u);
}

TEST_F(GlobalArrayTest, FirstCategoriesInCatalogueOrder) {
    const auto ques = catalogue.get_schema_ques();
    EXPECT_EQ(ques[0], std::vector<std::string>{"(a1o1a2)"});
    EXPECT_EQ(ques[1], (std::vector<std::string>{"(a1o1a2o2a3)", "((a1o1a2)o2a3)", "(a1o1(a2o2a3))",
                                                 "(a1o1a2)o2a3", "a1o1(a2o2a3)"}));
    // The outer pair goes from longest to shortest and then from left to right. Each template is
    // followed at once by those that nest a further pair inside it, dropping the last operand
    // before dropping the first.
    EXPECT_EQ(ques[2], (std::vector<std::string>{
                           "(a1o1a2o2a3o3a4)", "((a1o1a2o2a3)o3a4)", "(((a1o1a2)o2a3)o3a4)",
                           "((a1o1(a2o2a3))o3a4)", "(a1o1(a2o2a3o3a4))", "(a1o1((a2o2a3)o3a4))",
                           "(a1o1(a2o2(a3o3a4)))", "(a1o1a2o2a3)o3a4", "((a1o1a2)o2a3)o3a4",
                           "(a1o1(a2o2a3))o3a4", "a1o1(a2o2a3o3a4)", "a1o1((a2o2a3)o3a4)",
                           "a1o1(a2o2(a3o3a4))", "(a1o1a2)o2a3o3a4", "a1o1(a2o2a3)o3a4",
                           "a1o1a2o2(a3o3a4)"}));
    EXPECT_EQ(ques[7].front(), "(a1o1a2o2a3o3a4o4a5o5a6o6a7o7a8o8a9)");
    EXPECT_EQ(ques[7].back(), "a1o1a2o2a3o3a4o4a5o5a6o6a7o7(a8o8a9)");
}

TEST_F(GlobalArrayTest, EveryTemplateIsOneBracketChain) {
    const auto ques = catalogue.get_schema_ques();
    const auto brackets = catalogue.get_schema_brack_count();
    // Shared by all categories, so a template repeated anywhere is caught.
    std::set<std::string> seen;
    int largest = 0;
    for (std::size_t category = 0; category < ques.size(); ++category) {
        const int operands = static_cast<int>(category) + 2;
        for (std::size_t i = 0; i < ques[category].size(); ++i) {
            const std::string& text = ques[category][i];
            SCOPED_TRACE(text);
            EXPECT_TRUE(seen.insert(text).second) << "duplicate";

            std::string bare = text;
            std::erase_if(bare, [](char c) { return c == '(' || c == ')'; });
            EXPECT_EQ(bare, slotsOf(operands));

            const auto count = std::count_if(text.begin(), text.end(),
                                             [](char c) { return c == '(' || c == ')'; });
            EXPECT_EQ(brackets[category][i], count);
            largest = std::max(largest, brackets[category][i]);

            const std::vector<Pair> pairs = pairsOf(text);
            ASSERT_FALSE(pairs.empty());
            for (std::size_t p = 0; p < pairs.size(); ++p) {
                // In a single chain the pair at position p has depth p. Two pairs side by side
                // would share a depth and break the match.
                EXPECT_EQ(pairs[p].depth, static_cast<int>(p)) << "pairs side by side";
                EXPECT_GE(pairs[p].last - pairs[p].first, 1) << "a single bracketed operand";
                if (p > 0) {
                    const Pair& outer = pairs[p - 1];
                    // Each inner pair is one operand shorter than the one around it, at one end
                    // only: inside 1 to 4 come 1 to 3 or 2 to 4.
                    const bool dropsFirst =
                        pairs[p].first == outer.first + 1 && pairs[p].last == outer.last;
                    const bool dropsLast =
                        pairs[p].first == outer.first && pairs[p].last == outer.last - 1;
                    EXPECT_TRUE(dropsFirst || dropsLast) << "pair " << p;
                }
            }
        }
    }
    // Nine operands shrink by one a level down to two, which makes 8 pairs or 16 brackets.
    EXPECT_EQ(largest, 16);
}

TEST_F(GlobalArrayTest, LevelPassTable) {
    // 10 fills the cells whose group is above the category, where no templates exist.
    std::vector<std::vector<int>> expected(8, std::vector<int>(10, 10));
    const int pass[8] = {5, 4, 4, 4, 3, 3, 3, 3};
    for (int category = 0; category < 8; ++category) {
        for (int group = 0; group <= category; ++group) {
            expected[category][group] = pass[category];
        }
    }
    EXPECT_EQ(catalogue.get_schema_levelpass(), expected);
}

TEST_F(GlobalArrayTest, RebuildingGivesTheSameTables) {
    // These are copies, so the second build cannot change what it is compared with.
    const auto ques = catalogue.get_schema_ques();
    const auto brackets = catalogue.get_schema_brack_count();
    const auto levelpass = catalogue.get_schema_levelpass();
    // A build that appended to the tables instead of replacing them would double them here.
    catalogue.initArrays();
    EXPECT_EQ(catalogue.get_schema_ques(), ques);
    EXPECT_EQ(catalogue.get_schema_brack_count(), brackets);
    EXPECT_EQ(catalogue.get_schema_levelpass(), levelpass);
    EXPECT_TRUE(puzzle::GlobalArray{}.get_schema_ques().empty());
}

} // namespace
