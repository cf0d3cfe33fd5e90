// Templates grouped by difficulty, and the random pick of one template of a group.
#pragma once

#include <string>
#include <vector>

namespace puzzle {

class Lrand48Draws;

// [category][group] -> templates in catalogue order; 8 categories of 10 groups each.
using SchemaGroups = std::vector<std::vector<std::vector<std::string>>>;

// Sorts each template into the group of its bracket pairs (count / 2 - 1). Throws
// std::invalid_argument when the two tables do not match or a count is out of range.
[[nodiscard]] SchemaGroups groupSchemas(const std::vector<std::vector<std::string>>& ques,
                                        const std::vector<std::vector<int>>& brackCount);

// The whole catalogue, built and grouped.
[[nodiscard]] SchemaGroups catalogueGroups();

// One lrand48 draw picks a copy of a template of groups[category][group]. Throws
// std::out_of_range for a difficulty outside the table or an empty group.
[[nodiscard]] std::string getquess(const SchemaGroups& groups, int category, int group);
// The same draw taken from `draws`, which holds the lrand48 stream meanwhile; no copy.
[[nodiscard]] const std::string& getquess(const SchemaGroups& groups, int category, int group,
                                          Lrand48Draws& draws);

} // namespace puzzle
