// Grouping of the catalogue by bracket pairs and the draw of a question template.
#include "puzzle/SchemaGroups.hpp"

#include "puzzle/GlobalArray.hpp"
#include "puzzle/Lrand48Draws.hpp"

#include <cstdlib>
#include <stdexcept>

namespace puzzle {

// Sorts templates into groups by their bracket count and draws one template from a group, taking a
// random number modulo the group's size. catalogueGroups supplies the tables, and both getquess
// overloads go through chosenGroup before they draw. They differ only in the source of the number
// and in returning a copy or a reference.
SchemaGroups groupSchemas(const std::vector<std::vector<std::string>>& ques,
                          const std::vector<std::vector<int>>& brackCount) {
    if (ques.size() != brackCount.size()) {
        throw std::invalid_argument("schema tables differ in their number of categories");
    }
    // All ten groups exist in each category from the start, so one without templates stays as an
    // empty vector, which chosenGroup refuses.
    SchemaGroups groups(ques.size(), std::vector<std::vector<std::string>>(kGroupCount));
    for (std::size_t category = 0; category < ques.size(); ++category) {
        if (ques[category].size() != brackCount[category].size()) {
            throw std::invalid_argument("schema tables differ in size in category " +
                                        std::to_string(category));
        }
        for (std::size_t i = 0; i < ques[category].size(); ++i) {
            const int count = brackCount[category][i];
            // The count is of single brackets: 2 gives group 0 and 20 gives group 9. An odd 3
            // would also land in group 0, hence the separate parity test.
            const int group = count / 2 - 1;
            if (count % 2 != 0 || group < 0 || group >= kGroupCount) {
                throw std::invalid_argument("bracket count " + std::to_string(count) +
                                            " fits no group");
            }
            // Appending keeps the table's order, on which the template picked by a given draw
            // depends.
            groups[category][static_cast<std::size_t>(group)].push_back(ques[category][i]);
        }
    }
    return groups;
}

namespace {

// The group of the difficulty; throws for one outside the table or an empty one.
const std::vector<std::string>& chosenGroup(const SchemaGroups& groups, int category, int group) {
    // The tests run left to right, so groups[category] is read only once category is known to be
    // in range.
    if (category < 0 || static_cast<std::size_t>(category) >= groups.size() || group < 0 ||
        static_cast<std::size_t>(group) >= groups[static_cast<std::size_t>(category)].size()) {
        throw std::out_of_range("no template group " + std::to_string(group) + " in category " +
                                std::to_string(category));
    }
    const auto& chosen =
        groups[static_cast<std::size_t>(category)][static_cast<std::size_t>(group)];
    // A draw modulo an empty size would divide by zero.
    if (chosen.empty()) {
        throw std::out_of_range("template group " + std::to_string(group) + " of category " +
                                std::to_string(category) + " is empty");
    }
    return chosen;
}

} // namespace

std::string getquess(const SchemaGroups& groups, int category, int group) {
    // The group is checked before the draw, so a refused difficulty leaves the random stream where
    // it was.
    const auto& chosen = chosenGroup(groups, category, group);
    return chosen[static_cast<std::size_t>(lrand48()) % chosen.size()];
}

const std::string& getquess(const SchemaGroups& groups, int category, int group,
                            Lrand48Draws& draws) {
    const auto& chosen = chosenGroup(groups, category, group);
    // A draw of 7 in a group of 5 picks index 2. The reference points into groups and lasts only
    // as long as that element does.
    return chosen[static_cast<std::size_t>(draws.next()) % chosen.size()];
}

SchemaGroups catalogueGroups() {
    GlobalArray catalogue;
    // The getters return empty tables until this has run.
    catalogue.initArrays();
    return groupSchemas(catalogue.get_schema_ques(), catalogue.get_schema_brack_count());
}

} // namespace puzzle
