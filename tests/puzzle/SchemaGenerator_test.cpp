// The letter-form generator, one step at a time and as a whole against the catalogue.
#include "puzzle/SchemaGenerator.hpp"

#include "puzzle/GlobalArray.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Templates = std::vector<std::string>;

// One call of generateSchema1 with the templates it must leave in generatedSchemas. The comparison
// is between vectors, so the order of expected counts too.
struct StepCase {
    const char* letters;
    int width;
    const char* prefix;
    const char* suffix;
    Templates expected;
};

// Shows how a width limits the bracket pair. With "abc" and width 2 the pair fits at a1 and at a2,
// giving two templates. With width 4 it fits nowhere, and the list stays empty.
TEST(SchemaGenerator, OneStep) {
    const StepCase cases[] = {
        {"ab", 2, "", "", {"(a1o1a2)"}},
        {"abc", 3, "", "", {"(a1o1a2o2a3)", "((a1o1a2)o2a3)", "(a1o1(a2o2a3))"}},
        {"abc", 2, "", "", {"(a1o1a2)o2a3", "a1o1(a2o2a3)"}},
        {"abc", 4, "", "", {}}, // wider than the letters
    };
    for (const StepCase& c : cases) {
        puzzle::SchemaGenerator generator;
        generator.generateSchema1(c.letters, c.width, c.prefix, c.suffix, 0);
        EXPECT_EQ(generator.generatedSchemas, c.expected) << c.letters << " width " << c.width;
    }
}

TEST(SchemaGenerator, EqualsTheCatalogue) {
    puzzle::GlobalArray catalogue;
    catalogue.initArrays();
    Templates laidOut;
    // Joining the categories in table order makes the comparison cover the order across categories
    // as well as the texts.
    for (const auto& category : catalogue.get_schema_ques()) {
        laidOut.insert(laidOut.end(), category.begin(), category.end());
    }

    puzzle::SchemaGenerator generator;
    generator.generateSchema();
    EXPECT_EQ(generator.generatedSchemas, laidOut);
    generator.generateSchema();
    EXPECT_EQ(generator.generatedSchemas, laidOut) << "a second run starts afresh";
}

} // namespace
