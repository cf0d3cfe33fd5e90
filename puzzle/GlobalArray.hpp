// The fixed catalogue of expression templates, their bracket counts and the level-pass table.
#pragma once

#include <string>
#include <vector>

namespace puzzle {

inline constexpr int kCategoryCount = 8; // one to eight operators
inline constexpr int kGroupCount = 10;   // one to ten bracket pairs

// Plain value type: the scene owns one during its set-up and keeps copies of the tables.
class GlobalArray {
public:
    // Fills the three tables; calling it again rebuilds the same content.
    void initArrays();

    // Templates by category (operator count - 1), in catalogue order.
    [[nodiscard]] std::vector<std::vector<std::string>> get_schema_ques() const;
    // Bracket characters of each template, parallel to get_schema_ques().
    [[nodiscard]] std::vector<std::vector<int>> get_schema_brack_count() const;
    // Right answers to exceed before leaving a group, indexed [category][group].
    [[nodiscard]] std::vector<std::vector<int>> get_schema_levelpass() const;

private:
    std::vector<std::vector<std::string>> schema_ques;
    std::vector<std::vector<int>> schema_brack_count;
    std::vector<std::vector<int>> schema_levelpass;
};

} // namespace puzzle
