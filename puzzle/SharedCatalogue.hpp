// The catalogue's tables built once per process and shared, read-only, by every game.
#pragma once

#include "puzzle/SchemaGroups.hpp"

#include <string>
#include <vector>

namespace puzzle {

struct CatalogueTables {
    std::vector<std::vector<std::string>> ques; // GlobalArray::get_schema_ques()
    std::vector<std::vector<int>> brackCount;   // GlobalArray::get_schema_brack_count()
    SchemaGroups groups;                        // groupSchemas(ques, brackCount)
    std::vector<std::vector<int>> levelPass;    // GlobalArray::get_schema_levelpass()
};

// Built on first use (safely from any thread) and never changed afterwards.
[[nodiscard]] const CatalogueTables& sharedCatalogue();

} // namespace puzzle
