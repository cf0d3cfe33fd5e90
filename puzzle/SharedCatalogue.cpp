// One catalogue for the process: a game used to build and group all 1816 templates anew.
#include "puzzle/SharedCatalogue.hpp"

#include "puzzle/GlobalArray.hpp"

namespace puzzle {

const CatalogueTables& sharedCatalogue() {
    static const CatalogueTables tables = [] {
        GlobalArray catalogue;
        catalogue.initArrays();
        CatalogueTables built;
        built.ques = catalogue.get_schema_ques();
        built.brackCount = catalogue.get_schema_brack_count();
        built.groups = groupSchemas(built.ques, built.brackCount);
        built.levelPass = catalogue.get_schema_levelpass();
        return built;
    }();
    return tables;
}

} // namespace puzzle
